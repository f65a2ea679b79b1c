// The open world: building the whole scene as a load does (city, hub, HUD, menus, panels), and
// a frame of the returning player's menu view over the garage.
#include <benchmark/benchmark.h>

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

}  // namespace
