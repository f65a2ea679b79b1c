/*
 * Synthesises engine, tyre squeal, wind, impacts and sirens into one channel of float samples.
 * SetMix leaves a snapshot of target levels under the lock; Render picks it up at the start of a
 * block, releases the lock and works on its own copy. Levels then glide toward their targets
 * sample by sample, since a jump would click. Voice state such as phases and filters carries over
 * between blocks.
 */
#include "platform/media/CarSynth.h"

#include <algorithm>
#include <cmath>

namespace sl {

namespace {
constexpr double kTau = 6.283185307179586;
constexpr size_t kMaxImpacts = 6;
constexpr float kImpactLength = 0.45f;  // s
constexpr float kSirenLowHz = 650.0f;
constexpr float kSirenHighHz = 1350.0f;
constexpr float kSirenCycle = 3.6f;  // s for one rise and fall

// sin(2 pi x) for any x from a table, linearly interpolated: the mixer calls this tens of
// times a sample, and the table is good to about 1e-6.
constexpr int kTable = 4096;
struct SineTable {
    // One entry more than the table size, so interpolating from the last cell can read its right
    // neighbour.
    float v[kTable + 1];
    SineTable() {
        for (int i = 0; i <= kTable; ++i) v[i] = static_cast<float>(std::sin(kTau * i / kTable));
    }
};
const SineTable& Table() {
    static const SineTable t;
    return t;
}
// Whole cycles are dropped first, so -0.25 becomes 0.75, index 3072, where the sine is -1.
float Sin01(double x) {
    double f = x - std::floor(x);
    f *= kTable;
    const int i = static_cast<int>(f);
    const float frac = static_cast<float>(f - i);
    const float* v = Table().v;
    return v[i] + (v[i + 1] - v[i]) * frac;
}

// One-pole smoothing coefficient for a time constant in seconds.
float Follow(float seconds, int rate) {
    // At 48000 Hz, 0.03 s is 1440 samples and gives about 0.0007; after that many samples roughly
    // 37% of the gap to the target is left.
    return 1.0f - std::exp(-1.0f / (seconds * static_cast<float>(rate)));
}
}  // namespace

// Gain is 1 at the centre and 0 at both zero frequency and half the sample rate; a higher q
// narrows the band. Dividing by a0 normalises the filter.
void CarSynth::Biquad::BandPass(float centreHz, float q, float rate) {
    const float w = static_cast<float>(kTau) * centreHz / rate;
    const float alpha = std::sin(w) / (2.0f * q);
    const float a0 = 1.0f + alpha;
    b0 = alpha / a0;
    b1 = 0.0f;
    b2 = -alpha / a0;
    a1 = -2.0f * std::cos(w) / a0;
    a2 = (1.0f - alpha) / a0;
}

// The floor of 8000 keeps both squeal bands, up to 2600 Hz, below half the sample rate.
CarSynth::CarSynth(int sampleRate) : rate_(std::max(8000, sampleRate)) {
    squealBand_.BandPass(1900.0f, 9.0f, static_cast<float>(rate_));
    squealBand2_.BandPass(2600.0f, 7.0f, static_cast<float>(rate_));
}

void CarSynth::SetMix(const SoundscapeMix& mix) {
    std::lock_guard<std::mutex> g(lock_);
    // Impacts not yet rendered are kept: two game frames may pass between two mixer blocks.
    std::vector<float> waiting = hasPending_ ? std::move(pending_.impacts) : std::vector<float>{};
    // Levels are replaced by the newest mix while impacts pile up, so the waiting ones must be
    // moved out before this assignment overwrites them.
    pending_ = mix;
    waiting.insert(waiting.end(), mix.impacts.begin(), mix.impacts.end());
    pending_.impacts = std::move(waiting);
    hasPending_ = true;
}

// A xorshift generator scaled to -1..1. Its state must start non-zero, because zero would
// reproduce itself for ever.
float CarSynth::Noise() {
    noise_ ^= noise_ << 13;
    noise_ ^= noise_ >> 17;
    noise_ ^= noise_ << 5;
    return static_cast<float>(noise_) * (2.0f / 4294967295.0f) - 1.0f;
}

void CarSynth::Render(float* out, int frames) {
    {
        // Held for the handover alone, so SetMix never waits for a whole block to be synthesised.
        std::lock_guard<std::mutex> g(lock_);
        if (hasPending_) {
            mix_ = std::move(pending_);
            pending_ = {};
            hasPending_ = false;
            for (float level : mix_.impacts) {
                // When the list is full, the oldest impact is cut off to make room for the new
                // one.
                if (impacts_.size() >= kMaxImpacts) impacts_.erase(impacts_.begin());
                impacts_.push_back(Impact{std::clamp(level, 0.0f, 1.0f), 0.0f, 0.0});
            }
            mix_.impacts.clear();
            // Marks all sirens as gone, then clears the mark on those in the new mix. The others
            // fade out and are erased at the end of a block; one that returns during its fade
            // carries on from its current phase.
            for (auto& [id, s] : sirens_) s.gone = true;
            for (const SirenMix& m : mix_.sirens) {
                Siren& s = sirens_[m.voiceId];
                s.gone = false;
                s.gainTarget = std::clamp(m.gain, 0.0f, 1.0f);
                s.pitchTarget = std::clamp(m.pitch, 0.5f, 2.0f);
            }
            for (auto& [id, s] : sirens_)
                if (s.gone) s.gainTarget = 0.0f;
        }
    }
    const float rate = static_cast<float>(rate_);
    const float fast = Follow(0.03f, rate_);
    const float slow = Follow(0.08f, rate_);
    // With the engine off the pitch holds still while the gain fades, so the note does not slide
    // down.
    const float engineTargetHz = mix_.engineOn ? std::clamp(mix_.engineHz, 0.0f, 800.0f) : engineHz_;
    const float engineTargetGain = mix_.engineOn ? 0.16f + 0.14f * std::clamp(mix_.engineLoad, 0.0f, 1.0f) : 0.0f;
    const float loadTarget = std::clamp(mix_.engineLoad, 0.0f, 1.0f);
    const float squealTarget = std::clamp(mix_.squeal, 0.0f, 1.0f);
    const float windTarget = std::clamp(mix_.wind, 0.0f, 1.0f);
    const float volumeTarget = std::clamp(mix_.volume, 0.0f, 1.0f);
    // Falls to about 2% over the 0.45 s an impact lasts, so ending it there leaves no audible
    // step.
    const float thumpDecay = std::exp(-1.0f / (0.12f * rate));
    const float crunchDecay = std::exp(-1.0f / (0.05f * rate));

    for (int i = 0; i < frames; ++i) {
        engineHz_ += (engineTargetHz - engineHz_) * fast;
        engineGain_ += (engineTargetGain - engineGain_) * fast;
        engineLoad_ += (loadTarget - engineLoad_) * slow;
        squeal_ += (squealTarget - squeal_) * slow;
        wind_ += (windTarget - wind_) * slow;
        volume_ += (volumeTarget - volume_) * fast;

        float v = 0.0f;
        if (engineGain_ > 1e-4f && engineHz_ > 1.0f) {
            // The firing note and its half (one cylinder's cycle), with harmonics that brighten
            // under load, and a rasp of noise gated by the firing phase.
            enginePhase_ += engineHz_ / rate;
            // Wraps at 2, not 1, because the half-frequency tone needs two firing cycles to return
            // to its start.
            if (enginePhase_ >= 2.0) enginePhase_ -= 2.0;
            const double p = enginePhase_;  // cycles of the firing note, 0..2 over two firings
            const float bright = 0.25f + 0.6f * engineLoad_;
            float e = Sin01(p) * 0.85f + Sin01(0.5 * p) * 0.35f + Sin01(2.0 * p) * bright * 0.5f +
                      Sin01(3.0 * p) * bright * 0.25f;
            const float pulse = 0.5f + 0.5f * Sin01(p + 0.25);
            growl_ += (Noise() - growl_) * 0.2f;
            e += growl_ * pulse * (0.2f + 0.5f * engineLoad_);
            v += e * engineGain_ * 0.6f;
        }
        if (squeal_ > 1e-4f) {
            // Wobbles between 1090 and 1210 Hz. The wrap at 1e6 is a whole number of cycles for
            // the tone and, at 100, for the wobble, so neither jumps.
            squealPhase_ += (1150.0 + 60.0 * Sin01(squealPhase_ * 0.0001)) / rate;
            if (squealPhase_ >= 1e6) squealPhase_ -= 1e6;
            const float n = Noise();
            const float s = squealBand_.Run(n) * 1.6f + squealBand2_.Run(n) * 1.0f +
                            Sin01(squealPhase_) * 0.25f;
            v += s * squeal_ * 0.35f;
        }
        if (wind_ > 1e-4f) {
            // Stronger wind also opens the two low-pass stages, from 0.01 toward 0.06, so it gets
            // brighter as well as louder.
            const float cut = 0.01f + 0.05f * wind_;
            windLow_ += (Noise() - windLow_) * cut;
            windLow2_ += (windLow_ - windLow2_) * cut;
            v += windLow2_ * wind_ * 1.2f;
        }
        for (Impact& im : impacts_) {
            // Finished impacts stay in the list until the block is done, so they are skipped here.
            if (im.t >= kImpactLength) continue;
            im.phase += 62.0 / rate;
            const float thump = Sin01(im.phase) * im.thumpEnv;
            const float crunch = Noise() * im.crunchEnv;
            v += (thump * 0.7f + crunch * 0.5f) * im.level * 0.6f;
            im.thumpEnv *= thumpDecay;
            im.crunchEnv *= crunchDecay;
            im.t += 1.0f / rate;
        }
        for (auto& [id, s] : sirens_) {
            s.gain += (s.gainTarget - s.gain) * slow;
            s.pitch += (s.pitchTarget - s.pitch) * slow;
            if (s.gain < 1e-4f) continue;
            s.sweep += 1.0 / (kSirenCycle * rate);
            if (s.sweep >= 1.0) s.sweep -= 1.0;
            // Gives 0 at sweep 0 and 1 at sweep 0.5, so the siren climbs from 650 to 1350 Hz in
            // 1.8 s and falls back in the next 1.8 s, before pitch is applied.
            const double rise = 0.5 - 0.5 * Sin01(s.sweep + 0.25);
            const double hz = (kSirenLowHz + (kSirenHighHz - kSirenLowHz) * rise) * s.pitch;
            s.phase += hz / rate;
            if (s.phase >= 1.0) s.phase -= 1.0;
            const float w = Sin01(s.phase) * 0.8f + Sin01(3.0 * s.phase) * 0.15f;
            v += w * s.gain * 0.3f;
        }
        v *= volume_;
        // A soft limit: untouched up to 0.6, bent smoothly toward full scale above.
        const float a = std::fabs(v);
        // An input of 1.0 becomes about 0.905, and louder input approaches 1 without passing it.
        // The curve has slope 1 at 0.6, so the two parts join without a kink.
        out[i] = a <= 0.6f ? v : std::copysign(0.6f + 0.4f * std::tanh((a - 0.6f) / 0.4f), v);
    }
    // Let finished voices go.
    impacts_.erase(std::remove_if(impacts_.begin(), impacts_.end(), [](const Impact& im) { return im.t >= kImpactLength; }),
                   impacts_.end());
    // Both conditions matter: a siren still in the mix at zero gain keeps its sweep position, and
    // one that has left it stays until its fade is finished.
    for (auto it = sirens_.begin(); it != sirens_.end();)
        it = it->second.gone && it->second.gain < 1e-4f ? sirens_.erase(it) : std::next(it);
}

}  // namespace sl
