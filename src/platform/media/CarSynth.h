#pragma once
// Plays a SoundscapeMix as sound: the engine's firing note with a load-dependent growl, the
// tyres' squeal, the wind, impact thumps and the police sirens' wail, each following its mix
// value smoothly (no clicks when a value jumps). Pure arithmetic on float samples, so it runs
// and is tested without a sound device; the front end calls Render from its mixer thread and
// SetMix from the game's, which is safe: the mix is handed over under a lock.

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "platform/media/Soundscape.h"

namespace sl {

class CarSynth {
public:
    explicit CarSynth(int sampleRate = 44100);

    // The mix for the coming samples; impacts are played once each.
    void SetMix(const SoundscapeMix& mix);
    // Mono samples in -1..1 (soft-limited), added to nothing: out is overwritten.
    void Render(float* out, int frames);
    int SampleRate() const { return rate_; }

private:
    struct Biquad {
        float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
        float z1 = 0, z2 = 0;
        void BandPass(float centreHz, float q, float rate);
        float Run(float x) {
            const float y = b0 * x + z1;
            z1 = b1 * x - a1 * y + z2;
            z2 = b2 * x - a2 * y;
            return y;
        }
    };
    struct Siren {
        float gain = 0, gainTarget = 0;
        float pitch = 1, pitchTarget = 1;
        double phase = 0;
        double sweep = 0;  // 0..1 through the wail's rise and fall
        bool gone = false;
    };
    struct Impact {
        float level = 0;
        float t = 0;
        double phase = 0;
        float thumpEnv = 1, crunchEnv = 1;
    };

    float Noise();

    int rate_;
    std::mutex lock_;
    SoundscapeMix pending_;
    bool hasPending_ = false;

    // Rendering state: touched only by Render.
    SoundscapeMix mix_;
    float engineHz_ = 0, engineGain_ = 0, engineLoad_ = 0;
    double enginePhase_ = 0;
    float squeal_ = 0, wind_ = 0, volume_ = 1;
    float windLow_ = 0, windLow2_ = 0;
    float growl_ = 0;
    Biquad squealBand_, squealBand2_;
    double squealPhase_ = 0;
    std::map<uint64_t, Siren> sirens_;
    std::vector<Impact> impacts_;
    uint32_t noise_ = 0x9e3779b9u;
};

}  // namespace sl
