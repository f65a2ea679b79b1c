// The city: building it from data/city.json; a frame of it with its thirteen roster cars driving
// laps under AI drivers; how a frame grows with the number of AI cars and with the size of the
// city. Frames are the headless runner's (1/64 s), so x_realtime is the simulated seconds a
// headless run gets through per second of wall time.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchStats.h"
#include "CityTraffic.h"
#include "content/city/CityBuilder.h"
#include "platform/World.h"
#include "platform/physics/Physics.h"
#include "platform/physics/detail/BulletState.h"
#include "platform/script/ScriptRunner.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSceneManager.h"

namespace {

using sl::content::CityData;
using sl::content::CityLayout;

constexpr float kFrame = sl::ScriptRunner::kDefaultFrameLength;
constexpr int kSettleFrames = 192;  // off the starting blocks and up to speed

// Moving bodies Bullet is simulating (not asleep).
int AwakeBodies(sl::World& world) {
    int n = 0;
    const btCollisionObjectArray& all =
        sl::GetPhysics(world).State().world->getCollisionObjectArray();
    for (int i = 0; i < all.size(); ++i)
        n += !all[i]->isStaticOrKinematicObject() && all[i]->isActive();
    return n;
}

// A city of the given data with its thirteen roster cars driving round the blocks: the first
// as the player's car on an autopilot's driver, the others as AI cars.
struct DrivenCity {
    sl::World world{7};
    CityLayout city;
    std::vector<sl::VehicleController*> cars;
    std::string error;

    explicit DrivenCity(const CityData& data) : city(sl::content::BuildCity(world, data)) {
        if (city.PlayerCars.size() < 13) {
            error = "the city has no cars";
            return;
        }
        const auto rings = sl::bench::BlockRings(data);
        for (int i = 0; i < 13; ++i) {
            sl::VehicleController& car = *city.PlayerCars[static_cast<size_t>(i)];
            car.GetGameObject().SetActive(true);
            if (i == 0) sl::VehicleSceneManager::RegisterPlayerVehicle(world, car);
            sl::bench::DriveRing(car, rings, i, 13, i == 0);
            cars.push_back(&car);
        }
        for (int f = 0; f < kSettleFrames; ++f) world.Step(kFrame);
    }

    void Report(benchmark::State& state, double kmhSum, double frames, double wallUs) {
        state.counters["objects"] = static_cast<double>(world.ObjectCount());
        state.counters["bodies"] = static_cast<double>(sl::GetPhysics(world).BodyCount());
        state.counters["awake_bodies"] = AwakeBodies(world);
        state.counters["kmh"] = frames > 0 ? kmhSum / frames : 0.0;
        state.counters["x_realtime"] = frames * kFrame * 1e6 / wallUs;
    }
};

// Builds the whole city into a fresh world, up to its colliders standing in the physics world
// (which the first step would do otherwise); the world's teardown is not timed.
void BM_CityBuild(benchmark::State& state) {
    const CityData& data = sl::content::DefaultCityData().data;
    size_t objects = 0;
    int colliders = 0;
    for (auto _ : state) {
        auto world = std::make_unique<sl::World>(7);
        CityLayout city = sl::content::BuildCity(*world, data);
        sl::GetPhysics(*world).Sync(*world);
        benchmark::DoNotOptimize(city.PlayerCars.data());
        state.PauseTiming();
        objects = world->ObjectCount();
        colliders = sl::GetPhysics(*world).ColliderObjectCount();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["colliders"] = static_cast<double>(colliders);
}
BENCHMARK(BM_CityBuild)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One frame of the city with all thirteen roster cars driving laps round its blocks.
void BM_CityFrameWithThirteenCars(benchmark::State& state) {
    DrivenCity d(sl::content::DefaultCityData().data);
    if (!d.error.empty()) {
        state.SkipWithError(d.error.c_str());
        return;
    }
    double kmh = 0, frames = 0, wallUs = 0;
    for (auto _ : state) {
        wallUs += sl::bench::TimeMicros([&] { d.world.Step(kFrame); });
        kmh += sl::bench::MeanKmh(d.cars);
        ++frames;
    }
    d.Report(state, kmh, frames, wallUs);
}
BENCHMARK(BM_CityFrameWithThirteenCars)->Unit(benchmark::kMicrosecond);

// The same thirteen cars in cities of 9 x 9 (data/city.json), 18 x 18 and 27 x 27 blocks: the
// data's grid enlarged in memory, every place in it kept. ns_per_object is the frame's time
// over the objects in the world.
void BM_CityFrameGrid(benchmark::State& state) {
    CityData data = sl::content::DefaultCityData().data;
    data.grid.columns = data.grid.rows = static_cast<int>(state.range(0));
    DrivenCity d(data);
    if (!d.error.empty()) {
        state.SkipWithError(d.error.c_str());
        return;
    }
    double kmh = 0, frames = 0, wallUs = 0;
    for (auto _ : state) {
        wallUs += sl::bench::TimeMicros([&] { d.world.Step(kFrame); });
        kmh += sl::bench::MeanKmh(d.cars);
        ++frames;
    }
    d.Report(state, kmh, frames, wallUs);
    state.counters["ns_per_object"] =
        wallUs * 1e3 / frames / static_cast<double>(d.world.ObjectCount());
}
BENCHMARK(BM_CityFrameGrid)->Arg(9)->Arg(18)->Arg(27)->Unit(benchmark::kMicrosecond);

// N AI cars driving round the blocks of the city, beside the same city with none, stepped in
// turns of a few frames each in the same run. The time is the frame with the cars; per_car_us
// is what each car adds to it (medians over the turns).
void BM_CityFrameAICars(benchmark::State& state) {
    constexpr int kTurn = 8;
    const CityData& data = sl::content::DefaultCityData().data;
    const int n = static_cast<int>(state.range(0));
    sl::World empty(7), busy(7);
    sl::content::BuildCity(empty, data);
    sl::content::BuildCity(busy, data);
    const auto cars = sl::bench::SpawnRingTraffic(busy, sl::bench::BlockRings(data), n);
    for (int f = 0; f < kSettleFrames; ++f) {
        empty.Step(kFrame);
        busy.Step(kFrame);
    }
    std::vector<double> emptyUs, busyUs;
    double kmh = 0;
    for (auto _ : state) {
        emptyUs.push_back(sl::bench::MicrosPerCall(kTurn, [&] { empty.Step(kFrame); }));
        busyUs.push_back(sl::bench::MicrosPerCall(kTurn, [&] { busy.Step(kFrame); }));
        state.SetIterationTime(busyUs.back() * 1e-6);
        kmh += sl::bench::MeanKmh(cars);
    }
    const double frameUs = sl::bench::Median(busyUs), emptyFrameUs = sl::bench::Median(emptyUs);
    state.counters["cars"] = n;
    state.counters["frame_us"] = frameUs;
    state.counters["empty_frame_us"] = emptyFrameUs;
    state.counters["per_car_us"] = (frameUs - emptyFrameUs) / n;
    state.counters["kmh"] = kmh / static_cast<double>(busyUs.size());
    state.counters["awake_bodies"] = AwakeBodies(busy);
}
BENCHMARK(BM_CityFrameAICars)
    ->UseManualTime()
    ->Arg(1)
    ->Arg(8)
    ->Arg(32)
    ->Arg(128)
    ->Arg(256)
    ->Arg(1024)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
