#pragma once
// What the world sounds like from the camera this frame, as numbers a synthesiser can play: the
// player's engine (its firing note and load), the tyres' squeal, the wind at speed, the impacts
// the car just took, and every police siren with its distance gain and Doppler pitch.
//
// Measuring reads the world and never changes it, so a headless run steps the same with or
// without a sound device. The tracker keeps last frame's velocities (the listener's, the
// player's), because an impact is a change of velocity no brake or engine could make.
//
// Rules:
// - Engine note: the firing frequency, rpm / 60 x cylinders / 2; silent when the engine is off.
//   A car without a vehicle controller (the drag cars) sounds its "EngineAudio" source's pitch.
// - Squeal: the most sliding grounded wheel's skid, past a threshold, faded in over the first
//   15 km/h; 0 when the car is slower than 5 km/h.
// - Wind: (speed / windFullSpeed) squared, at most 1.
// - Impact: the player's change of velocity in a frame beyond what the hardest braking gives
//   (impactMinDeltaV above it), scaled to 1 at impactFullDeltaV; at most one per 0.15 s.
// - Siren: a playing voice of a siren clip on a car; gain = refDistance / distance (1 inside
//   it, 0 beyond maxDistance); pitch = (c + listener velocity . u) / (c + source velocity . u),
//   u the unit vector from listener to source, clamped to 0.5..2.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace sl {

class Log;
class World;

struct SoundscapeTuning {
    int cylinders = 4;
    float speedOfSound = 343.0f;     // m/s
    float sirenRefDistance = 15.0f;  // m: full volume inside
    float sirenMaxDistance = 250.0f; // m: silent beyond
    float squealThreshold = 0.2f;    // skid below it is silent
    float windFullSpeed = 220.0f;    // km/h
    float impactMinDeltaV = 2.5f;    // m/s beyond braking
    float impactFullDeltaV = 14.0f;  // m/s
    float maxBrakeDecel = 15.0f;     // m/s^2 a car's own brakes and grip can give
    std::vector<std::string> sirenClips{"CopChase"};
};

// data/soundscape.json; a bad value keeps its default with one log line.
SoundscapeTuning LoadSoundscapeTuning(const std::string& path, Log& log);

struct SirenMix {
    uint64_t voiceId = 0;  // the engine voice the synthesiser plays in place of the clip
    float gain = 0.0f;     // 0..1, times the voice's own volume
    float pitch = 1.0f;    // Doppler factor
};

struct SoundscapeMix {
    float volume = 1.0f;  // the game's sound volume (the settings' slider and mute), 0..1
    bool engineOn = false;
    float engineHz = 0.0f;
    float engineLoad = 0.0f;  // 0..1
    float squeal = 0.0f;      // 0..1
    float wind = 0.0f;        // 0..1
    std::vector<float> impacts;  // new this frame, 0..1 each
    std::vector<SirenMix> sirens;
};

// 1 inside refDistance, refDistance / d beyond it, 0 past maxDistance.
float SirenDistanceGain(float distance, float refDistance, float maxDistance);
// The Doppler factor for a source and a listener moving through still air.
float DopplerPitch(const Vec3& sourcePos, const Vec3& sourceVel, const Vec3& listenerPos, const Vec3& listenerVel,
                   float speedOfSound);

class SoundscapeTracker {
public:
    SoundscapeTracker() = default;
    explicit SoundscapeTracker(SoundscapeTuning tuning) : tuning_(std::move(tuning)) {}

    const SoundscapeTuning& Tuning() const { return tuning_; }
    // The mix for this frame; dt is the frame's unscaled length (0 gives no impacts).
    SoundscapeMix Measure(World& world, float dt);
    // Is this voice one the synthesiser plays in place of its clip?
    bool IsSirenClip(const std::string& clipName) const;

private:
    SoundscapeTuning tuning_;
    bool havePrev_ = false;
    Vec3 prevListener_{0, 0, 0};
    Vec3 listenerVel_{0, 0, 0};
    bool havePlayerVel_ = false;
    Vec3 prevPlayerVel_{0, 0, 0};
    float sinceImpact_ = 1.0f;
};

}  // namespace sl
