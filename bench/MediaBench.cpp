// Per-frame cost of the media layer: timing many sounds and animations headless.
#include <benchmark/benchmark.h>

#include "platform/World.h"
#include "platform/media/Animation.h"
#include "platform/media/AudioSource.h"
#include "platform/media/AudioSystem.h"
#include "platform/media/CarSynth.h"

namespace {

// N looping sources (engines, sirens) plus a one-shot every fourth source. With mirror set,
// each frame also builds the voice list the front end mirrors to its mixer.
void BM_AudioFrame(benchmark::State& state) {
    const bool mirror = state.range(1) != 0;
    sl::World world;
    const auto engine = sl::MakeAudioClip("Engine", 1.7f);
    const auto bounce = sl::MakeAudioClip("Bounce", 3600.0f);
    for (int i = 0; i < state.range(0); ++i) {
        auto& s = world.CreateObject("Car").AddComponent<sl::AudioSource>();
        s.SetClip(engine);
        s.loop = true;
        s.SetPitch(0.5f + 0.01f * static_cast<float>(i % 100));
        s.Play();
        if (i % 4 == 0) s.PlayOneShot(bounce);
    }
    world.Step(1.0f / 64.0f);
    size_t voices = 0;
    for (auto _ : state) {
        world.Step(1.0f / 64.0f);
        if (mirror) benchmark::DoNotOptimize(voices = sl::GetAudio(world).ActiveVoices().size());
    }
    if (mirror) state.counters["voices"] = static_cast<double>(voices);
}
BENCHMARK(BM_AudioFrame)->ArgsProduct({{64, 1024}, {0, 1}})->ArgNames({"sources", "mirror"})->Unit(benchmark::kMicrosecond);

// N objects each playing a looping clip among three, one frame.
void BM_AnimationFrame(benchmark::State& state) {
    sl::World world;
    for (int i = 0; i < state.range(0); ++i) {
        auto& a = world.CreateObject("Prop").AddComponent<sl::Animation>();
        a.AddClip("Idle", 2.0f, true);
        a.AddClip("Open", 0.5f);
        a.AddClip("Spin", 1.0f, true);
        a.Play(i % 2 ? "Spin" : "Idle", 1.0f + 0.1f * static_cast<float>(i % 7));
    }
    world.Step(1.0f / 64.0f);
    for (auto _ : state) world.Step(1.0f / 64.0f);
}
BENCHMARK(BM_AnimationFrame)->Arg(64)->Arg(1024)->Unit(benchmark::kMicrosecond);

// The mixer thread's share of the soundscape: one 1024-sample block at 44.1 kHz (23 ms of
// sound) with the engine, squeal, wind and N sirens playing. Must stay far below 23 ms.
void BM_CarSynthBlock(benchmark::State& state) {
    sl::CarSynth synth(44100);
    sl::SoundscapeMix mix;
    mix.engineOn = true;
    mix.engineHz = 150;
    mix.engineLoad = 0.7f;
    mix.squeal = 0.5f;
    mix.wind = 0.5f;
    for (int i = 0; i < state.range(0); ++i) mix.sirens.push_back({static_cast<uint64_t>(i + 1), 0.5f, 1.0f});
    std::vector<float> out(1024);
    for (auto _ : state) {
        synth.SetMix(mix);
        synth.Render(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_CarSynthBlock)->Arg(0)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace

