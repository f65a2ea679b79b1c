// What drawing the city on the maps costs: a returning player's city frame with the corner map
// shown against the same frame with it hidden, and the markers' placing alone (the road
// picture is built once with the scene, so a frame only moves the markers).
#include <benchmark/benchmark.h>

#include "BenchStats.h"
#include "content/Scenes.h"
#include "missions/CityMapView.h"
#include "missions/MapMission.h"
#include "platform/GameObject.h"
#include "platform/Preferences.h"
#include "platform/World.h"
#include "platform/script/ScriptRunner.h"
#include "platform/ui/UIQuery.h"
#include "profile/ProfileKeys.h"
#include "world/GameplayManager.h"

namespace {

constexpr float kFrame = sl::ScriptRunner::kDefaultFrameLength;

// A returning player past the map's unlock, in the city with the calls off.
void SpawnPastTheMap(sl::World& world) {
    sl::Preferences& p = world.Prefs();
    p.SetInt(sl::keys::FirstRun, 1);
    p.SetString(sl::keys::PlayerName, "Max");
    p.SetInt(sl::keys::GarageVisited, 1);
    p.SetString(sl::keys::MapEnabled, "Done");
    p.SetString(sl::keys::AutoMission, "false");
    p.SetInt(sl::keys::OWMissioIndex, 4);
    sl::content::RegisterScenes(world);
    world.Scenes().Load("OpenWorld");
    for (int f = 0; f < 32; ++f) world.Step(kFrame);
    for (const char* key : {"SelectStory", "PlayButton"}) {
        const auto found = sl::UIQuery::FindClickables(world, key);
        if (found.size() == 1) sl::UIQuery::Click(*found.front());
    }
    for (int f = 0; f < 64 * 5; ++f) world.Step(kFrame);
}

sl::CityMapView* CornerDrawing(sl::World& world) {
    sl::GameplayManager* hub = world.FindComponent<sl::GameplayManager>();
    sl::GameObject* corner = hub ? hub->CornerMap.Get() : nullptr;
    sl::GameObject* view = corner ? corner->FindChild("CityView") : nullptr;
    return view ? view->GetComponent<sl::CityMapView>() : nullptr;
}

// Arg 0: the corner map hidden; 1: shown (as in every city frame once the map is unlocked).
void BM_CityFrameCornerMap(benchmark::State& state) {
    sl::World world(1);
    SpawnPastTheMap(world);
    sl::GameplayManager* hub = world.FindComponent<sl::GameplayManager>();
    if (!hub || !hub->CornerMap) {
        state.SkipWithError("no corner map");
        return;
    }
    hub->CornerMap->SetActive(state.range(0) != 0);
    for (int f = 0; f < 16; ++f) world.Step(kFrame);
    double wallUs = 0, frames = 0;
    for (auto _ : state) {
        wallUs += sl::bench::TimeMicros([&] { world.Step(kFrame); });
        ++frames;
    }
    state.counters["frame_us"] = wallUs / frames;
}
BENCHMARK(BM_CityFrameCornerMap)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The markers' placing alone, on the corner map (Arg 0) and the full map (Arg 1).
void BM_CityMapMarkers(benchmark::State& state) {
    sl::World world(1);
    SpawnPastTheMap(world);
    sl::CityMapView* view = CornerDrawing(world);
    if (state.range(0) != 0)
        if (sl::GameplayManager* hub = world.FindComponent<sl::GameplayManager>())
            if (sl::MapMissionManager* map = hub->mapMissionManager.Get()) view = map->cityView.Get();
    if (!view) {
        state.SkipWithError("no drawing");
        return;
    }
    for (auto _ : state) view->Refresh();
    state.counters["markers"] = static_cast<double>(view->marks.size() + 1);
}
BENCHMARK(BM_CityMapMarkers)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
