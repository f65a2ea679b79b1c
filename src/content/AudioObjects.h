#pragma once
// The sound of a scene, for its builder to add: the cue player "AudioManager", the music player
// "MusicPlayer" with its now-playing bar and player panel, and the career screens' music object
// "MusicManager". Cues, tracks, volumes and timings come from data/audio.json; the cues' clips
// from data/sounds.json (files made by scripts/make-sounds.py, kept in the repository), the
// tracks' clips from the music table's lengths (files made at build time by
// scripts/make-music.py under data/sounds/music/).
//
// Object names are the field names: the bar is "Musicbar" (tapping it opens the panel), the
// panel "musicPlayer" with "musicImage", "muteIcon", "pauseButton", "playButton",
// "PreviousButton", "NextButton", "MuteMusicButton", "MuteButton" and "CloseButton"; the bar
// holds "musicBarImage" and "trackNameText". Every button is bound under the name of the
// operation it calls (a script can `click musicPlayer/NextButton`).

#include <cstddef>

#include "platform/Handle.h"

namespace sl {
class AudioManager;
class GameObject;
class MusicManager;
class MusicPlayer;
class World;
}  // namespace sl

namespace sl::content {

// Loads data/sounds.json into the world's clip library, once per world. Returns how many clips
// the library holds.
size_t LoadSoundClips(World& world);

struct AudioObjects {
    Ref<MusicPlayer> musicPlayer;
    Ref<AudioManager> audioManager;
};

// Adds the cue player and the music player, with the bar and the panel under canvas (a canvas
// or an element of one). A cue or track whose clip the library lacks logs
// "Audio: <what> has no clip <clip>", and an unreadable data/audio.json one line, so a scene
// check sees them.
AudioObjects AddAudioObjects(World& world, GameObject& canvas);

// Adds the career music object (kept across loads: a copy built by a later scene removes
// itself) playing the career theme.
Ref<MusicManager> AddCareerMusic(World& world);

}  // namespace sl::content
