// The shuffler: pairing, uniformity, and passes that always end.
#include <gtest/gtest.h>

#include <map>

#include "audio/MusicQueue.h"
#include "platform/Random.h"
#include "platform/World.h"

namespace sl::test {
namespace {

std::vector<AudioClipRef> Clips(int n) {
    std::vector<AudioClipRef> out;
    for (int i = 0; i < n; ++i) out.push_back(MakeAudioClip("T" + std::to_string(i), 1.0f));
    return out;
}

TEST(MusicQueue, RandomizeListKeepsEachTracksCoverAndNameWithIt) {
    Random random(9);
    std::vector<AudioClipRef> clips = Clips(5);
    clips[3] = nullptr;  // a hole in the list is no track
    const std::vector<std::string> sprites{"C0", "C1", "C2"};
    const std::vector<std::string> names{"N0", "N1", "N2", "N3", "N4", "N5"};
    const auto tracks = MusicQueue::RandomizeList(random, clips, sprites, names);
    ASSERT_EQ(tracks.size(), 4u);
    std::map<std::string, std::pair<std::string, std::string>> byClip;
    for (const MusicTrack& t : tracks) byClip[t.clip->name] = {t.sprite, t.name};
    const std::map<std::string, std::pair<std::string, std::string>> expected{
        {"T0", {"C0", "N0"}}, {"T1", {"C1", "N1"}}, {"T2", {"C2", "N2"}}, {"T4", {"", "N4"}}};
    EXPECT_EQ(byClip, expected);
    EXPECT_TRUE(MusicQueue::RandomizeList(random, {}, sprites, names).empty());
}

TEST(MusicQueue, RandomizeListDrawsEveryOrderEquallyOften) {
    // 3 tracks: 6 orders, 6000 shuffles, so about 1000 each (sd 29). A cyclic shuffle misses
    // orders; the naive swap-with-any-index shuffle gives 889 and 1111.
    Random random(2024);
    const auto clips = Clips(3);
    std::map<std::string, int> counts;
    for (int i = 0; i < 6000; ++i) {
        std::string order;
        for (const MusicTrack& t : MusicQueue::RandomizeList(random, clips, {}, {}))
            order += t.clip->name;
        ++counts[order];
    }
    ASSERT_EQ(counts.size(), 6u);
    for (const auto& [order, n] : counts) {
        EXPECT_GT(n, 920) << order;
        EXPECT_LT(n, 1080) << order;
    }
}

// A component to own the loop and record what it plays.
class Owner : public Component {
public:
    std::vector<std::string> played;
    std::vector<uint64_t> frames;
    MusicPlayFunction Recorder() {
        return [this](const AudioClipRef& clip, const std::string&, const std::string&) {
            played.push_back(clip ? clip->name : "-");
            frames.push_back(GetTime().frameCount);
        };
    }
};

TEST(MusicQueue, LoopNeverOpensAPassWithTheTrackJustHeard) {
    World world(5);
    Owner& owner = world.CreateObject("Owner").AddComponent<Owner>();
    MusicQueue queue(Clips(3), {}, {});
    const AudioClipRef first = queue.clips[1];
    owner.StartSequence(queue.LoopMusic(owner, 0.0f, owner.Recorder(), first));
    for (int i = 0; i < 64 * 60; ++i) world.Step(1.0f / 64.0f);  // 20 passes of 3 s
    ASSERT_GE(owner.played.size(), 60u);
    EXPECT_NE(owner.played[0], "T1");
    for (size_t i = 1; i < owner.played.size(); ++i)
        EXPECT_NE(owner.played[i], owner.played[i - 1]) << i;
}

TEST(MusicQueue, PassesOfSilentOrNoTracksEndWithoutSpinning) {
    World world(5);
    Owner& owner = world.CreateObject("Owner").AddComponent<Owner>();
    MusicQueue none;
    EXPECT_FALSE(owner.StartSequence(none.LoopMusic(owner, 0.0f, owner.Recorder())).IsRunning());

    // Clips of no length with no pause: one track a frame, never a hang inside a frame.
    MusicQueue silent({MakeAudioClip("A", 0.0f), MakeAudioClip("B", 0.0f)}, {}, {});
    owner.StartSequence(silent.LoopMusic(owner, 0.0f, owner.Recorder()));
    for (int i = 0; i < 10; ++i) world.Step(1.0f / 64.0f);
    EXPECT_EQ(owner.played.size(), 11u) << "the first at the start, then one each frame";
    for (size_t i = 1; i < owner.frames.size(); ++i)
        EXPECT_EQ(owner.frames[i], owner.frames[i - 1] + 1);
}

}  // namespace
}  // namespace sl::test
