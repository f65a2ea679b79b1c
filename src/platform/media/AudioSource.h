#pragma once
// A sound emitter on an object: one main clip (Play / Pause / UnPause / Stop, a settable
// time, looping) plus any number of overlapping one-shots.
//
// Rules:
// - Playback time runs on the unscaled frame time times the pitch, so a popup that sets the
//   time scale to 0 does not stop sound; only the global pause does (see AudioSystem).
// - A non-looping clip ends at its length (time back to 0, not playing); a looping one wraps.
// - Hiding the object or disabling the component stops everything. Play on a source that is
//   not live and enabled plays nothing and logs once per source.
// - Showing or enabling a source with playOnAwake and a clip plays it (unless already playing).
// - Play restarts the main clip from 0, except from the stopped state, where it starts at the
//   time set while stopped (a seek before playing). A paused clip resumes with UnPause.
// - IsPlaying: the main clip or a one-shot is playing and not paused by the source. The global
//   pause freezes time but leaves IsPlaying true, so waits for a sound's end keep waiting.

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/media/AudioClip.h"

namespace sl {

class AudioSystem;

class AudioSource : public Component {
public:
    // The main clip. Changing it while playing stops the main clip.
    void SetClip(AudioClipRef clip);
    const AudioClipRef& GetClip() const { return clip_; }
    // 0..1, clamped.
    void SetVolume(float volume);
    float GetVolume() const { return volume_; }
    // 0..3, clamped; 2 plays twice as fast. Applies to the one-shots too.
    void SetPitch(float pitch);
    float GetPitch() const { return pitch_; }

    bool loop = false;
    // Silent but still playing and timing.
    bool mute = false;
    bool playOnAwake = true;
    // Keeps playing through the global pause (interface clicks over a paused game).
    bool ignoreListenerPause = false;

    void Play();
    // Plays clip once over whatever else plays, at the source's volume times volumeScale.
    void PlayOneShot(const AudioClipRef& clip, float volumeScale = 1.0f);
    void Pause();
    void UnPause();
    // Stops the main clip and every one-shot; the time goes back to 0.
    void Stop();
    bool IsPlaying() const;
    bool IsPaused() const { return main_.state == State::Paused; }

    // The main clip's position in seconds, clamped to its length.
    float GetPlaybackTime() const { return static_cast<float>(main_.time); }
    void SetPlaybackTime(float seconds);
    size_t OneShotCount() const { return oneShots_.size(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    enum class State : uint8_t { Stopped, Playing, Paused };
    struct Voice {
        AudioClipRef clip;
        double time = 0.0;
        State state = State::Stopped;
        float volumeScale = 1.0f;
        uint64_t id = 0;
        uint32_t seeks = 0;
    };

    // Advances every voice by dt seconds of unscaled time (the system calls this each frame).
    void Advance(float dt, bool listenerPaused);
    bool CanPlay(const char* what);
    AudioSystem& System();

    AudioClipRef clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    Voice main_;
    std::vector<Voice> oneShots_;
    AudioSystem* system_ = nullptr;
};

}  // namespace sl
