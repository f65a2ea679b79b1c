#pragma once
// The music player's shuffler: endless passes over the tracks, each pass every track once in a
// new random order, with a pause after each track.
//
// Timing runs on the audio clock (unscaled frame time that the global audio pause holds
// still), the same clock the sources play on: a track and its pass stay in step through time
// scale changes and paused popups.
//
// Across a pass boundary a uniform shuffle may put the track just heard first again, so one
// track would play twice in a row. A pass whose first track is the one just played swaps it
// with a uniformly chosen other entry; every pass still holds every track once.

#include <functional>
#include <string>
#include <vector>

#include "platform/Sequence.h"
#include "platform/media/AudioClip.h"

namespace sl {

class Component;
class Random;
class World;

struct MusicTrack {
    AudioClipRef clip;
    std::string sprite;  // cover; empty for none
    std::string name;
};

using MusicPlayFunction = std::function<void(const AudioClipRef& clip, const std::string& sprite,
                                             const std::string& name)>;

class MusicQueue {
public:
    MusicQueue() = default;
    MusicQueue(std::vector<AudioClipRef> clips, std::vector<std::string> sprites,
               std::vector<std::string> names);

    // The player's three lists, entry i of each describing track i.
    std::vector<AudioClipRef> clips;
    std::vector<std::string> sprites;
    std::vector<std::string> names;

    // Pairs entry i of the lists for every clip (a missing cover or name reads as empty; a
    // missing clip is no track) and shuffles the pairs uniformly.
    static std::vector<MusicTrack> RandomizeList(Random& random,
                                                 const std::vector<AudioClipRef>& clips,
                                                 const std::vector<std::string>& sprites,
                                                 const std::vector<std::string>& names);

    // The outer loop, owned by player: shuffle, run a pass as a sequence of its own, wait for
    // its end, again. `previous` is the track heard last before the loop began (none: null).
    // Ends at once when there are no tracks.
    Sequence LoopMusic(Component& player, float delay, MusicPlayFunction playFunction,
                       AudioClipRef previous = nullptr);
    // One pass: each track in order is handed to playFunction, then its length plus delay
    // passes on the audio clock (at least one frame per track).
    static Sequence Run(Component& player, std::vector<MusicTrack> tracks, float delay,
                        MusicPlayFunction playFunction);

    // The pass the loop is running; stopping the loop leaves it running.
    SequenceHandle CurrentPass() const { return pass_; }

private:
    SequenceHandle pass_;
};

// This frame's step of the audio clock: the unscaled frame time, or 0 under the global pause.
double AudioClockDelta(World& world);

}  // namespace sl
