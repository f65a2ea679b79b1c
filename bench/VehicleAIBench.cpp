// What the AI costs on top of the cars it drives: a frame of the test track with N cars under
// AI drivers beside the same cars on fixed inputs, route searches over a city-sized grid, and a
// frame of kinematic traffic agents.
#include <benchmark/benchmark.h>

#include "content/TestTrack.h"
#include "platform/World.h"
#include "platform/vehicles/AIDriver.h"
#include "platform/vehicles/CarCatalog.h"
#include "platform/vehicles/NavAgent.h"
#include "platform/vehicles/RoadNetwork.h"
#include "platform/vehicles/TrackWaypoints.h"
#include "platform/vehicles/VehicleController.h"

namespace {

using namespace sl;

constexpr float kStep = 0.02f;  // one physics step per frame
constexpr int kWarmSteps = 200;
constexpr int kTimedSteps = 1500;

// Feeds a car the inputs an AI driver gave it in an earlier run, step by step.
class Replay : public Component {
public:
    std::vector<VehicleInputs> inputs;
    size_t next = 0;
    void FixedUpdate() override {
        auto* vc = GetComponent<VehicleController>();
        vc->SetDriver(this);
        if (next < inputs.size()) vc->SetDriverInputs(inputs[next++]);
    }
};

// Records what each AI driver asked for, after the physics step it drove.
class Recorder : public Component {
public:
    std::vector<VehicleInputs>* out = nullptr;
    void FixedUpdate() override { out->push_back(GetComponent<AIDriver>()->LastInputs()); }
};

// N cars spread along the route of the test track with control on.
std::vector<GameObject*> Field(World& world, const content::TestTrack& track, int n) {
    const auto pts = track.route->GetComponent<TrackWaypoints>()->Points();
    std::vector<GameObject*> cars;
    for (int i = 0; i < n; ++i) {
        const size_t at =
            (pts.size() * static_cast<size_t>(i)) / static_cast<size_t>(std::max(n, 1));
        const Vec3 p = pts[at] + Vec3((i % 2) ? 3.0f : -3.0f, 0.0f, 0.0f);
        CarDefinition def;
        def.key = "Car" + std::to_string(i);
        GameObject* car = world.Instantiate(CarTemplate(def), p,
                                            LookRotation(pts[(at + 1) % pts.size()] - pts[at]));
        auto& vc = *car->GetComponent<VehicleController>();
        vc.ResetCar();
        vc.SetCanControl(true);
        vc.SetAIDriven(true);
        cars.push_back(car);
    }
    return cars;
}

// A frame of the test track with N cars under AI drivers.
void BM_TrackFrameAIDriven(benchmark::State& state) {
    World world;
    const content::TestTrack track = content::BuildTestTrack(world);
    for (GameObject* car : Field(world, track, static_cast<int>(state.range(0))))
        car->AddComponent<AIDriver>().SetPath(track.route.Get());
    for (int i = 0; i < kWarmSteps; ++i) world.Step(kStep);
    for (auto _ : state) world.Step(kStep);
    state.counters["cars"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_TrackFrameAIDriven)
    ->Arg(0)
    ->Arg(8)
    ->Arg(32)
    ->Iterations(kTimedSteps)
    ->Unit(benchmark::kMicrosecond);

// The same frames with the AI's recorded inputs played back: the same physics without the AI,
// so the difference from the AI-driven frame is what the driving decisions cost.
void BM_TrackFrameReplayed(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<std::vector<VehicleInputs>> recorded(static_cast<size_t>(n));
    {
        World world;
        const content::TestTrack track = content::BuildTestTrack(world);
        const auto cars = Field(world, track, n);
        for (int i = 0; i < n; ++i) {
            cars[static_cast<size_t>(i)]->AddComponent<AIDriver>().SetPath(track.route.Get());
            cars[static_cast<size_t>(i)]->AddComponent<Recorder>().out =
                &recorded[static_cast<size_t>(i)];
        }
        for (int i = 0; i < kWarmSteps + kTimedSteps + 5; ++i) world.Step(kStep);
    }
    World world;
    const content::TestTrack track = content::BuildTestTrack(world);
    const auto cars = Field(world, track, n);
    for (int i = 0; i < n; ++i)
        cars[static_cast<size_t>(i)]->AddComponent<Replay>().inputs =
            recorded[static_cast<size_t>(i)];
    for (int i = 0; i < kWarmSteps; ++i) world.Step(kStep);
    for (auto _ : state) world.Step(kStep);
    state.counters["cars"] = n;
}
BENCHMARK(BM_TrackFrameReplayed)
    ->Arg(0)
    ->Arg(8)
    ->Arg(32)
    ->Iterations(kTimedSteps)
    ->Unit(benchmark::kMicrosecond);

// A route between far corners of a 30 x 30 street grid (900 junctions, 1740 blocks).
void BM_RoadRouteAcrossTheCity(benchmark::State& state) {
    const RoadGraph g = RoadGraph::Grid({0, 0, 0}, 30, 30, 80.0f);
    float total = 0.0f;
    for (auto _ : state) {
        const Route r = g.FindRoute({15, 0, 3}, {2300, 0, 2250});
        total += r.length;
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_RoadRouteAcrossTheCity)->Unit(benchmark::kMicrosecond);

// N kinematic agents on that grid driving to random junctions, avoiding one another.
void BM_TrafficAgentsFrame(benchmark::State& state) {
    World world(7);
    world.CreateObject("Roads").AddComponent<RoadNetwork>().graph =
        RoadGraph::Grid({0, 0, 0}, 30, 30, 80.0f);
    const RoadGraph& g = *RoadNetwork::Find(world);
    std::vector<NavAgent*> agents;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject& o = world.CreateObject("Traffic");
        o.GetTransform().SetPosition(g.Node(world.GetRandom().Range(0, 900)));
        auto& a = o.AddComponent<NavAgent>();
        a.speed = 12.0f;
        a.radius = 1.5f;
        agents.push_back(&a);
    }
    for (auto _ : state) {
        for (NavAgent* a : agents)
            if (!a->HasPath() || a->Arrived())
                a->SetDestination(g.Node(world.GetRandom().Range(0, 900)));
        world.Step(1.0f / 60.0f);
    }
    state.counters["agents"] = static_cast<double>(agents.size());
}
BENCHMARK(BM_TrafficAgentsFrame)->Arg(32)->Arg(256)->Unit(benchmark::kMicrosecond);

}  // namespace
