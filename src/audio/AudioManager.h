#pragma once
// The sound-cue player that every controller of a scene shares: named cues, each on an audio
// source of its own made at creation on the cue player's object, so cues overlap freely and
// a looping cue (a siren) can be stopped by name.
//
// Play and Stop act on the first cue of that name; an unknown name plays nothing and logs
// "Sound: NAME not found" on every call.

#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/media/AudioClip.h"

namespace sl {

class AudioSource;

// A cue record.
struct Sound {
    std::string name;
    AudioClipRef clip;
    float volume = 1.0f;
    bool loop = false;
    // Plays through the global pause: interface sounds over a paused game.
    bool ignorePause = false;
    Ref<AudioSource> source;  // made at creation
};

class AudioManager : public Component {
public:
    // The cue names the game plays.
    static constexpr const char* kClick = "ClickAudio";

    std::vector<Sound> sounds;

    void Awake() override;  // one source per cue
    void Play(std::string_view name);
    void Stop(std::string_view name);
    void PlayClick();

    // The first cue of that name; null when there is none (scene checks).
    const Sound* Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }

private:
    Sound* Lookup(std::string_view name);
    void MakeSources();
};

}  // namespace sl
