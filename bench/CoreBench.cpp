// The engine core's frame costs: waiting sequences and a frame of idle objects.
#include <benchmark/benchmark.h>

#include "platform/World.h"

namespace {

class Waiter : public sl::Component {
public:
    sl::Sequence Wait(int kind) {
        for (;;) {
            switch (kind % 3) {
                case 0: co_await sl::WaitSeconds(3600.0f); break;
                case 1: co_await sl::WaitRealSeconds(3600.0f); break;
                default: co_await sl::WaitUntil([] { return false; }); break;
            }
        }
    }
};

class Idle : public sl::Component {
public:
    void Update() override { ++frames; }
    int frames = 0;
};

// 10,000 sequences waiting on seconds, real seconds and conditions, stepped one frame.
void BM_Sequences10kOneFrame(benchmark::State& state) {
    sl::World world;
    auto& obj = world.CreateObject("Owner");
    auto& w = obj.AddComponent<Waiter>();
    for (int i = 0; i < 10000; ++i) {
        w.StartSequence(w.Wait(i));
    }
    world.Step(1.0f / 64.0f);
    for (auto _ : state) world.Step(1.0f / 64.0f);
    state.counters["sequences"] = static_cast<double>(world.GetSequencer().RunningCount());
}
BENCHMARK(BM_Sequences10kOneFrame)->Unit(benchmark::kMicrosecond);

// An empty frame of 5,000 live objects, half of them with a per-frame callback, in a tree.
void BM_EmptyFrame5000Objects(benchmark::State& state) {
    sl::World world;
    sl::GameObject* parent = nullptr;
    for (int i = 0; i < 5000; ++i) {
        auto& o = world.CreateObject("Obj" + std::to_string(i), (i % 10) ? parent : nullptr);
        if (i % 10 == 0) parent = &o;
        if (i % 2 == 0) o.AddComponent<Idle>();
    }
    world.Step(1.0f / 64.0f);
    for (auto _ : state) world.Step(1.0f / 64.0f);
    state.counters["objects"] = static_cast<double>(world.ObjectCount());
}
BENCHMARK(BM_EmptyFrame5000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
