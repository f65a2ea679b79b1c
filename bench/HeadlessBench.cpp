// Headless real-time ratios: simulated seconds per second of wall time (x_realtime), for the
// idle open world and for the demo script played to its end through the script runner, in this
// process, the way `streetline --headless --demo` plays it. (The city with thirteen AI cars
// driving is BM_CityFrameWithThirteenCars.) Peak memory of a headless run: scripts/peak-memory.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchStats.h"
#include "content/Scenes.h"
#include "platform/World.h"
#include "platform/script/HeadlessOptions.h"
#include "platform/script/ScriptRunner.h"
#include "platform/vehicles/CarCatalog.h"
#include "platform/vehicles/VehicleScript.h"

namespace {

constexpr float kFrame = sl::ScriptRunner::kDefaultFrameLength;

// The open world of a first run, left alone: the fly-over behind the tap-to-start screen.
void BM_HeadlessIdleOpenWorld(benchmark::State& state) {
    sl::World world(1);
    sl::content::RegisterScenes(world);
    world.Scenes().Load(sl::HeadlessOptions::kDemoScene);
    for (int f = 0; f < 128; ++f) world.Step(kFrame);
    double wallUs = 0, frames = 0;
    for (auto _ : state) {
        wallUs += sl::bench::TimeMicros([&] { world.Step(kFrame); });
        ++frames;
    }
    state.counters["objects"] = static_cast<double>(world.ObjectCount());
    state.counters["x_realtime"] = frames * kFrame * 1e6 / wallUs;
}
BENCHMARK(BM_HeadlessIdleOpenWorld)->Unit(benchmark::kMicrosecond);

// data/scripts/demo.script from the scene load to its last line, once per iteration.
void BM_HeadlessDemoScript(benchmark::State& state) {
    const std::string script = sl::DataDirectory() + "/scripts/demo.script";
    double simulated = 0, wallUs = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<sl::World>(1);
        sl::content::RegisterScenes(*world);
        auto runner = std::make_unique<sl::ScriptRunner>(*world);
        runner->SetFrameLength(kFrame);
        sl::RegisterVehicleScriptCommands(*runner);
        if (!runner->LoadFile(script)) {
            state.SkipWithError("the demo script does not load");
            return;
        }
        state.ResumeTiming();
        int code = 0;
        wallUs += sl::bench::TimeMicros([&] {
            world->Scenes().Load(sl::HeadlessOptions::kDemoScene);
            code = runner->Run();
        });
        state.PauseTiming();
        if (code != sl::ScriptRunner::kPassed) {
            state.SkipWithError(("the demo failed: " + runner->Messages().back()).c_str());
            return;
        }
        simulated += world->GetTime().unscaledTime;
        frames += static_cast<double>(runner->FramesRun());
        runner.reset();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames / static_cast<double>(state.iterations());
    state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
    state.counters["x_realtime"] = simulated * 1e6 / wallUs;
}
BENCHMARK(BM_HeadlessDemoScript)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
