// Audio sources, one-shots, the global pause and the headless timing of sound.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "../Recorder.h"
#include "platform/media/AudioSource.h"
#include "platform/media/AudioSystem.h"

namespace sl::test {
namespace {

// Plays sounds without any real audio output and checks, frame by frame, when they end, pause,
// loop or fall silent. The fixture holds one AudioSource on an object called Speaker and the
// AudioSystem that belongs to the same world. Tests drive the source, advance time with Frames,
// and read the result from the source itself or from the system's list of active voices. Sound
// runs on unscaled time, and kFrame is 1/64 s, so 64 frames are one second. The last tests leave
// the world aside and load clip tables from JSON.
struct AudioFixture : ::testing::Test {
    World world;
    GameObject& speaker = world.CreateObject("Speaker");
    AudioSource& source = speaker.AddComponent<AudioSource>();
    AudioSystem& audio = GetAudio(world);

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
};

// ---- When a sound ends ----------------------------------------------------------------------

struct ClipEndCase {
    const char* name;
    float clipLength;
    float pitch;
    float timeScale;
    bool oneShot;
    float endsAfter;  // seconds of unscaled time
};

class AudioEnds : public AudioFixture, public ::testing::WithParamInterface<ClipEndCase> {};

// A clip lasts its length divided by the pitch, whatever the time scale: 2.0 s at pitch 2 ends
// after 1.0 s, or 64 frames. Main clips and one-shots follow the same rule, so both run through
// the same checks.
TEST_P(AudioEnds, AtLengthOverPitchOfUnscaledTime) {
    const ClipEndCase& c = GetParam();
    world.SetTimeScale(c.timeScale);
    source.SetPitch(c.pitch);
    auto clip = MakeAudioClip("Clip", c.clipLength);
    if (c.oneShot) {
        source.PlayOneShot(clip);
    } else {
        source.SetClip(clip);
        source.Play();
    }
    const int frames = static_cast<int>(c.endsAfter / kFrame);
    // Stopping one frame short catches a sound that ends early; the next single frame catches one
    // that ends late.
    Frames(frames - 1);
    EXPECT_TRUE(source.IsPlaying()) << "one frame before the end";
    Frames(1);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.OneShotCount(), 0u);
    // The playback time goes back to 0 when the main clip ends. In the one-shot cases it was never
    // started, so it reads 0 as well.
    EXPECT_FLOAT_EQ(source.GetPlaybackTime(), 0.0f);
    EXPECT_TRUE(audio.ActiveVoices().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Audio, AudioEnds,
    ::testing::Values(ClipEndCase{"MainClip", 2.0f, 1.0f, 1.0f, false, 2.0f},
                      ClipEndCase{"OneShot", 2.0f, 1.0f, 1.0f, true, 2.0f},
                      ClipEndCase{"OneShotAtTimeScaleZero", 2.0f, 1.0f, 0.0f, true, 2.0f},
                      ClipEndCase{"MainClipAtTimeScaleZero", 2.0f, 1.0f, 0.0f, false, 2.0f},
                      ClipEndCase{"PitchTwoHalvesPlayTime", 2.0f, 2.0f, 1.0f, false, 1.0f},
                      ClipEndCase{"PitchTwoOneShot", 2.0f, 2.0f, 1.0f, true, 1.0f},
                      ClipEndCase{"PitchHalfDoublesPlayTime", 1.0f, 0.5f, 1.0f, false, 2.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioFixture, LoopingClipWrapsAndKeepsPlaying) {
    source.SetClip(MakeAudioClip("Engine", 1.0f));
    source.loop = true;
    source.Play();
    // The clip lasts 1 s, so after two wraps 0.5 s of the third round has been played.
    Frames(160);  // 2.5 s
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.GetPlaybackTime(), 0.5f);
}

// ---- Pausing --------------------------------------------------------------------------------

TEST_F(AudioFixture, GlobalPauseFreezesTimeButNotIsPlaying) {
    source.SetClip(MakeAudioClip("Music", 1.0f));
    source.Play();
    auto& clickObj = world.CreateObject("Click");
    auto& click = clickObj.AddComponent<AudioSource>();
    // Lets the click play through the global pause, so its 0.5 s run out while the music stands
    // still.
    click.ignoreListenerPause = true;
    click.PlayOneShot(MakeAudioClip("ClickAudio", 0.5f));

    Frames(16);  // 0.25 s
    audio.SetPaused(true);
    Frames(320);  // 5 s paused
    EXPECT_FLOAT_EQ(source.GetPlaybackTime(), 0.25f);
    EXPECT_TRUE(source.IsPlaying()) << "a wait for the end of the sound must keep waiting";
    EXPECT_FALSE(click.IsPlaying()) << "a source that ignores the pause runs on";
    // The click's voice is gone, and the music's voice stays listed but marked as paused.
    ASSERT_EQ(audio.ActiveVoices().size(), 1u);
    EXPECT_TRUE(audio.ActiveVoices()[0].paused);

    audio.SetPaused(false);
    // At the pause 0.25 s of the 1 s clip had been played. The remaining 0.75 s are 48 frames,
    // checked as 47 and then one more.
    Frames(47);
    EXPECT_TRUE(source.IsPlaying());
    Frames(1);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioFixture, PauseResumeAndRestartRules) {
    source.SetClip(MakeAudioClip("Track", 4.0f));
    source.Play();
    Frames(64);
    source.Pause();
    // Pausing the source itself makes IsPlaying false, while under the global pause it stays true.
    // Code that waits for a sound to end sees the two differently.
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.IsPaused());
    Frames(64);
    // The second 64 frames add nothing while the source is paused, so the time is still 1.0.
    EXPECT_FLOAT_EQ(source.GetPlaybackTime(), 1.0f);
    source.UnPause();
    Frames(32);
    EXPECT_FLOAT_EQ(source.GetPlaybackTime(), 1.5f);

    source.Play();  // a playing clip restarts
    EXPECT_FLOAT_EQ(source.GetPlaybackTime(), 0.0f);
    Frames(32);
    source.Pause();
    source.Play();  // so does a paused one
    EXPECT_FLOAT_EQ(source.GetPlaybackTime(), 0.0f);
    EXPECT_TRUE(source.IsPlaying());

    source.Stop();
    source.SetPlaybackTime(3.0f);  // a seek before playing is kept
    // Counts the one SetPlaybackTime call above; the earlier restarts through Play do not add to
    // it.
    const uint32_t seeks = 1;
    source.Play();
    EXPECT_FLOAT_EQ(source.GetPlaybackTime(), 3.0f);
    ASSERT_EQ(audio.ActiveVoices().size(), 1u);
    EXPECT_EQ(audio.ActiveVoices()[0].seeks, seeks);
    // A seek past the end is held to the clip's length of 4.0, and the next frame then ends the
    // clip.
    source.SetPlaybackTime(99.0f);
    EXPECT_FLOAT_EQ(source.GetPlaybackTime(), 4.0f);
    Frames(1);
    EXPECT_FALSE(source.IsPlaying());
}

// ---- One-shots and voices -------------------------------------------------------------------

TEST_F(AudioFixture, OneShotsOverlapAndReportTheirVoices) {
    source.SetVolume(0.5f);
    audio.SetVolume(0.8f);
    source.SetPitch(1.5f);
    source.PlayOneShot(MakeAudioClip("Long", 3.0f), 1.0f);
    source.PlayOneShot(MakeAudioClip("Short", 0.75f), 0.5f);
    source.PlayOneShot(MakeAudioClip("Short", 0.75f), 0.5f);

    auto voices = audio.ActiveVoices();
    ASSERT_EQ(voices.size(), 3u);
    EXPECT_EQ(voices[0].clip->name, "Long");
    // The reported volume is the product of the source, the system and the one-shot: 0.5 * 0.8 *
    // 1.0 = 0.4, and half of that for the short clips.
    EXPECT_FLOAT_EQ(voices[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(voices[1].volume, 0.2f);
    EXPECT_FLOAT_EQ(voices[1].pitch, 1.5f);
    // Two one-shots of clips with the same name and length are still separate voices with their
    // own ids.
    EXPECT_NE(voices[1].id, voices[2].id);
    EXPECT_TRUE(voices[2].oneShot);
    EXPECT_EQ(voices[0].object, speaker.Handle());

    // 32 frames are 0.5 s of real time, which pitch 1.5 turns into 0.75 s of clip time, exactly
    // the length of the short clips.
    Frames(32);  // 0.75 s of clip time: the short ones are over
    // The list is a snapshot, so it has to be fetched again after time has moved on.
    voices = audio.ActiveVoices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].clip->name, "Long");
    EXPECT_FLOAT_EQ(voices[0].time, 0.75f);

    source.mute = true;
    // Read with no frame in between: muting shows in the next list at once, and the voice stays in
    // it.
    EXPECT_FLOAT_EQ(audio.ActiveVoices()[0].volume, 0.0f) << "muted sources keep timing";
    // Stop ends the running one-shots too, not just the main clip.
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(audio.ActiveVoices().empty());
}

TEST_F(AudioFixture, OneShotWithoutClipLogsAndPlaysNothing) {
    source.PlayOneShot(nullptr);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(world.GetLog().Contains("PlayOneShot on Speaker without a clip"));
}

// ---- Showing, hiding, destroying --------------------------------------------------------------

TEST_F(AudioFixture, HidingTheObjectStopsItsSource) {
    source.SetClip(MakeAudioClip("Siren", 5.0f));
    // Off so that showing the speaker again further down does not start the clip by itself.
    source.playOnAwake = false;
    source.Play();
    source.PlayOneShot(MakeAudioClip("Bounce", 1.0f));
    Frames(10);
    speaker.SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.OneShotCount(), 0u);

