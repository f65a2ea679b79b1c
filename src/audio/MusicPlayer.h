#pragma once
// The open world's music player: the first launch plays track 0, then the shuffled loop plays
// every track once per pass, endlessly, with a short pause after each track. The player can
// pause, resume, skip back and forth and mute; a now-playing bar shows each new track's name
// and cover, and a panel holds the controls.
//
// Choices beyond the plain loop, so the music never stops or stutters by itself:
// - A track chosen with Next or Previous plays to its end before the shuffled loop resumes
//   (as the first launch's track does), rather than being replaced at once.
// - Pause freezes the track where it is and stops the loop and its running pass; Play resumes
//   the track from there and the loop after it. Pause also works in the gap between tracks.
// - StopMusic stops the running pass too, so a stopped player stays silent.
// - StartMusic on a running loop restarts it instead of running two.
// - Next and Previous wrap around both ways; with no tracks every control is a no-op.
// - Lists of unequal length pair up to the shortest: the tracks past it are dropped at start,
//   with one log line.
//
// The audio source is the one on the player's own object. Its volume is the music volume
// (mission calls lower it and raise it again through GetSource()).

#include <cstdint>
#include <string>
#include <vector>

#include "audio/MusicQueue.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/media/AudioClip.h"

namespace sl {

class Animation;
class AudioSource;
class Image;
class Text;

class MusicPlayer : public Component {
public:
    // ---- Scene fields ----------------------------------------------------------------------
    std::vector<AudioClipRef> musicClips;  // the tracks; three parallel lists
    std::vector<std::string> musicSprites;
    std::vector<std::string> musicNames;
    Ref<Image> musicImage;     // cover in the player panel
    Ref<Image> musicBarImage;  // cover in the now-playing bar
    Ref<Text> trackNameText;
    ObjectRef Musicbar;     // the now-playing bar
    ObjectRef musicPlayer;  // the player panel
    ObjectRef playButton;   // shown while paused
    ObjectRef pauseButton;  // shown while playing
    ObjectRef MuteButton;   // shown while muted (it unmutes)
    ObjectRef muteIcon;
    Ref<Animation> panelAnimation;  // the panel's opening clip; closing plays it backwards
    std::string panelClip;          // "" for the animation's default clip
    float trackDelay = 0.5f;        // seconds of silence after each track

    // ---- State -----------------------------------------------------------------------------
    MusicQueue musicQueue;
    int32_t currentTrackIndex = 0;  // the last track chosen by index
    std::string currentTrackName;   // the track playing
    bool isPaused = false;
    bool isMuted = false;
    bool isButtonPress = false;  // the next PlayMusicClip comes from a skip button

    // ---- Operations ------------------------------------------------------------------------
    void Start() override;
    void StartMusic();
    void PlayFirstTrack();
    void PlayMusicClip(const AudioClipRef& clip, const std::string& sprite,
                       const std::string& name);
    void StopMusic();
    void PlayButton();
    void PauseButton();
    void NextButton();
    void PreviousButton();
    void MutePlayer();
    void UnMutePlayer();
    void ShowMusicPlayer();
    void HideMusicPlayer();
    // Waits for track 0 of the first launch to end, then starts the shuffled loop.
    Sequence CheckFirstTrackEnd();

    AudioSource* GetSource();
    int TrackCount() const { return static_cast<int>(musicClips.size()); }

private:
    // Waits while the source plays its track, then the pause, then starts the loop.
    Sequence ContinueAfterTrack();
    Sequence ClosePanel(float openSpeed);
    // Stops the outer loop, its pass and the wait for a track's end; the source plays on.
    void StopLoop();
    void Skip(int step);
    // Cuts the three lists to the shortest, so every track has its cover and its name.
    void MatchTrackLists();
    void ShowMuted(bool muted);
    void ShowPlaying(bool playing);
    const std::string& SpriteAt(int i) const;
    const std::string& NameAt(int i) const;

    Ref<AudioSource> source_;
    SequenceHandle loop_;
    SequenceHandle watch_;
    SequenceHandle closing_;
};

}  // namespace sl
