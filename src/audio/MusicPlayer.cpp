/*
 * Plays a track list with pause, skip, mute and an animated panel. Start trims the lists, builds
 * musicQueue and begins with either the first track or the queue's loop. The loop hands its tracks
 * to PlayMusicClip; a first, skipped or resumed track is instead watched by ContinueAfterTrack,
 * which starts the loop once that track has ended. StopLoop ends both routes and runs before
 * either is started, so that two sequences do not drive the source together.
 */
#include "audio/MusicPlayer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/SceneOps.h"
#include "platform/World.h"
#include "platform/media/Animation.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "profile/ProfileKeys.h"

namespace sl {

namespace {

// SpriteAt and NameAt return references, so an index out of range needs an empty string that
// outlives the call.
const std::string kNone;

}  // namespace

// ---- Start ----------------------------------------------------------------------------------

void MusicPlayer::Start() {
    MatchTrackLists();
    // Built after the trimming, so the queue receives three lists of equal length.
    musicQueue = MusicQueue(musicClips, musicSprites, musicNames);
    Preferences& prefs = Prefs();
    if (prefs.HasKey(keys::MuteMusic) && prefs.GetInt(keys::MuteMusic) != 0) {
        ShowMuted(true);
    } else {
        ShowMuted(false);
        if (!prefs.HasKey(keys::MuteMusic)) prefs.SetInt(keys::MuteMusic, 0);
    }
    // Only the key's presence counts, not its value. Without it the player opens on track 0, and
    // the key is saved at once so that later starts go to the queue.
    if (prefs.HasKey(keys::FirstMusic)) {
        StartMusic();
    } else {
        PlayFirstTrack();
        prefs.SetInt(keys::FirstMusic, 1);
        prefs.Save();
    }
}

void MusicPlayer::MatchTrackLists() {
    // With 5 clips, 4 covers and 6 names, n is 4 and all three lists are cut to it, so one index
    // is valid in each.
    const size_t n = std::min({musicClips.size(), musicSprites.size(), musicNames.size()});
    if (musicClips.size() == n && musicSprites.size() == n && musicNames.size() == n) return;
    GetLog().Write("MusicPlayer: " + std::to_string(musicClips.size()) + " tracks, " +
                   std::to_string(musicSprites.size()) + " covers and " +
                   std::to_string(musicNames.size()) + " names; playing the first " +
                   std::to_string(n));
    musicClips.resize(n);
    musicSprites.resize(n);
    musicNames.resize(n);
}

AudioSource* MusicPlayer::GetSource() {
    if (!source_) source_ = GetComponent<AudioSource>();
    return source_.Get();
}

// ---- Playing --------------------------------------------------------------------------------

void MusicPlayer::PlayFirstTrack() {
    if (musicClips.empty() || musicSprites.empty() || musicNames.empty()) return;
    AudioSource* source = GetSource();
    if (!source) return;
    source->Stop();
    source->SetClip(musicClips[0]);
    source->Play();
    if (Image* i = musicImage.Get()) i->sprite = musicSprites[0];
    if (Image* i = musicBarImage.Get()) i->sprite = musicSprites[0];
    currentTrackName = musicNames[0];
    if (Text* t = trackNameText.Get()) t->SetPlainText(musicNames[0]);
    currentTrackIndex = 0;
    ShowPlaying(true);
    StopLoop();
    watch_ = StartSequence(CheckFirstTrackEnd());
}

Sequence MusicPlayer::CheckFirstTrackEnd() {
    return ContinueAfterTrack();
}

// The conditions below capture only `this` (the sequence's owner): GCC 12 destroys the target of
// a temporary awaiter's std::function twice when the capture is too big for its small buffer.
Sequence MusicPlayer::ContinueAfterTrack() {
    co_await WaitWhile([this] {
        AudioSource* source = GetSource();
        return source && source->IsPlaying();
    });
    double waited = 0.0;
    // The gap is counted in audio clock time, frame by frame. The 1e-7 keeps a sum that rounding
    // left just under trackDelay from costing one more frame.
    while (waited + 1e-7 < trackDelay) {
        co_await NextFrame{};
        waited += AudioClockDelta(GetWorld());
    }
    StartMusic();
}

void MusicPlayer::StartMusic() {
    StopLoop();
    AudioSource* source = GetSource();
    const AudioClipRef previous = source ? source->GetClip() : nullptr;
    // The callback holds a Ref and tests it on each call, so a track handed over after the player
    // is gone does nothing.
    loop_ = StartSequence(musicQueue.LoopMusic(
        *this, trackDelay,
        [self = Ref<MusicPlayer>(this)](const AudioClipRef& clip, const std::string& sprite,
                                        const std::string& name) {
            if (MusicPlayer* p = self.Get()) p->PlayMusicClip(clip, sprite, name);
        },
        previous));
}

void MusicPlayer::PlayMusicClip(const AudioClipRef& clip, const std::string& sprite,
                                const std::string& name) {
    // A track that arrives during a pause is dropped whole, which leaves the paused clip and its
    // display in place.
    if (isPaused) return;
    if (Image* i = musicImage.Get(); i && !sprite.empty()) i->sprite = sprite;
    if (Image* i = musicBarImage.Get()) i->sprite = sprite;
    currentTrackName = name;
    if (Text* t = trackNameText.Get()) t->SetPlainText(name);
    if (AudioSource* source = GetSource()) {
        source->Stop();
        source->SetClip(clip);
        source->Play();
    }
    // The bar announces tracks the player moved on to by itself. Skip sets isButtonPress to hold
    // it back, and clearing the flag below limits that to one track.
    if (!isButtonPress && Prefs().HasKey(keys::FirstMusic)) Show(Musicbar, true);
    ShowPlaying(true);
    isButtonPress = false;
}

void MusicPlayer::StopLoop() {
    StopSequence(loop_);
    // The queue's current pass has a handle of its own, so it is stopped separately from loop_.
    StopSequence(musicQueue.CurrentPass());
    StopSequence(watch_);
}

void MusicPlayer::StopMusic() {
    StopLoop();
    if (AudioSource* source = GetSource()) source->Stop();
}

// ---- Buttons --------------------------------------------------------------------------------

void MusicPlayer::PauseButton() {
    if (isPaused) return;
    if (AudioSource* source = GetSource()) source->Pause();
    isPaused = true;
    ShowPlaying(false);
    // Ending the loop and the watch here keeps either from moving on to another track during the
    // pause.
    StopLoop();
}

void MusicPlayer::PlayButton() {
    if (!isPaused) return;
    // Cleared before anything starts, because PlayMusicClip ignores tracks while it is set.
    isPaused = false;
    ShowPlaying(true);
    AudioSource* source = GetSource();
    if (source && source->IsPaused()) {
        source->UnPause();
        StopLoop();
        watch_ = StartSequence(ContinueAfterTrack());
    } else {
        StartMusic();  // paused between tracks: the next pass begins now
    }
}

void MusicPlayer::NextButton() {
    Skip(+1);
}
void MusicPlayer::PreviousButton() {
    Skip(-1);
}

void MusicPlayer::Skip(int step) {
    const int n = TrackCount();
    if (isPaused || n == 0) return;
    isButtonPress = true;
    StopMusic();
    // Wraps at both ends: with 5 tracks, a step back from 0 gives (-1 % 5 + 5) % 5 = 4, and a step
    // on from 4 gives 0. Adding n is needed because % keeps the sign of a negative left operand.
    currentTrackIndex = ((currentTrackIndex + step) % n + n) % n;
    PlayMusicClip(musicClips[static_cast<size_t>(currentTrackIndex)], SpriteAt(currentTrackIndex),
                  NameAt(currentTrackIndex));
    // Started after the clip, since a source that is not playing yet would look like a finished
    // track.
    watch_ = StartSequence(ContinueAfterTrack());
}

void MusicPlayer::MutePlayer() {
    ShowMuted(true);
    Prefs().SetInt(keys::MuteMusic, 1);
}

void MusicPlayer::UnMutePlayer() {
    ShowMuted(false);
    Prefs().SetInt(keys::MuteMusic, 0);
}

// Sets the display and the source but stores nothing, so Start can show the saved state without
// writing it back.
void MusicPlayer::ShowMuted(bool muted) {
    isMuted = muted;
    Show(MuteButton, muted);
    Show(muteIcon, muted);
    if (AudioSource* source = GetSource()) source->mute = muted;
}

void MusicPlayer::ShowPlaying(bool playing) {
    Show(pauseButton, playing);
    Show(playButton, !playing);
}

// ---- Panel ----------------------------------------------------------------------------------

void MusicPlayer::ShowMusicPlayer() {
    Show(Musicbar, false);
    if (closing_.IsRunning()) {
        // Stopping the closing sequence keeps ClosePanel from hiding the panel that is being
        // opened again.
        StopSequence(closing_);
        if (Animation* a = panelAnimation.Get())
            if (AnimationState* s = a->GetState(panelClip)) {
                s->speed = std::fabs(s->speed);
                a->Play(panelClip);  // opens again from where the closing had got to
            }
    }
    Show(musicPlayer, true);
}

void MusicPlayer::HideMusicPlayer() {
    GameObject* panel = musicPlayer.Get();
    if (!panel || !panel->IsActiveSelf() || closing_.IsRunning()) return;
    Animation* anim = panelAnimation.Get();
    AnimationState* state = anim ? anim->GetState(panelClip) : nullptr;
    // With no clip to run, or on a panel that is not live, there is nothing to wait for and the
    // panel is hidden at once.
    if (!state || !panel->IsLive()) {
        panel->SetActive(false);
        return;
    }
    // The size of the speed is kept and its sign dropped, so 2 and -2 both close at -2. A speed of
    // zero would never finish, so it becomes 1.
    const float speed = std::fabs(state->speed) > 0.0f ? std::fabs(state->speed) : 1.0f;
    // A clip at rest is set to its end so that it runs backwards over its full length; one still
    // opening turns round from where it is.
    if (!state->IsPlaying()) state->SetTime(state->GetLength());
    anim->Play(panelClip, -speed);
    closing_ = StartSequence(ClosePanel(speed));
}

Sequence MusicPlayer::ClosePanel(float openSpeed) {
    co_await WaitWhile([this] {
        Animation* anim = panelAnimation.Get();
        return anim && anim->IsPlaying(panelClip);
    });
    if (Animation* a = panelAnimation.Get())
        if (AnimationState* s = a->GetState(panelClip)) s->speed = openSpeed;
    Show(musicPlayer, false);
}

// ---- Lists ----------------------------------------------------------------------------------

const std::string& MusicPlayer::SpriteAt(int i) const {
    return i >= 0 && i < static_cast<int>(musicSprites.size())
               ? musicSprites[static_cast<size_t>(i)]
               : kNone;
}

const std::string& MusicPlayer::NameAt(int i) const {
    return i >= 0 && i < static_cast<int>(musicNames.size()) ? musicNames[static_cast<size_t>(i)]
                                                             : kNone;
}

}  // namespace sl
