/*
 * Turns the three track lists into shuffled passes and times each track by frame steps. LoopMusic
 * shuffles, starts Run as a separate sequence and waits on it through pass_, so stopping the music
 * means stopping both. The lists are read again at every shuffle: a change to them shows in the
 * next pass, while the running pass keeps its own copy.
 */
#include "audio/MusicQueue.h"

#include <utility>

#include "platform/Component.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "platform/media/AudioSystem.h"

namespace sl {

namespace {
// The sequencer's own slack for accumulated frame times that are not binary fractions.
constexpr double kClockSlack = 1e-7;
}  // namespace

double AudioClockDelta(World& world) {
    return GetAudio(world).IsPaused() ? 0.0
                                      : static_cast<double>(world.GetTime().unscaledDeltaTime);
}

MusicQueue::MusicQueue(std::vector<AudioClipRef> c, std::vector<std::string> s,
                       std::vector<std::string> n)
    : clips(std::move(c)), sprites(std::move(s)), names(std::move(n)) {}

std::vector<MusicTrack> MusicQueue::RandomizeList(Random& random,
                                                  const std::vector<AudioClipRef>& clips,
                                                  const std::vector<std::string>& sprites,
                                                  const std::vector<std::string>& names) {
    std::vector<MusicTrack> tracks;
    tracks.reserve(clips.size());
    for (size_t i = 0; i < clips.size(); ++i) {
        // Skipping here keeps the pairing by original index: clips A, null, C give A with entry 0
        // and C with entry 2.
        if (!clips[i]) continue;
        tracks.push_back({clips[i], i < sprites.size() ? sprites[i] : std::string(),
                          i < names.size() ? names[i] : std::string()});
    }
    // Fisher-Yates from the back: j is drawn from the entries not yet placed, this one included.
    size_t n = tracks.size();
    // Three tracks take two draws: one from 0..2 for slot 2, one from 0..1 for slot 1.
    while (n > 1) {
        const size_t j = static_cast<size_t>(random.Range(0, static_cast<int>(n)));
        --n;
        std::swap(tracks[j], tracks[n]);
    }
    return tracks;
}

Sequence MusicQueue::LoopMusic(Component& player, float delay, MusicPlayFunction playFunction,
                               AudioClipRef previous) {
    for (;;) {
        std::vector<MusicTrack> tracks = RandomizeList(player.GetRandom(), clips, sprites, names);
        if (tracks.empty()) co_return;
        if (tracks.size() > 1 && previous && tracks.front().clip == previous) {
            const int other = player.GetRandom().Range(1, static_cast<int>(tracks.size()));
            std::swap(tracks.front(), tracks[static_cast<size_t>(other)]);
        }
        // Taken after the swap, which can change the last entry, and before the move below empties
        // tracks. With A heard last and a shuffle of A, B, the swap gives B, A, so previous
        // becomes A.
        previous = tracks.back().clip;
        pass_ = player.StartSequence(Run(player, std::move(tracks), delay, playFunction));
        co_await pass_;
    }
}

Sequence MusicQueue::Run(Component& player, std::vector<MusicTrack> tracks, float delay,
                         MusicPlayFunction playFunction) {
    World& world = player.GetWorld();
    for (const MusicTrack& track : tracks) {
        if (playFunction) playFunction(track.clip, track.sprite, track.name);
        const double wait = static_cast<double>(track.clip ? track.clip->length : 0.0f) + delay;
        double waited = 0.0;
        // At least one frame a track, so a pass of silent clips cannot spin within a frame.
        do {
            co_await NextFrame{};
            // Under the global pause this adds 0, so the wait stands still while frames go by.
            waited += AudioClockDelta(world);
        } while (waited + kClockSlack < wait);
    }
}

}  // namespace sl
