// The cue player: one source per cue, named play and stop, and the missing-cue line.
#include <gtest/gtest.h>

#include "FrameStep.h"
#include "audio/AudioManager.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/media/AudioSource.h"
#include "platform/media/AudioSystem.h"

namespace sl::test {
namespace {

// Builds a world with one cue player holding four cue records, then plays, stops and pauses them
// and checks the sources, the active voices and the log. The records must be added between
// BeginBuild and EndBuild, because the player's sources exist only once it has been created. Tests
// address a source by its record's index: 0 siren, 1 chime, 2 click, 3 second chime.
struct CueFixture {
    World world;
    GameObject* obj = nullptr;
    AudioManager* cues = nullptr;

    CueFixture() {
        world.BeginBuild();  // the records are in place before creation, as a scene builds them
        obj = &world.CreateObject("AudioManager");
        cues = &obj->AddComponent<AudioManager>();
        cues->sounds.push_back({"Siren", MakeAudioClip("siren", 1.0f), 0.5f, true, false, {}});
        cues->sounds.push_back({"Chime", MakeAudioClip("chime", 0.5f), 0.8f, false, false, {}});
        cues->sounds.push_back(
            {"ClickAudio", MakeAudioClip("click", 0.25f), 0.6f, false, true, {}});
        // Shares its name with record 1, so a lookup by name has two candidates and the test can
        // tell which one was played.
        cues->sounds.push_back(
            {"Chime", MakeAudioClip("second-chime", 0.5f), 0.1f, false, false, {}});
        world.EndBuild();
    }
    AudioSource& Source(size_t i) { return *cues->sounds[i].source; }
    // The frame count is cut down to a whole number: 0.1 s gives 6 steps, not 6.4.
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 64.0f); ++i) world.Step(kFrame);
    }
    size_t Voices() { return GetAudio(world).ActiveVoices().size(); }
};

TEST(AudioManager, EachCuePlaysOnItsOwnSourceWithItsVolumeAndLoop) {
    CueFixture f;
    ASSERT_EQ(f.obj->GetComponents<AudioSource>().size(), 4u);
    EXPECT_EQ(f.Voices(), 0u) << "nothing plays by itself";

    f.cues->Play("Siren");
    f.cues->Play("Chime");
    EXPECT_TRUE(f.Source(0).IsPlaying());
    EXPECT_TRUE(f.Source(1).IsPlaying());
    EXPECT_FALSE(f.Source(3).IsPlaying()) << "the first cue of a name plays";
    EXPECT_EQ(f.Source(0).GetClip()->name, "siren");
    EXPECT_FLOAT_EQ(f.Source(0).GetVolume(), 0.5f);
    EXPECT_FLOAT_EQ(f.Source(1).GetVolume(), 0.8f);
    EXPECT_TRUE(f.Source(0).loop);
    EXPECT_FALSE(f.Source(1).loop);
    EXPECT_EQ(f.Voices(), 2u);

    // 160 steps are well past the chime's 0.5 s and take the 1 s siren through more than two
    // rounds.
    f.Seconds(2.5f);
    EXPECT_TRUE(f.Source(0).IsPlaying()) << "a looping cue goes on until stopped";
    EXPECT_FALSE(f.Source(1).IsPlaying());
    f.cues->Stop("Siren");
    EXPECT_FALSE(f.Source(0).IsPlaying());
    EXPECT_TRUE(f.world.GetLog().Lines().empty());
}

TEST(AudioManager, AMissingCueLogsOnEveryCallAndPlaysNothing) {
    CueFixture f;
    f.cues->Play("Nope");
    f.cues->Play("Nope");
    f.cues->Stop("Nope");
    // Stop reports an unknown name as well, so two plays and one stop give three lines.
    EXPECT_EQ(f.world.GetLog().Count("Sound: Nope not found"), 3u);
    EXPECT_EQ(f.world.GetLog().Lines().size(), 3u);
    EXPECT_EQ(f.Voices(), 0u);
}

TEST(AudioManager, ShowingTheCuePlayerAgainSetsNoCueOff) {
    CueFixture f;
    f.obj->SetActive(false);
    f.obj->SetActive(true);
    f.Seconds(0.1f);
    EXPECT_EQ(f.Voices(), 0u);
}

TEST(AudioManager, ClicksSoundOverThePausedGameOtherCuesWait) {
    CueFixture f;
    GetAudio(f.world).SetPaused(true);
    f.cues->PlayClick();
    f.cues->Play("Chime");
    // One second is four times the click's 0.25 s and twice the chime's 0.5 s, so a chime that
    // ignored the pause would have ended too.
    f.Seconds(1.0f);
    EXPECT_FALSE(f.Source(2).IsPlaying()) << "the click ran to its end";
    EXPECT_TRUE(f.Source(1).IsPlaying());
    EXPECT_FLOAT_EQ(f.Source(1).GetPlaybackTime(), 0.0f) << "the chime waits for the pause to end";
}

}  // namespace
}  // namespace sl::test
