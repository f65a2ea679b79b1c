// The player's EMP in the open world: what its per-frame reach check costs.
//
//   BM_EMPReach/0   the physics overlap query on the police layer the EMP uses
//   BM_EMPReach/1   the same answer from a walk over every object of the world, for scale
//   BM_EMPCityFrame/0, /1   a city frame with a cop near the player, the EMP button hidden / shown
#include <benchmark/benchmark.h>

#include "content/Scenes.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSceneManager.h"
#include "police/EMPSystem.h"
#include "profile/ProfileKeys.h"
#include "world/GameplayManager.h"

namespace {

using namespace sl;

constexpr float kFrame = 1.0f / 64.0f;

// The open world with the player's car and one cop 15 m from it, the EMP button shown or not.
struct EMPWorld {
    World w{1};
    EMPSystem* emp = nullptr;
    GameObject* player = nullptr;

    explicit EMPWorld(bool buttonShown) {
        w.Prefs().SetInt(keys::FirstRun, 1);
        content::RegisterScenes(w);
        w.Scenes().Load("OpenWorld");
        for (int i = 0; i < 8; ++i) w.Step(kFrame);
        auto* hub = w.FindComponent<GameplayManager>();
        VehicleController* car = hub->RosterCar(0);
        VehicleController* cop = hub->CopCars.empty() ? nullptr : hub->CopCars.front().Get();
        if (!car || !cop) return;
        car->GetGameObject().SetActive(true);
        VehicleSceneManager::RegisterPlayerVehicle(w, *car);
        const GameObject* start = hub->PlayerStartSpawns.front().Get();
        const Vec3 at = start->GetTransform().GetPosition();
        VehicleSceneManager::Transport(*car, at, start->GetTransform().GetRotation());
        cop->GetGameObject().SetActive(true);
        VehicleSceneManager::Transport(*cop, at + Vec3(0, 0, 15), start->GetTransform().GetRotation());
        player = &car->GetGameObject();
        if (GameObject* button = hub->EMPButton.Get()) {
            button->SetActive(buttonShown);
            emp = button->GetComponent<EMPSystem>();
        }
        for (int i = 0; i < 32; ++i) w.Step(kFrame);
        // The cop is placed once the world has settled the player's car where it stays.
        const Vec3 here = player->GetTransform().GetPosition();
        VehicleSceneManager::Transport(*cop, here + Vec3(0, 0, 15), player->GetTransform().GetRotation());
        for (int i = 0; i < 4; ++i) w.Step(kFrame);
    }
};

bool ScanForCops(World& w, const Vec3& at, float radius, LayerMask layers) {
    for (GameObject* o : w.Objects())
        if (o && o->IsLive() && (layers & LayerBit(o->GetLayer())) && o->GetRoot().GetTag() == "Enemy" &&
            Distance(o->GetTransform().GetPosition(), at) <= radius)
            return true;
    return false;
}

void BM_EMPReach(benchmark::State& state) {
    EMPWorld s(true);
    if (!s.emp || !s.player) {
        state.SkipWithError("no EMP in the open world");
        return;
    }
    const bool scan = state.range(0) == 1;
    int found = 0;
    for (auto _ : state) {
        const bool hit = scan ? ScanForCops(s.w, s.player->GetTransform().GetPosition(), 20.0f, s.emp->copCarLayer)
                              : s.emp->CheckForCopsInRange(20.0f);
        found += hit;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
    state.counters["objects"] = static_cast<double>(s.w.Objects().size());
}
BENCHMARK(BM_EMPReach)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_EMPCityFrame(benchmark::State& state) {
    EMPWorld s(state.range(0) == 1);
    for (auto _ : state) s.w.Step(kFrame);
}
BENCHMARK(BM_EMPCityFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
