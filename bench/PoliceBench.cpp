// The police's catch-and-escape table, printed rather than timed: run it with
//     streetline_bench --benchmark_filter=PoliceChase
// For each delivery route of the city, ten seeded runs of each of two players in the route's
// delivery car, from the pick-up, with the police brought in as the car leaves the pick-up
// zone (as in play): one who keeps driving the route at race pace with his nitro (pick-up to
// drop-off and back, until the chase ends or he is busted), one who stops once the chase is on.
// Each run gives its seed to the world (the hits, the chatter) and draws the player's pace
// (0.92..1.0) and a start delay (0..2 s) from it. Printed per route: chases started, escapes,
// busts and the closest the route passes to the cop's point; the runs last at most 120 s.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "missions/OWMissionManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "platform/vehicles/AIDriver.h"
#include "platform/vehicles/RoadNetwork.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSceneManager.h"
#include "police/DynamicHelicopterController.h"
#include "police/HeliEMPSystem.h"
#include "profile/ProfileKeys.h"
#include "world/GameplayManager.h"

namespace {

using namespace sl;

constexpr float kFrame = 1.0f / 64.0f;
constexpr float kMaxSeconds = 120.0f;
constexpr float kPickupZone = 14.0f;  // about the zone's radius: leaving it brings the police

struct Outcome {
    bool started = false, escaped = false, busted = false;
    float closest = std::numeric_limits<float>::infinity();
};

// The delivery car of each route as the campaign hands them out (first, second, third delivery).
int DeliveryCar(World& world, int route) {
    const OWMissionManager* calls = world.FindComponent<OWMissionManager>();
    if (calls)
        for (const OWMission& m : calls->Missions)
            if (m.missionType == OWMissionType::Delivery && m.DeliveryPoint == route) return m.DeliveryCarIndex;
    return 3;
}

Outcome RunOnce(int route, uint64_t seed, bool stops) {
    World w(seed);
    w.Prefs().SetInt(keys::FirstRun, 1);
    content::RegisterScenes(w);
    w.Scenes().Load("OpenWorld");
    for (int i = 0; i < 8; ++i) w.Step(kFrame);
    auto* hub = w.FindComponent<GameplayManager>();
    Outcome out;
    if (!hub || route >= static_cast<int>(hub->DeliveryPickups.size())) return out;
    Random draw(seed * 7919u + 17u);
    const float pace = draw.Range(0.92f, 1.0f);
    const float delay = draw.Range(0.0f, 2.0f);

    // The delivery as its set-up leaves it.
    if (OWMissionManager* calls = hub->missionManager.Get()) calls->missionType = MissionType::Delivery;
    hub->RunningMissionType = MissionType::Delivery;
    hub->MissionActivated = true;
    hub->DeliveryIndex = route;
    hub->DeliveryCarIndex = DeliveryCar(w, route);
    VehicleController* car = hub->RosterCar(hub->DeliveryCarIndex);
    const GameObject* pickup = hub->DeliveryPickups[static_cast<size_t>(route)].Get();
    const GameObject* drop = hub->DeliveryDropOff[static_cast<size_t>(route)].Get();
    const GameObject* copPoint = hub->DeliveryCopsPoints[static_cast<size_t>(route)].Get();
    if (!car || !pickup || !drop || !copPoint) return out;
    VehicleSceneManager::DeRegisterPlayerVehicle(w);
    car->GetGameObject().SetActive(true);
    VehicleSceneManager::RegisterPlayerVehicle(w, *car);
    VehicleSceneManager::Transport(*car, pickup->GetTransform().GetPosition(), pickup->GetTransform().GetRotation());
    car->SetHandbrakeInput(0.0f);
    car->SetUseNitro(true);
    car->StartEngine();
    car->SetCanControl(true);

    const Vec3 from = pickup->GetTransform().GetPosition();
    const Vec3 to = drop->GetTransform().GetPosition();
    std::vector<Vec3> loop = RoadNetwork::RouteBetween(w, from, to).points;
    const std::vector<Vec3> back = RoadNetwork::RouteBetween(w, to, from).points;
    loop.insert(loop.end(), back.begin() + (back.empty() ? 0 : 1), back.end());
    const Vec3 cop = copPoint->GetTransform().GetPosition();
    for (const Vec3& p : loop) out.closest = std::min(out.closest, Distance(p, cop));

    auto& driver = car->GetGameObject().AddComponent<AIDriver>(true);
    driver.pace = pace;
    driver.useNitro = true;
    driver.SetPoints(loop, true);
    driver.SetEnabled(false);

    bool released = false, held = false;
    const int frames = static_cast<int>(kMaxSeconds / kFrame);
    for (int f = 0; f < frames; ++f) {
        if (!driver.IsEnabled() && !held && static_cast<float>(f) * kFrame >= delay) driver.SetEnabled(true);
        w.Step(kFrame);
        const Vec3 at = car->GetTransform().GetPosition();
        if (!released && Distance(at, from) > kPickupZone) {
            released = true;
            hub->EnableCops();
        }
        Log& log = w.GetLog();
        out.started = out.started || log.Contains("GameplayManager: chase started");
        if (log.Contains("GameplayManager: busted")) {
            out.busted = true;
            break;
        }
        if (log.Contains("GameplayManager: the cops were lost")) {
            out.escaped = true;
            break;
        }
        if (stops && out.started && !held) {
            held = true;
            driver.SetEnabled(false);
            car->SetHandbrakeInput(1.0f);
            car->SetBrakeInput(1.0f);
            car->SetThrottleInput(0.0f);
            car->SetCanControl(false);
        }
    }
    return out;
}

void BM_PoliceChase(benchmark::State& state) {
    for (auto _ : state) {
        std::printf("\n%-6s %-8s %8s %8s %6s %10s\n", "route", "player", "chases", "escapes", "busts", "closest_m");
        for (int route = 0; route < 3; ++route)
            for (int stops = 0; stops < 2; ++stops) {
                int started = 0, escaped = 0, busted = 0;
                float closest = 0;
                for (uint64_t seed = 1; seed <= 10; ++seed) {
                    const Outcome o = RunOnce(route, seed, stops == 1);
                    started += o.started;
                    escaped += o.escaped;
                    busted += o.busted;
                    closest = o.closest;
                }
                std::printf("%-6d %-8s %5d/10 %5d/10 %3d/10 %10.0f\n", route, stops ? "stops" : "drives", started,
                            escaped, busted, closest);
                std::fflush(stdout);
            }
    }
}
BENCHMARK(BM_PoliceChase)->Iterations(1)->Unit(benchmark::kSecond);

// The police helicopter's cost per frame, in the open world over the player's car driving the
// first delivery route (the probe casting into the city, the EMP's reach test):
//   BM_PoliceHeliFrame/0 and /1   a whole world frame without and with the helicopter up (with
//                                  charges for the whole run, so it stays up and fires);
//   BM_PoliceHeliUpdate            the helicopter's own frame work alone (flight and EMP).
struct HeliWorld {
    World w{3};
    GameplayManager* hub = nullptr;
    explicit HeliWorld(bool heliUp) {
        w.Prefs().SetInt(keys::FirstRun, 1);
        content::RegisterScenes(w);
        w.Scenes().Load("OpenWorld");
        for (int i = 0; i < 8; ++i) w.Step(kFrame);
        hub = w.FindComponent<GameplayManager>();
        if (!hub || hub->DeliveryPickups.empty()) return;
        if (OWMissionManager* calls = hub->missionManager.Get()) calls->missionType = MissionType::Delivery;
        hub->RunningMissionType = MissionType::Delivery;
        hub->MissionActivated = true;
        VehicleController* car = hub->RosterCar(DeliveryCar(w, 0));
        const GameObject* pickup = hub->DeliveryPickups.front().Get();
        const GameObject* drop = hub->DeliveryDropOff.front().Get();
        if (!car || !pickup || !drop) return;
        VehicleSceneManager::DeRegisterPlayerVehicle(w);
        car->GetGameObject().SetActive(true);
        VehicleSceneManager::RegisterPlayerVehicle(w, *car);
        VehicleSceneManager::Transport(*car, pickup->GetTransform().GetPosition(), pickup->GetTransform().GetRotation());
        auto& driver = car->GetGameObject().AddComponent<AIDriver>(true);
        driver.SetPoints(RoadNetwork::RouteBetween(w, pickup->GetTransform().GetPosition(),
                                                   drop->GetTransform().GetPosition())
                             .points,
                         true);
        car->SetHandbrakeInput(0.0f);
        car->StartEngine();
        car->SetCanControl(true);
        if (heliUp) {
            hub->ShowHeliCop();
            // Charges enough for the whole run: the helicopter keeps up (and keeps firing) for
            // every frame measured instead of leaving after its third blast.
            if (GameObject* heli = hub->HeliCop.Get())
                if (auto* emp = heli->GetComponent<HeliEMPSystem>()) emp->empStock = 1 << 20;
        }
        for (int i = 0; i < 64 * 3; ++i) w.Step(kFrame);  // under way, the helicopter closing in
    }
};

void BM_PoliceHeliFrame(benchmark::State& state) {
    HeliWorld hw(state.range(0) == 1);
    for (auto _ : state) hw.w.Step(kFrame);
    GameObject* heli = hw.hub ? hw.hub->HeliCop.Get() : nullptr;
    state.counters["heli_up"] = heli && heli->IsLive() ? 1 : 0;
}
BENCHMARK(BM_PoliceHeliFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PoliceHeliUpdate(benchmark::State& state) {
    HeliWorld hw(true);
    GameObject* heli = hw.hub ? hw.hub->HeliCop.Get() : nullptr;
    auto* flight = heli ? heli->GetComponent<DynamicHelicopterController>() : nullptr;
    auto* emp = heli ? heli->GetComponent<HeliEMPSystem>() : nullptr;
    if (!flight || !emp || !heli->IsLive()) {
        state.SkipWithError("no helicopter up");
        return;
    }
    for (auto _ : state) {
        flight->Update();
        emp->Update();
    }
}
BENCHMARK(BM_PoliceHeliUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
