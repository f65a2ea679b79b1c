#pragma once
// The world's audio: the clip library, the global pause and volume (what a listener on the
// camera would own), and the headless backend that times every playing sound.
//
// Timing: at the start of each frame every source advances by the frame's unscaled length
// times its pitch; never by the wall clock, so a headless run is fast and always ends the same.
//
// Front end: the engine decodes nothing. Each frame after Step, the front end reads
// ActiveVoices() and mirrors it to its mixer: a voice id it has not seen starts a channel with
// that clip's file at the voice's time; an id that is gone stops its channel; `paused` pauses
// it; `volume` and `pitch` are applied every frame; a change of `seeks` means the game moved
// the time, so the channel is re-positioned. Voice ids are never reused within a world.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Handle.h"
#include "platform/media/AudioClip.h"

namespace sl {

class AudioSource;
class World;

struct AudioVoice {
    uint64_t id = 0;
    ObjectHandle object;
    AudioClipRef clip;
    float time = 0.0f;
    // Source volume x one-shot scale x global volume; 0 when the source is muted.
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool oneShot = false;
    // Paused by the source or by the global pause.
    bool paused = false;
    uint32_t seeks = 0;
};

class AudioSystem : public EngineSystem {
public:
    AudioClipLibrary& Clips() { return clips_; }
    const AudioClipLibrary& Clips() const { return clips_; }

    // The global pause: every source's time stands still (except those that ignore it).
    void SetPaused(bool paused) { paused_ = paused; }
    bool IsPaused() const { return paused_; }
    // The global volume, 0..1 (clamped).
    void SetVolume(float volume);
    float GetVolume() const { return volume_; }

    // Every sound that is playing or paused, in source registration order, main clip first.
    std::vector<AudioVoice> ActiveVoices() const;
    size_t SourceCount() const { return sources_.size(); }

    void BeginFrame(World& world) override;

private:
    friend class AudioSource;
    void Register(AudioSource& source);
    uint64_t NextVoiceId() { return ++lastVoiceId_; }

    AudioClipLibrary clips_;
    std::vector<Ref<AudioSource>> sources_;
    uint64_t lastVoiceId_ = 0;
    float volume_ = 1.0f;
    bool paused_ = false;
};

// The world's audio system, added on first use. Sources reach it when they wake, so a scene
// with sound has it from its build on.
AudioSystem& GetAudio(World& world);

}  // namespace sl
