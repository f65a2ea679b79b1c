/*
 * Gives each named cue an audio source and plays or stops cues by name. Awake builds the sources
 * through MakeSources, and Play calls it again when a cue has none yet. Play and Stop reach a cue
 * through Lookup, which logs a miss, while Find searches silently.
 */
#include "audio/AudioManager.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/media/AudioSource.h"

namespace sl {

void AudioManager::Awake() {
    MakeSources();
}

void AudioManager::MakeSources() {
    for (Sound& s : sounds) {
        // Cues that already have a source are skipped, so a repeated call only fills the gaps and
        // leaves sounding cues alone.
        if (s.source) continue;
        auto& source = GetGameObject().AddComponent<AudioSource>();
        // A cue sounds only when asked: showing the object again must not set every cue off.
        source.playOnAwake = false;
        source.SetClip(s.clip);
        source.SetVolume(s.volume);
        source.loop = s.loop;
        source.ignoreListenerPause = s.ignorePause;
        s.source = &source;
    }
}

const Sound* AudioManager::Find(std::string_view name) const {
    for (const Sound& s : sounds)
        if (s.name == name) return &s;
    return nullptr;
}

Sound* AudioManager::Lookup(std::string_view name) {
    for (Sound& s : sounds)
        if (s.name == name) return &s;
    GetLog().Write("Sound: " + std::string(name) + " not found");
    return nullptr;
}

void AudioManager::Play(std::string_view name) {
    Sound* s = Lookup(name);
    if (!s) return;
    if (!s->source) MakeSources();  // a cue added after creation
    if (AudioSource* source = s->source.Get()) source->Play();
}

void AudioManager::Stop(std::string_view name) {
    if (Sound* s = Lookup(name))
        if (AudioSource* source = s->source.Get()) source->Stop();
}

void AudioManager::PlayClick() {
    Play(kClick);
}

}  // namespace sl
