/*
 * Keeps time for one main voice and a list of overlapping one-shots; no samples are touched here.
 * The source registers with the world's audio system on first use, and the system then calls
 * Advance, which moves the voices, wraps a loop and drops finished one-shots. Play and PlayOneShot
 * take a new voice id, while pausing and seeking keep the old one.
 */
#include "platform/media/AudioSource.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/World.h"
#include "platform/media/AudioSystem.h"

namespace sl {

// Registers at the first need, whether that is waking or an earlier Play. The pointer also guards
// against a second registration, which would advance the source twice a frame.
AudioSystem& AudioSource::System() {
    if (!system_) {
        system_ = &GetAudio(GetWorld());
        system_->Register(*this);
    }
    return *system_;
}

void AudioSource::Awake() { System(); }

void AudioSource::OnEnable() {
    if (playOnAwake && clip_ && !IsPlaying()) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::SetClip(AudioClipRef clip) {
    // Setting the same clip again must not interrupt it. A different clip drops any earlier seek
    // but leaves the one-shots running.
    if (clip == clip_) return;
    main_.state = State::Stopped;
    main_.time = 0.0;
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) { volume_ = std::isfinite(volume) ? Clamp01(volume) : 0.0f; }

void AudioSource::SetPitch(float pitch) { pitch_ = std::isfinite(pitch) ? Clamp(pitch, 0.0f, 3.0f) : 1.0f; }

bool AudioSource::CanPlay(const char* what) {
    if (GetGameObject().IsLive() && IsEnabled()) return true;
    const std::string path = GetGameObject().Path();
    GetLog().WriteOnce("AudioSource.inactive:" + path,
                       std::string("AudioSource on ") + path + " is not active: " + what +
                           " plays nothing");
    return false;
}

void AudioSource::Play() {
    if (!CanPlay("Play") || !clip_) return;
    // Stop, a natural end and SetClip leave the time at 0, so a non-zero time in the stopped state
    // comes from a seek.
    const double start = main_.state == State::Stopped ? main_.time : 0.0;
    // Carried over because the whole voice is replaced below, which would otherwise set the count
    // back to 0.
    const uint32_t seeks = main_.seeks;
    main_ = Voice{clip_, start, State::Playing, 1.0f, System().NextVoiceId(), seeks};
}

void AudioSource::PlayOneShot(const AudioClipRef& clip, float volumeScale) {
    if (!CanPlay("PlayOneShot")) return;
    if (!clip) {
        GetLog().Write("PlayOneShot on " + GetGameObject().Path() + " without a clip");
        return;
    }
    const float scale = std::isfinite(volumeScale) ? Clamp01(volumeScale) : 0.0f;
    // The scale is kept apart from the source volume, so a later SetVolume still affects this
    // sound.
    oneShots_.push_back(Voice{clip, 0.0, State::Playing, scale, System().NextVoiceId(), 0});
}

void AudioSource::Pause() {
    if (main_.state == State::Playing) main_.state = State::Paused;
    for (auto& v : oneShots_)
        if (v.state == State::Playing) v.state = State::Paused;
}

void AudioSource::UnPause() {
    if (main_.state == State::Paused) main_.state = State::Playing;
    for (auto& v : oneShots_)
        if (v.state == State::Paused) v.state = State::Playing;
}

void AudioSource::Stop() {
    main_.state = State::Stopped;
    main_.time = 0.0;
    oneShots_.clear();
}

bool AudioSource::IsPlaying() const {
    if (main_.state == State::Playing) return true;
    for (const auto& v : oneShots_)
        if (v.state == State::Playing) return true;
    return false;
}

void AudioSource::SetPlaybackTime(float seconds) {
    if (!clip_) return;
    const float t = std::isfinite(seconds) ? Clamp(seconds, 0.0f, clip_->length) : 0.0f;
    main_.time = t;
    ++main_.seeks;
}

void AudioSource::Advance(float dt, bool listenerPaused) {
    if (listenerPaused && !ignoreListenerPause) return;
    const double step = static_cast<double>(dt) * pitch_;
    // Pitch 0 ends here, which holds the voices in place while they still count as playing.
    if (step <= 0.0) return;
    // Returns false once a voice has ended.
    auto run = [step](Voice& v, bool looping) {
        if (v.state != State::Playing) return true;
        const double length = v.clip ? v.clip->length : 0.0;
        v.time += step;
        if (v.time < length) return true;
        if (looping && length > 0.0) {
            // With length 1.25, a time of 1.3 wraps to 0.05; the remainder also copes with a step
            // longer than the whole clip.
            v.time = std::fmod(v.time, length);
            return true;
        }
        v.time = 0.0;
        v.state = State::Stopped;
        return false;
    };
    run(main_, loop);
    // Compacts the surviving one-shots in place, keeping their starting order.
    size_t kept = 0;
    for (size_t i = 0; i < oneShots_.size(); ++i)
        if (run(oneShots_[i], false)) {
            if (kept != i) oneShots_[kept] = std::move(oneShots_[i]);
            ++kept;
        }
    oneShots_.resize(kept);
}

}  // namespace sl
