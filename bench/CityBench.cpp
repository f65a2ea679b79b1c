// The city: building it from data/city.json, and a frame of it with the player's car driving a
// course and twelve parked cars.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/city/CityBuilder.h"
#include "platform/World.h"
#include "platform/physics/Physics.h"
#include "platform/vehicles/AIDriver.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSceneManager.h"

namespace {

using sl::content::CityLayout;

// Builds the whole city into a fresh world, up to its colliders standing in the physics world
// (which the first step would do otherwise); the world's teardown is not timed.
void BM_CityBuild(benchmark::State& state) {
    const sl::content::CityData& data = sl::content::DefaultCityData().data;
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

// One 1/60 s frame: the player's car on the autopilot along course 0, twelve cars parked at
// start points and race spawns, the whole static city around them.
void BM_CityFrameWithThirteenCars(benchmark::State& state) {
    sl::World world(7);
    CityLayout city = sl::content::BuildCity(world);
    if (city.PlayerCars.size() < 13 || city.raceData.empty()) {
        state.SkipWithError("the city has no cars");
        return;
    }
    std::vector<sl::ObjectRef> parking(city.PlayerStartSpawns.begin() + 1,
                                       city.PlayerStartSpawns.end());
    for (const auto& race : city.raceData) parking.push_back(race.PlayerSpawn);

    const sl::RaceData& course = city.raceData[0];
    sl::VehicleController& player = *city.PlayerCars[0];
    auto& driver = player.GetGameObject().AddComponent<sl::AIDriver>(true);
    auto restart = [&] {
        sl::VehicleSceneManager::Transport(player, course.PlayerSpawn->GetTransform().GetPosition(),
                                           course.PlayerSpawn->GetTransform().GetRotation());
        driver.SetPath(course.WaypointContainer.Get());
    };
    player.GetGameObject().SetActive(true);
    sl::VehicleSceneManager::RegisterPlayerVehicle(world, player);
    restart();
    player.StartEngine();
    player.SetCanControl(true);
    for (size_t i = 1; i < 13 && i - 1 < parking.size(); ++i) {
        sl::VehicleController& car = *city.PlayerCars[i];
        car.GetGameObject().SetActive(true);
        const sl::Transform& at = parking[i - 1]->GetTransform();
        sl::VehicleSceneManager::Transport(car, at.GetPosition(), at.GetRotation());
    }
    for (int f = 0; f < 120; ++f) world.Step(1.0f / 60.0f);  // settle on the wheels

    int frames = 0;
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
        if (++frames % 3600 == 0) restart();  // a minute in: back to the start line
    }
    state.counters["objects"] = static_cast<double>(world.ObjectCount());
    state.counters["bodies"] = static_cast<double>(sl::GetPhysics(world).BodyCount());
    state.counters["kmh"] = player.GetSpeed();
}
BENCHMARK(BM_CityFrameWithThirteenCars)->Unit(benchmark::kMicrosecond);

}  // namespace