    source.Play();  // a hidden source plays nothing, and says so once
    source.PlayOneShot(MakeAudioClip("Bounce", 1.0f));
    EXPECT_FALSE(source.IsPlaying());
    // Play and PlayOneShot are both refused, but they share one log line.
    EXPECT_EQ(world.GetLog().Count("AudioSource on Speaker is not active"), 1u);

    speaker.SetActive(true);
    EXPECT_FALSE(source.IsPlaying()) << "no playOnAwake";
    source.Play();
    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying()) << "switching the component off stops it too";
}

TEST_F(AudioFixture, PlayOnAwakePlaysWhenShownAndAtBuild) {
    source.SetClip(MakeAudioClip("Idle", 5.0f));
    // The source was already active when it got its clip, so it takes a hide and a show to trigger
    // playOnAwake.
    EXPECT_FALSE(source.IsPlaying()) << "setting a clip does not play it";
    speaker.SetActive(false);
    speaker.SetActive(true);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.GetPlaybackTime(), 0.0f);

    // Between BeginBuild and EndBuild nothing starts, so a clip given after AddComponent is still
    // in time for playOnAwake. EndBuild then starts it, with no hide and show needed.
    world.BeginBuild();
    auto& built = world.CreateObject("Built");
    auto& s = built.AddComponent<AudioSource>();
    s.SetClip(MakeAudioClip("Idle", 5.0f));
    EXPECT_FALSE(s.IsPlaying());
    world.EndBuild();
    EXPECT_TRUE(s.IsPlaying());
}

