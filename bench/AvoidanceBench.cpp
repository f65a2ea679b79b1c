// What an AI car costs as the field grows: N cars under AI drivers, four to a looped course, the
// courses side by side on one flat ground, so the cars around each one stay the same however
// many there are. Per-car time that grows with N is the AI looking at cars it cannot meet.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/World.h"
#include "platform/physics/Collider.h"
#include "platform/vehicles/AIDriver.h"
#include "platform/vehicles/CarCatalog.h"
#include "platform/vehicles/VehicleController.h"

namespace {

using namespace sl;

constexpr float kStep = 0.02f;
constexpr int kCarsPerCourse = 4;
constexpr float kCourseLength = 220.0f;
constexpr float kCourseWidth = 60.0f;
constexpr float kSpacing = 100.0f;  // between neighbouring courses' centre lines

// A rounded rectangle, driven in increasing index.
std::vector<Vec3> Course(const Vec3& origin) {
    std::vector<Vec3> pts;
    const float r = kCourseWidth * 0.5f, half = kCourseLength * 0.5f;
    for (int side = 0; side < 2; ++side) {
        const float s = side ? -1.0f : 1.0f;
        for (int i = 0; i <= 6; ++i)
            pts.push_back(origin + Vec3(s * r, 0, s * (-half + kCourseLength * float(i) / 6.0f)));
        for (int i = 1; i < 8; ++i) {
            const float a = kPi * float(i) / 8.0f;
            pts.push_back(origin + Vec3(s * r * std::cos(a), 0, s * (half + r * std::sin(a))));
        }
    }
    return pts;
}

void BM_AvoidanceFieldFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int courses = (n + kCarsPerCourse - 1) / kCarsPerCourse;
    const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(float(courses) * 2.5f))));
    const int rows = (courses + columns - 1) / columns;
    World world(3);
    GameObject& ground = world.CreateObject("Ground");
    const Vec3 size(float(columns) * kSpacing + 200.0f, 2.0f,
                    float(rows) * (kCourseLength + kCourseWidth + 40.0f) + 200.0f);
    ground.GetTransform().SetPosition({size.x * 0.5f - 100.0f, -1.0f, size.z * 0.5f - 100.0f});
    ground.AddComponent<BoxCollider>(size);
    for (int i = 0; i < n; ++i) {
        const int c = i / kCarsPerCourse;
        const Vec3 origin(float(c % columns) * kSpacing, 0.0f,
                          float(c / columns) * (kCourseLength + kCourseWidth + 40.0f) + 150.0f);
        const std::vector<Vec3> pts = Course(origin);
        const size_t at = pts.size() * static_cast<size_t>(i % kCarsPerCourse) / kCarsPerCourse;
        CarDefinition def;
        def.key = "Car" + std::to_string(i);
        GameObject* car = world.Instantiate(CarTemplate(def), pts[at] + Vec3(0, 0.5f, 0),
                                            LookRotation(pts[(at + 1) % pts.size()] - pts[at]));
        auto& vc = *car->GetComponent<VehicleController>();
        vc.ResetCar();
        vc.SetCanControl(true);
        vc.SetAIDriven(true);
        car->AddComponent<AIDriver>().SetPoints(pts, true);
    }
    for (int i = 0; i < 150; ++i) world.Step(kStep);  // under way
    for (auto _ : state) world.Step(kStep);
    state.counters["cars"] = n;
    state.counters["us_per_car"] =
        benchmark::Counter(double(n) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                           benchmark::Counter::OneK::kIs1000);
}
BENCHMARK(BM_AvoidanceFieldFrame)
    ->Arg(32)
    ->Arg(256)
    ->Arg(1024)
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

}  // namespace
