#pragma once
// A particle effect as on/off state for the front end to draw: playing, emitting, its time.
//
// Rules:
// - Time runs on the scaled frame time. A looping system plays until stopped; a non-looping
//   one stops by itself after `duration`.
// - Emitting means playing with emission enabled; the game switches emission to start and stop
//   a trail of smoke or flame without stopping the system.
// - Play and Stop also reach the particle systems of live children, as effects are usually
//   built of several.
// - Hiding the object stops it and clears its particles; showing it plays it when
//   playOnAwake is set.

#include <cstdint>

#include "platform/Component.h"

namespace sl {

class ParticleSystem : public Component {
public:
    bool playOnAwake = true;
    bool loop = true;
    float duration = 5.0f;
    bool emissionEnabled = true;
    // Particles per second while emitting, for the front end.
    float emissionRate = 10.0f;

    // Starts from time 0 unless already playing; a hidden or disabled system stays stopped.
    void Play(bool withChildren = true);
    // Stops emitting; the particles already out fade on their own in the front end.
    void Stop(bool withChildren = true);
    // Removes every particle (the front end drops what it drew).
    void Clear(bool withChildren = true);

    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return playing_ && emissionEnabled; }
    float GetPlaybackTime() const { return time_; }
    // Counts Clear calls so the front end can notice one between two frames.
    uint32_t ClearCount() const { return clears_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    template <class F>
    void ForTree(bool withChildren, F&& fn);

    bool playing_ = false;
    float time_ = 0.0f;
    uint32_t clears_ = 0;
};

}  // namespace sl
