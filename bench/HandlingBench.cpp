// Handling tables, printed rather than timed: run them one at a time with
//     streetline_bench --benchmark_filter=Handling
// - BM_HandlingTable: per roster car, top speed against its data, 0-100 km/h, and the turning
//   circle (kerb to kerb diameter of the path) with full keyboard lock at 30, 60 and 120 km/h;
// - BM_HandlingKeyboardCourses: every race course of the city driven by the keyboard driver
//   (digital steering, full throttle or brake), from the player's start through every
//   checkpoint;
// - BM_HandlingRivalPace: every AI racer on one course at three paces, to the course's finish;
// - BM_HandlingUpgrades: per roster car, 0-100 km/h and top speed stock and with the garage's
//   engine and turbo steps.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "content/city/CityBuilder.h"
#include "garage/CarRoster.h"
#include "garage/CarUpgrades.h"
#include "platform/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicles/AIDriver.h"
#include "platform/vehicles/CarCatalog.h"
#include "platform/vehicles/KeyboardDriver.h"
#include "platform/vehicles/TrackWaypoints.h"
#include "platform/vehicles/VehicleController.h"

namespace {

using namespace sl;

constexpr float kStep = 0.02f;

void FlatGround(World& w) {
    GameObject& g = w.CreateObject("Ground");
    g.GetTransform().SetPosition({0, -2, 0});
    g.AddComponent<BoxCollider>(Vec3(9000, 4, 9000));
}

struct Launch {
    float top = 0;
    float zeroToHundred = -1;
};

Launch Accelerate(const CarDefinition& def) {
    World w;
    FlatGround(w);
    GameObject* obj = w.Instantiate(CarTemplate(def), {0, 0, -4300}, Identity());
    auto& car = *obj->GetComponent<VehicleController>();
    car.SetThrottleInput(1);
    Launch out;
    float last = 0;
    for (int s = 0; s < 120 * 50; ++s) {
        w.Step(kStep);
        const float v = car.GetSpeed();
        if (out.zeroToHundred < 0 && v >= 100.0f) out.zeroToHundred = float(s + 1) * kStep;
        if (s % 50 == 49) {
            if (v > 0.9f * car.GetMaxSpeed() && v - last < 0.05f) break;
            last = v;
        }
    }
    out.top = car.GetSpeed();
    return out;
}

// Held at a speed by throttle and brake with the steer key down: the diameter of the circle
// it settles on (metres), or -1 when it spun (heading turned away from travel by over 60°).
float TurningCircle(const CarDefinition& def, float kmh) {
    World w;
    FlatGround(w);
    GameObject* obj = w.Instantiate(CarTemplate(def), {0, 0, 0}, Identity());
    auto& car = *obj->GetComponent<VehicleController>();
    for (int i = 0; i < 2; ++i) w.Step(kStep);
    car.GetRigidBody()->SetVelocity({0, 0, kmh / 3.6f});
    car.SetSteerInput(1);
    float yawSum = 0, speedSum = 0;
    int samples = 0;
    bool spun = false;
    for (int s = 0; s < 8 * 50; ++s) {
        const float err = kmh - car.GetForwardSpeed();
        car.SetThrottleInput(Clamp01(err * 0.3f + 0.2f));
        car.SetBrakeInput(err < -3.0f ? Clamp01(-err * 0.1f) : 0.0f);
        w.Step(kStep);
        const Vec3 vel = car.GetRigidBody()->GetVelocity();
        const Vec3 fwd = car.GetTransform().Forward();
        if (glm::length(vel) > 2.0f && glm::dot(glm::normalize(vel), fwd) < 0.5f) spun = true;
        if (s >= 5 * 50) {
            yawSum += std::fabs(car.GetRigidBody()->GetAngularVelocity().y);
            speedSum += glm::length(vel);
            ++samples;
        }
    }
    if (std::getenv("HANDLING_DEBUG"))
        std::printf("  [%s %.0f: v %.1f yaw %.2f lat %.1f spun %d]\n", def.key.c_str(), kmh,
                    speedSum / float(samples), yawSum / float(samples),
                    speedSum * yawSum / float(samples * samples), int(spun));
    if (spun || yawSum <= 0) return -1;
    return 2.0f * (speedSum / float(samples)) / (yawSum / float(samples));
}

void BM_HandlingTable(benchmark::State& state) {
    for (auto _ : state) {
        std::printf("\n%-9s %-5s %8s %8s %6s %8s %8s %8s %8s\n", "car", "class", "data", "top",
                    "off%", "0-100 s", "D@30 m", "D@60 m", "D@120 m");
        for (const CarDefinition& def : CarCatalog::Default().Cars()) {
            const Launch l = Accelerate(def);
            std::printf("%-9s %-5s %8.1f %8.1f %+6.2f %8.2f %8.1f %8.1f %8.1f\n", def.key.c_str(),
                        def.carClass.c_str(), def.tuning.maxSpeed, l.top,
                        100.0f * (l.top - def.tuning.maxSpeed) / def.tuning.maxSpeed,
                        l.zeroToHundred, TurningCircle(def, 30), TurningCircle(def, 60),
                        TurningCircle(def, 120));
        }
        std::fflush(stdout);
    }
}
BENCHMARK(BM_HandlingTable)->Iterations(1)->Unit(benchmark::kSecond);

// The garage's performance upgrades on the road: per roster car, 0-100 km/h and the top speed
// stock, with five engine steps, with five turbo steps, and with both (the record's tuned
// vehicle values, as the garage hands them to the car).
void BM_HandlingUpgrades(benchmark::State& state) {
    for (auto _ : state) {
        World world;
        const CarRoster& roster = GetCarRoster(world);
        std::printf("\n%-9s %15s %15s %15s %15s\n", "car", "stock 0-100/top", "engine x5", "turbo x5", "both");
        for (size_t i = 0; i < roster.Count(); ++i) {
            const OWCarData& stock = *roster.Get(int(i));
            OWCarData engine = stock, turbo = stock, both = stock;
            for (int s = 0; s < kMaxUpgradeSteps; ++s) {
                ApplyUpgradeStep(engine, UpgradeType::Engine);
                ApplyUpgradeStep(turbo, UpgradeType::Turbo);
                ApplyUpgradeStep(both, UpgradeType::Engine);
                ApplyUpgradeStep(both, UpgradeType::Turbo);
            }
            std::printf("%-9s", stock.CarName.c_str());
            const OWCarData* const runs[] = {&stock, &engine, &turbo, &both};
            for (const OWCarData* r : runs) {
                CarDefinition def = *roster.Definition(int(i));
                def.tuning = TunedVehicle(def.tuning, *r);
                const Launch l = Accelerate(def);
                std::printf("   %5.2f s %4.0f", l.zeroToHundred, l.top);
            }
            std::printf("\n");
        }
        std::fflush(stdout);
    }
}
BENCHMARK(BM_HandlingUpgrades)->Iterations(1)->Unit(benchmark::kSecond);

// Counts the first entries of a car into a trigger.
struct Gate : Component {
    int* hits = nullptr;
    int index = 0;
    int* next = nullptr;
    void OnTriggerEnter(GameObject&) override {
        if (*next == index) ++*next;
        ++*hits;
    }
};

void BM_HandlingKeyboardCourses(benchmark::State& state) {
    for (auto _ : state) {
        World world(3);
        content::CityLayout city = content::BuildCity(world);
        const CarDefinition* def = CarCatalog::Default().Find("Vanta");
        std::printf("\n%-7s %-6s %10s %8s\n", "course", "done", "gates", "time s");
        for (size_t c = 0; c < city.raceData.size(); ++c) {
            const RaceData& race = city.raceData[c];
            race.WaypointContainer->SetActive(true);
            int next = 0, hits = 0;
            std::vector<Gate*> gates;
            for (size_t i = 0; i < race.CheckpointTriggers.size(); ++i) {
                GameObject& g = *race.CheckpointTriggers[i];
                g.SetActive(true);
                Gate& gate = g.AddComponent<Gate>();
                gate.hits = &hits;
                gate.next = &next;
                gate.index = int(i);
                gates.push_back(&gate);
            }
            const Transform& spawn = race.PlayerSpawn->GetTransform();
            GameObject* obj = world.Instantiate(CarTemplate(*def, "Keyboard"), spawn.GetPosition(),
                                                spawn.GetRotation());
            auto& car = *obj->GetComponent<VehicleController>();
            car.SetCanControl(true);
            car.SetAIDriven(true);
            auto& kd = obj->AddComponent<KeyboardDriver>();
            kd.SetPoints(race.WaypointContainer->GetComponent<TrackWaypoints>()->Points());
            const int total = int(race.CheckpointTriggers.size());
            int steps = 0;
            while (next < total && steps < 300 * 50) {
                world.Step(kStep);
                ++steps;
            }
            std::printf("%-7zu %-6s %4d of %-3d %8.1f\n", c, next >= total ? "yes" : "no", next,
                        total, float(steps) * kStep);
            world.Destroy(obj);
            for (Gate* g : gates) g->SetEnabled(false);
            for (const ObjectRef& g : race.CheckpointTriggers) g->SetActive(false);
            race.WaypointContainer->SetActive(false);
            world.Step(kStep);
        }
        std::fflush(stdout);
    }
}
BENCHMARK(BM_HandlingKeyboardCourses)->Iterations(1)->Unit(benchmark::kSecond);

// Seconds from the start to the course's finish gate, or -1 within the time allowed.
float RivalRun(World& world, const content::CityLayout& city, size_t course, size_t aiCar,
               float pace, int* resets) {
    const RaceData& race = city.raceData[course];
    race.WaypointContainer->SetActive(true);
    GameObject& finish = *race.LastCheckpoint();
    finish.SetActive(true);
    int next = 0, hits = 0;
    Gate& gate = finish.AddComponent<Gate>();
    gate.hits = &hits;
    gate.next = &next;
    const Transform& spawn = race.AISpawn->GetTransform();
    GameObject* ai = world.Instantiate(city.AICars[aiCar], spawn.GetPosition(), spawn.GetRotation());
    auto& driver = *ai->GetComponent<AIDriver>();
    driver.SetPath(race.WaypointContainer.Get());
    driver.pace = pace;
    auto& vc = *ai->GetComponent<VehicleController>();
    vc.StartEngine();
    vc.SetCanControl(true);
    int steps = 0;
    while (hits == 0 && steps < 240 * 50) {
        world.Step(kStep);
        ++steps;
    }
    *resets = driver.ResetCount() * 100 + driver.StuckCount();
    world.Destroy(ai);
    gate.SetEnabled(false);
    finish.SetActive(false);
    race.WaypointContainer->SetActive(false);
    world.Step(kStep);
    return hits > 0 ? float(steps) * kStep : -1.0f;
}

void BM_HandlingRivalPace(benchmark::State& state) {
    const size_t course = size_t(state.range(0));
    for (auto _ : state) {
        World world(5);
        content::CityLayout city = content::BuildCity(world);
        const auto& cars = CarCatalog::Default().Cars();
        std::printf("\ncourse %zu\n%-3s %-9s %9s %9s %9s   resets*100+stucks\n", course, "ai",
                    "car", "pace 0.6", "pace 0.8", "pace 1.0");
        for (size_t i = 0; i < city.AICars.size(); ++i) {
            std::printf("%-3zu %-9s", i, i < cars.size() ? cars[i].key.c_str() : "?");
            std::string notes;
            for (float pace : {0.6f, 0.8f, 1.0f}) {
                int resets = 0;
                std::printf(" %9.1f", RivalRun(world, city, course, i, pace, &resets));
                notes += " " + std::to_string(resets);
            }
            std::printf("  %s\n", notes.c_str());
            std::fflush(stdout);
        }
    }
}
BENCHMARK(BM_HandlingRivalPace)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
