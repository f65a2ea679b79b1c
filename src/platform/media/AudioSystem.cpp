/*
 * Advances the registered sources once a frame and flattens their voices into a list for the front
 * end. BeginFrame drops destroyed sources before stepping the rest, while ActiveVoices changes
 * nothing and merely skips them. GetAudio creates the system when a world has none yet.
 */
#include "platform/media/AudioSystem.h"

#include <algorithm>

#include "platform/World.h"
#include "platform/media/AudioSource.h"

namespace sl {

void AudioSystem::SetVolume(float volume) { volume_ = Clamp01(volume); }

void AudioSystem::Register(AudioSource& source) { sources_.emplace_back(&source); }

void AudioSystem::BeginFrame(World& world) {
    // Destroyed sources read as missing; drop them, keeping the order of the rest.
    sources_.erase(std::remove_if(sources_.begin(), sources_.end(),
                                  [](const Ref<AudioSource>& r) { return !r; }),
                   sources_.end());
    const float dt = world.GetTime().unscaledDeltaTime;
    // The pause is passed down instead of skipping the loop, because a source may ignore it.
    for (const Ref<AudioSource>& r : sources_) r->Advance(dt, paused_);
}

std::vector<AudioVoice> AudioSystem::ActiveVoices() const {
    std::vector<AudioVoice> out;
    out.reserve(sources_.size());
    for (const Ref<AudioSource>& r : sources_) {
        const AudioSource* s = r.Get();
        if (!s) continue;
        const bool frozen = paused_ && !s->ignoreListenerPause;
        auto add = [&](const AudioSource::Voice& v, bool oneShot) {
            AudioVoice a;
            a.id = v.id;
            a.object = s->GetGameObject().Handle();
            a.clip = v.clip;
            a.time = static_cast<float>(v.time);
            // Source volume 0.5, scale 0.5 and global volume 0.8 give 0.2.
            a.volume = s->mute ? 0.0f : s->GetVolume() * v.volumeScale * volume_;
            a.pitch = s->GetPitch();
            a.loop = !oneShot && s->loop;
            a.oneShot = oneShot;
            a.paused = frozen || v.state == AudioSource::State::Paused;
            a.seeks = v.seeks;
            out.push_back(std::move(a));
        };
        // A stopped main voice is left out, which is how its id disappears from the list.
        // One-shots need no such test, since Advance removes them when they end.
        if (s->main_.state != AudioSource::State::Stopped) add(s->main_, false);
        for (const auto& v : s->oneShots_) add(v, true);
    }
    return out;
}

AudioSystem& GetAudio(World& world) {
    if (auto* s = world.GetSystem<AudioSystem>()) return *s;
    return world.AddSystem<AudioSystem>();
}

}  // namespace sl
