// The music player: first launch, the shuffled passes and their pauses, the buttons, mute, the
// global pause and the panel.
#include <gtest/gtest.h>

#include <set>

#include "MusicFixture.h"

namespace sl::test {
namespace {

using keys::FirstMusic;
using keys::MuteMusic;

// Drives the music player frame by frame through the fixture and checks which tracks start, in
// what order and exactly when. Build only wires the objects and the first frame starts the music,
// so preferences that affect the launch are set before Build. Frames and Seconds record new starts
// as they step; after a button is pressed between frames, Observe must be called for a start to be
// recorded before the next step. Track lengths and pauses are whole numbers of frames, which is
// why start times can be compared exactly.
std::set<std::string> AllTracks() {
    return {"T0", "T1", "T2", "T3"};
}

// ---- Launches -------------------------------------------------------------------------------

TEST(MusicPlayer, FirstLaunchPlaysTrackZeroWithoutTheBarThenTheShuffle) {
    MusicFixture f;
    f.Build();
    f.Frames(1);
    EXPECT_EQ(f.Playing(), "T0");
    EXPECT_EQ(f.world.Prefs().GetInt(FirstMusic), 1);
    EXPECT_FALSE(f.bar->IsActiveSelf()) << "no bar on the very first track";
    EXPECT_EQ(f.player->trackNameText->GetText(), "Track 0");
    EXPECT_EQ(f.player->musicImage->sprite, "Cover0");
    EXPECT_EQ(f.player->musicBarImage->sprite, "Cover0");
    EXPECT_EQ(f.player->currentTrackIndex, 0);

    // Track 0 ends after 2 s; the shuffle begins after the pause.
    f.Seconds(2.0 + MusicFixture::kDelay);
    // The run is exactly 2.5 s, or 160 frames, so the second track has to start on the last of
    // them.
    ASSERT_EQ(f.started.size(), 2u);
    EXPECT_DOUBLE_EQ(f.started[1].at - f.started[0].at, 2.0 + MusicFixture::kDelay);
    EXPECT_NE(f.started[1].clip, "T0") << "the track just heard does not open the shuffle";
    EXPECT_TRUE(f.bar->IsActiveSelf());
    EXPECT_EQ(f.player->trackNameText->GetText(), "Track " + f.started[1].clip.substr(1));
}

// With the first launch already marked as done, the opening track comes from the shuffle and
// depends on the world's seed.
TEST(MusicPlayer, LaterLaunchesStartWithAShuffledTrackAndTheBar) {
    std::set<std::string> openers;
    for (uint64_t seed = 1; seed <= 16; ++seed) {
        MusicFixture f(seed);
        f.world.Prefs().SetInt(FirstMusic, 1);
        f.Build();
        f.Frames(1);
        ASSERT_EQ(f.started.size(), 1u);
        EXPECT_TRUE(f.bar->IsActiveSelf());
        openers.insert(f.started[0].clip);
    }
    EXPECT_EQ(openers, AllTracks()) << "over 16 seeds every track opens some launch";
}

// ---- Passes ---------------------------------------------------------------------------------

TEST(MusicPlayer, EachPassPlaysEveryTrackOnceWithThePauseAfterEach) {
    for (uint64_t seed : {3u, 7u, 11u}) {
        MusicFixture f(seed);
        f.world.Prefs().SetInt(FirstMusic, 1);
        f.Build();
        // Three passes: 7 s of music and four pauses each.
        f.Seconds(3 * (7.0 + 4 * MusicFixture::kDelay));
        // Stops the test here if too few tracks were heard, since the loops below index the first
        // twelve starts.
        ASSERT_GE(f.started.size(), 12u) << "seed " << seed;
        for (int pass = 0; pass < 3; ++pass) {
            std::set<std::string> heard;
            for (int i = 0; i < 4; ++i) heard.insert(f.started[pass * 4 + i].clip);
            EXPECT_EQ(heard, AllTracks()) << "seed " << seed << " pass " << pass;
        }
        // Runs across the pass borders as well, at 4 and 8, so the last track of one pass may not
        // open the next.
        for (size_t i = 1; i < 12; ++i) {
            EXPECT_DOUBLE_EQ(f.started[i].at - f.started[i - 1].at,
                             MusicFixture::LengthOf(f.started[i - 1].clip) + MusicFixture::kDelay)
                << "seed " << seed << " track " << i;
            EXPECT_NE(f.started[i].clip, f.started[i - 1].clip)
                << "seed " << seed << " track " << i;
        }
    }
}

// ---- Pause and play -------------------------------------------------------------------------

TEST(MusicPlayer, PauseFreezesTheTrackAndPlayResumesItThenTheLoop) {
    MusicFixture f;
    f.world.Prefs().SetInt(FirstMusic, 1);
    f.Build();
    f.Frames(1);
    const std::string track = f.started[0].clip;
    f.Seconds(0.5);
    f.player->PauseButton();
    // Taken from the source rather than assumed, because the remaining time is worked out from it
    // after the resume.
    const float at = f.source->GetPlaybackTime();
    EXPECT_TRUE(f.player->isPaused);
    EXPECT_TRUE(f.Shown(f.player->playButton));
    EXPECT_FALSE(f.Shown(f.player->pauseButton));

    // A whole pass with its pauses takes 9 s, so 30 s would show any loop still running behind the
    // pause.
    f.Seconds(30.0);
    EXPECT_EQ(f.started.size(), 1u) << "no pass goes on while paused";
    EXPECT_FALSE(f.source->IsPlaying());
    EXPECT_FLOAT_EQ(f.source->GetPlaybackTime(), at);

    // Skipping while paused does nothing.
    f.player->NextButton();
    f.player->PreviousButton();
    // The buttons act between frames, so a track started by mistake has to be looked for by hand.
    f.Observe();
    EXPECT_EQ(f.started.size(), 1u);

    f.player->PlayButton();
    EXPECT_FALSE(f.player->isPaused);
    EXPECT_TRUE(f.Shown(f.player->pauseButton));
    EXPECT_FALSE(f.Shown(f.player->playButton));
    EXPECT_EQ(f.Playing(), track);
    EXPECT_FLOAT_EQ(f.source->GetPlaybackTime(), at) << "resumes where it stopped";
    const double resumed = f.world.GetTime().unscaledTime;
    // What is left is the rest of the track and the pause after it. For a 2 s track stopped at 0.5
    // s that is 2.0 - 0.5 + 0.5 = 2.0 s, or 128 frames.
    f.Seconds(MusicFixture::LengthOf(track) - at + MusicFixture::kDelay);
    // The count of two also shows that resuming did not count as a fresh start of the same track.
    ASSERT_EQ(f.started.size(), 2u) << "the loop goes on after the resumed track";
    EXPECT_DOUBLE_EQ(f.started[1].at - resumed,
                     MusicFixture::LengthOf(track) - at + MusicFixture::kDelay);
    // Even if every start were the longest 3 s apart, 2.5 s of track and 0.5 s of pause, 20 s
    // would add six more to the two so far.
    f.Seconds(20.0);
    EXPECT_GT(f.started.size(), 5u) << "and keeps going";
}

TEST(MusicPlayer, PauseBetweenTracksHoldsTheNextOneUntilPlay) {
    MusicFixture f;
    f.world.Prefs().SetInt(FirstMusic, 1);
    f.Build();
    f.Frames(1);
    // The pause between tracks lasts 0.5 s, so 0.25 s after the end lies in the middle of it.
    f.Seconds(MusicFixture::LengthOf(f.started[0].clip) + 0.25);  // in the pause after it
    ASSERT_FALSE(f.source->IsPlaying());
    f.player->PauseButton();
    f.Seconds(5.0);
    EXPECT_EQ(f.started.size(), 1u);
    f.player->PlayButton();
    // No frame passes between the button and this look, so the track must start inside PlayButton
    // itself and not wait out the rest of the pause.
    f.Observe();
    EXPECT_EQ(f.started.size(), 2u) << "play starts the next pass at once";
}

TEST(MusicPlayer, TheGlobalAudioPauseHoldsTheTrackAndItsTimer) {
    MusicFixture f;
    f.world.Prefs().SetInt(FirstMusic, 1);
    f.Build();
    f.Frames(1);
    f.Seconds(0.25);
    GetAudio(f.world).SetPaused(true);
    f.world.SetTimeScale(0.0f);  // as a popup does
    const float at = f.source->GetPlaybackTime();
    f.Seconds(20.0);
    EXPECT_EQ(f.started.size(), 1u);
    EXPECT_FLOAT_EQ(f.source->GetPlaybackTime(), at);
    EXPECT_TRUE(f.source->IsPlaying()) << "frozen, not stopped";
    GetAudio(f.world).SetPaused(false);
    f.world.SetTimeScale(1.0f);
    // The track's timer must have stood still with the audio. Had it run on unscaled time, the
    // next track would have started during the 20 s.
    f.Seconds(MusicFixture::LengthOf(f.started[0].clip) - at + MusicFixture::kDelay);
    ASSERT_EQ(f.started.size(), 2u);
    // Start times are unscaled, so the hold shows up in full: a 1 s track gives 1.0 + 0.5 + 20 =
    // 21.5 s between starts.
    EXPECT_DOUBLE_EQ(f.started[1].at - f.started[0].at,
                     MusicFixture::LengthOf(f.started[0].clip) + MusicFixture::kDelay + 20.0);
}

// ---- Skipping -------------------------------------------------------------------------------

struct SkipCase {
    const char* name;
    int from;
    int step;  // +1 Next, -1 Previous
    int to;
};

class MusicPlayerSkip : public ::testing::TestWithParam<SkipCase> {};

TEST_P(MusicPlayerSkip, PlaysTheChosenTrackToItsEndThenTheShuffle) {
    const SkipCase& c = GetParam();
    MusicFixture f;
    f.world.Prefs().SetInt(FirstMusic, 1);
    f.Build();
    f.Frames(1);
    // The shuffle picks the opening track, so the index is set by hand to give each case a known
    // place to step from. The track being heard does not change.
    f.player->currentTrackIndex = c.from;
    // The opening track has shown the bar. Hiding it here lets the later check prove that the skip
    // did not show it again.
    f.bar->SetActive(false);
    c.step > 0 ? f.player->NextButton() : f.player->PreviousButton();
    f.Observe();
    const std::string chosen = "T" + std::to_string(c.to);
    ASSERT_EQ(f.started.size(), 2u);
    EXPECT_EQ(f.started[1].clip, chosen);
    EXPECT_EQ(f.player->currentTrackIndex, c.to);
    EXPECT_FALSE(f.bar->IsActiveSelf()) << "a skip shows no bar";
    EXPECT_FALSE(f.player->isButtonPress);

    f.Seconds(MusicFixture::LengthOf(chosen) + MusicFixture::kDelay);
    // The interrupted track's timer must not survive the skip, or it would start another track
    // before the chosen one had ended.
    ASSERT_EQ(f.started.size(), 3u) << "the chosen track is not cut short";
    EXPECT_DOUBLE_EQ(f.started[2].at - f.started[1].at,
                     MusicFixture::LengthOf(chosen) + MusicFixture::kDelay);
    EXPECT_NE(f.started[2].clip, chosen);
    EXPECT_TRUE(f.bar->IsActiveSelf());
}

// The index wraps at both ends of the four tracks: Next from 3 gives 0, and Previous from 0 gives
// 3.
INSTANTIATE_TEST_SUITE_P(, MusicPlayerSkip,
                         ::testing::Values(SkipCase{"Next", 0, +1, 1},
                                           SkipCase{"NextWraps", 3, +1, 0},
                                           SkipCase{"Previous", 2, -1, 1},
                                           SkipCase{"PreviousWraps", 0, -1, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Mute -----------------------------------------------------------------------------------

struct MuteStartCase {
    const char* name;
    bool stored;
    int value;
    bool muted;
};

class MusicPlayerMuteAtStart : public ::testing::TestWithParam<MuteStartCase> {};

// Any stored number other than 0 mutes the player, and an absent key counts as 0.
TEST_P(MusicPlayerMuteAtStart, ShowsTheStoredStateAtOnce) {
    const MuteStartCase& c = GetParam();
    MusicFixture f;
    if (c.stored) f.world.Prefs().SetInt(MuteMusic, c.value);
    f.Build();
    f.Frames(1);
    EXPECT_EQ(f.player->isMuted, c.muted);
    EXPECT_EQ(f.source->mute, c.muted);
    EXPECT_EQ(f.Shown(f.player->muteIcon), c.muted);
    EXPECT_EQ(f.Shown(f.player->MuteButton), c.muted);
    EXPECT_TRUE(f.world.Prefs().HasKey(MuteMusic));
    // Start writes the key only when it is absent. A stored 2 mutes but is not rewritten as 1.
    EXPECT_EQ(f.world.Prefs().GetInt(MuteMusic), c.stored ? c.value : 0);
}

INSTANTIATE_TEST_SUITE_P(, MusicPlayerMuteAtStart,
                         ::testing::Values(MuteStartCase{"Absent", false, 0, false},
                                           MuteStartCase{"Zero", true, 0, false},
                                           MuteStartCase{"One", true, 1, true},
                                           MuteStartCase{"AnyOtherNumber", true, 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MusicPlayer, MuteIsStoredShownAndSilentWhilePlayingOn) {
    MusicFixture f;
    f.Build();
    f.Frames(1);
    // Reads what is actually heard from the player's object. The -1 for no voice fails both the
    // check for sound and the check for zero, so a stopped track cannot pass for a muted one.
    auto voiceVolume = [&] {
        for (const AudioVoice& v : GetAudio(f.world).ActiveVoices())
            if (v.object == f.obj->Handle()) return v.volume;
        return -1.0f;
    };
    ASSERT_GT(voiceVolume(), 0.0f);
    f.player->MutePlayer();
    EXPECT_EQ(f.world.Prefs().GetInt(MuteMusic), 1);
    EXPECT_TRUE(f.Shown(f.player->muteIcon));
    EXPECT_TRUE(f.Shown(f.player->MuteButton));
    EXPECT_FLOAT_EQ(voiceVolume(), 0.0f);
    f.Seconds(3.0);
    // Track 0 and its pause end at 2.5 s, and even the shortest track would delay a third start
    // until 4 s, so 3 s holds exactly two.
    EXPECT_EQ(f.started.size(), 2u) << "muted music still moves on";

    f.player->UnMutePlayer();
    EXPECT_EQ(f.world.Prefs().GetInt(MuteMusic), 0);
    EXPECT_FALSE(f.Shown(f.player->muteIcon));
    EXPECT_FALSE(f.Shown(f.player->MuteButton));
    EXPECT_GT(voiceVolume(), 0.0f);
}

// ---- Lists that do not line up --------------------------------------------------------------

struct ListCase {
    const char* name;
    int tracks, sprites, names;
    bool firstLaunch;
    // A track without a cover or a name is left out, so 4 clips, 4 covers and 2 names leave 2
    // tracks to play.
    int playable;  // tracks that have a cover and a name: the shortest list
    size_t plays;  // tracks started in 8 s
};

class MusicPlayerLists : public ::testing::TestWithParam<ListCase> {};

// Presses every transport button even when there is nothing to play, where wrapping an index over
// zero tracks could fail.
TEST_P(MusicPlayerLists, PairUpToTheShortestAndNeverFail) {
    const ListCase& c = GetParam();
    MusicFixture f;
    if (!c.firstLaunch) f.world.Prefs().SetInt(FirstMusic, 1);
    f.Build(c.tracks, c.sprites, c.names);
    f.Frames(1);
    // With a single playable track, Next wraps to that same track and starts it again, which
    // counts as a new start.
    f.player->NextButton();
    f.Observe();
    f.player->PreviousButton();
    f.Observe();
    f.player->PauseButton();
    f.player->PlayButton();
    f.Seconds(8.0);
    // For a single 2 s track, the opening, Next and Previous give three starts. The loop then adds
    // one every 2.5 s, at 2.5, 5.0 and 7.5 s, which makes six.
    EXPECT_EQ(f.started.size(), c.plays);
    for (const Started& s : f.started)
        EXPECT_LT(std::stoi(s.clip.substr(1)), c.playable) << s.clip << " has no cover or name";
    EXPECT_EQ(f.player->TrackCount(), c.playable);
    const bool unequal = c.tracks != c.sprites || c.tracks != c.names;
    EXPECT_EQ(f.world.GetLog().Count("MusicPlayer: "), unequal ? 1u : 0u)
        << "one line for the lists";
    // The first launch is marked as done even when no track could be played.
    EXPECT_EQ(f.world.Prefs().GetInt(FirstMusic), 1);
    // The player's loop may run only while it has tracks. With none it has to end, not go round
    // without ever waiting.
    EXPECT_EQ(f.world.GetSequencer().RunningCount() > 0, c.playable > 0) << "nothing left spinning";
}

// Next and Previous each start a track, then the one paused and resumed plays to its end and
// the shuffle goes on: two tracks of 2 s and 1.5 s give six starts in 8 s, a single 2 s track
// six as well. Without names nothing plays.
INSTANTIATE_TEST_SUITE_P(, MusicPlayerLists,
                         ::testing::Values(ListCase{"NoTracksFirstLaunch", 0, 0, 0, true, 0, 0},
                                           ListCase{"NoTracksLater", 0, 0, 0, false, 0, 0},
                                           ListCase{"NoNamesFirstLaunch", 2, 2, 0, true, 0, 0},
                                           ListCase{"FewerCoversThanClips", 3, 1, 3, false, 1, 6},
                                           ListCase{"FewerNamesThanClips", 4, 4, 2, false, 2, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The panel ------------------------------------------------------------------------------

TEST(MusicPlayer, PanelOpensOverTheBarAndClosesBackwards) {
    MusicFixture f;
    f.world.Prefs().SetInt(FirstMusic, 1);
    f.Build();
    f.Frames(1);
    ASSERT_TRUE(f.bar->IsActiveSelf());
    f.player->ShowMusicPlayer();
    EXPECT_FALSE(f.bar->IsActiveSelf());
    EXPECT_TRUE(f.panel->IsActiveSelf());
    // Lets the 0.25 s opening finish, so that closing starts from a fully open panel.
    f.Seconds(1.0);

    f.world.SetTimeScale(0.0f);  // closing works over a paused game
    // The panel closes by playing its opening clip at a negative speed. It still moves at time
    // scale 0 because the fixture sets the animation to unscaled time.
    f.player->HideMusicPlayer();
    Animation& anim = *f.player->panelAnimation;
    EXPECT_TRUE(anim.IsPlaying("Open"));
    EXPECT_LT(anim.GetState("Open")->speed, 0.0f);
    f.Frames(8);  // 0.125 s: half way
    EXPECT_TRUE(f.panel->IsActiveSelf());
    // Seventeen frames in all, one more than the 16 that make up 0.25 s, so the clip has reached
    // its start and the panel is hidden.
    f.Frames(9);
    EXPECT_FALSE(f.panel->IsActiveSelf());

    f.player->ShowMusicPlayer();
    EXPECT_TRUE(anim.IsPlaying("Open"));
    // Closing left the clip's speed negative, so opening has to set it positive again or the panel
    // would play backwards.
    EXPECT_GT(anim.GetState("Open")->speed, 0.0f) << "it opens forwards again";
}

}  // namespace
}  // namespace sl::test
