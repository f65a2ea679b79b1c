// The open world: building the whole scene as a load does (city, hub, HUD, menus, panels), and
// an idle frame of it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "content/Scenes.h"
#include "platform/World.h"
#include "platform/physics/Physics.h"

namespace {

void BM_OpenWorldSceneBuild(benchmark::State& state) {
    size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<sl::World>(7);
        sl::content::RegisterScenes(*world);
        state.ResumeTiming();
        world->Scenes().Load("OpenWorld");
        sl::GetPhysics(*world).Sync(*world);
        state.PauseTiming();
        objects = world->ObjectCount();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_OpenWorldSceneBuild)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One 1/60 s frame of the open world left alone after loading: a new player's fly-over and menus
// over the whole city, nothing driving. "realtime" is simulated seconds per wall-clock second.
void BM_OpenWorldIdleFrame(benchmark::State& state) {
    sl::World world(7);
    sl::content::RegisterScenes(world);
    world.Scenes().Load("OpenWorld");
    for (int f = 0; f < 120; ++f) world.Step(1.0f / 60.0f);
    int64_t frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
        ++frames;
    }
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    state.counters["objects"] = static_cast<double>(world.ObjectCount());
    state.counters["realtime"] = wall.count() > 0 ? frames / 60.0 / wall.count() : 0.0;
}
BENCHMARK(BM_OpenWorldIdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
