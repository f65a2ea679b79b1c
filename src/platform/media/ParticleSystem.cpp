/*
 * Keeps the playing flag, clock and clear count that the front end reads: Play, Stop and Clear
 * reach child systems through ForTree, while Update advances the clock and ends a run that does
 * not loop.
 */
#include "platform/media/ParticleSystem.h"

#include "platform/GameObject.h"
#include "platform/Time.h"

namespace sl {

template <class F>
void ParticleSystem::ForTree(bool withChildren, F&& fn) {
    fn(*this);
    if (!withChildren) return;
    for (GameObject* child : GetGameObject().Children())
        for (ParticleSystem* p : child->GetComponentsInChildren<ParticleSystem>()) fn(*p);
}

void ParticleSystem::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) {
        // A hidden effect plays nothing (it starts when shown, with playOnAwake).
        if (p.playing_ || !p.GetGameObject().IsLive() || !p.IsEnabled()) return;
        p.playing_ = true;
        p.time_ = 0.0f;
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) { p.playing_ = false; });
}

void ParticleSystem::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) { ++p.clears_; });
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    playing_ = false;
    time_ = 0.0f;
    ++clears_;
}

void ParticleSystem::Update() {
    if (!playing_) return;
    time_ += GetTime().deltaTime;
    // The time is not reset here, so GetPlaybackTime keeps the final value until the next Play or
    // until the system is disabled.
    if (!loop && time_ >= duration) playing_ = false;
}

}  // namespace sl