TEST_F(AudioFixture, DestroyedSourcesLeaveTheSystem) {
    auto& other = world.CreateObject("Other");
    other.AddComponent<AudioSource>().PlayOneShot(MakeAudioClip("X", 1.0f));
    EXPECT_EQ(audio.SourceCount(), 2u);
    // The voices are gone right after this call, while the source count is checked after one more
    // frame.
    world.Destroy(&other);
    EXPECT_TRUE(audio.ActiveVoices().empty());
    Frames(1);
    EXPECT_EQ(audio.SourceCount(), 1u);
}

// ---- Clip library ---------------------------------------------------------------------------

TEST(AudioClipLibrary, LoadsTableAndSkipsBadEntriesWithOneLineEach) {
    Log log;
    AudioClipLibrary lib;
    // Two of the six entries load. The other four lack a name, have a length of 0, repeat the name
    // Bounce, or are not an object, and get one log line each.
    const auto table = nlohmann::json::parse(R"({"clips": [
        {"name": "BuyClip", "length": 1.25, "file": "sfx/buy.ogg"},
        {"name": "Bounce", "length": 0.5},
        {"length": 2},
        {"name": "Broken", "length": 0},
        {"name": "Bounce", "length": 9},
        "junk"
    ]})");
    EXPECT_EQ(lib.Load(table, log, "cues.json"), 2);
    EXPECT_EQ(lib.Count(), 2u);
    ASSERT_TRUE(lib.Find("BuyClip"));
    EXPECT_FLOAT_EQ(lib.Find("BuyClip")->length, 1.25f);
    EXPECT_EQ(lib.Find("BuyClip")->file, "sfx/buy.ogg");
    EXPECT_FLOAT_EQ(lib.Find("Bounce")->length, 0.5f) << "the first entry wins";
    EXPECT_EQ(lib.Find("Missing"), nullptr);
    EXPECT_EQ(log.Lines().size(), 4u);
    // Entries are numbered from 0, so Broken, the fourth in the list, is entry 3.
    EXPECT_TRUE(log.Contains("cues.json entry 3 (Broken) needs a positive length"));

    // Valid JSON of the wrong shape, a list at the top level, loads nothing and is logged rather
    // than thrown.
    EXPECT_EQ(lib.Load(nlohmann::json::parse(R"([1, 2])"), log), 0);
    EXPECT_TRUE(log.Contains("has no \"clips\" list"));
}

TEST(AudioClipLibrary, LoadFileReportsMissingAndBrokenFiles) {
    Log log;
    AudioClipLibrary lib;
    const auto dir = std::filesystem::temp_directory_path() /
                     ("sl_clips_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    EXPECT_EQ(lib.LoadFile(dir / "none.json", log), 0);
    EXPECT_TRUE(log.Contains("cannot read"));
    // A folder exists but cannot be loaded as a file, so it gets a message of its own, apart from
    // the one for a missing file.
    EXPECT_EQ(lib.LoadFile(dir, log), 0);
    EXPECT_TRUE(log.Contains("it is a folder"));
    // The unnamed stream closes at the end of this statement, so the text is on disk before
    // LoadFile opens it.
    std::ofstream(dir / "bad.json") << "{ not json";
    EXPECT_EQ(lib.LoadFile(dir / "bad.json", log), 0);
    EXPECT_TRUE(log.Contains("is not valid JSON"));
    std::ofstream(dir / "good.json") << R"({"clips": [{"name": "EMP", "length": 3}]})";
    // The same library was used for the failed loads above, so they must leave it able to load a
    // good file.
    EXPECT_EQ(lib.LoadFile(dir / "good.json", log), 1);
    EXPECT_TRUE(lib.Has("EMP"));
    // The checks before this are EXPECTs, which carry on after a failure, so a failed one does not
    // leave the folder behind.
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sl::test
