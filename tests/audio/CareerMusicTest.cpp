// The career screens' music object and its settings pieces.
#include <gtest/gtest.h>

#include "FrameStep.h"
#include "audio/ChangeVolume.h"
#include "audio/ClickMute.h"
#include "audio/MusicManager.h"
#include "audio/MuteCheck.h"
#include "audio/SliderValue.h"
#include "content/AudioObjects.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "profile/ProfileKeys.h"

namespace sl::test {
namespace {

// Builds the career music object in a bare world and checks how its mute flag and volume move
// between the stored preferences, the values shared through the world and the audio source.
// Creation reads the preferences, so Build is separate from construction and a test stores its
// values before calling it. The settings pieces are then tested against the same keys: a toggle
// flips the shared flag, a scene component switches the music, and others read the stored values
// when they are created or shown.
struct CareerFixture {
    World world;
    MusicManager* manager = nullptr;
    AudioSource* source = nullptr;

    void Build() {
        world.BeginBuild();
        GameObject& o = world.CreateObject(MusicManager::kObjectName);
        source = &o.AddComponent<AudioSource>();
        source->SetClip(MakeAudioClip("Theme", 8.0f));
        source->loop = true;
        manager = &o.AddComponent<MusicManager>();
        world.EndBuild();
    }
    Preferences& Prefs() { return world.Prefs(); }
    MusicManager::Shared& Shared() { return MusicManager::Values(world); }
};

// ---- MusicManager ---------------------------------------------------------------------------

struct CreationCase {
    const char* name;
    int mute;   // -1: absent
    float vol;  // < 0: absent
    bool muted;
    float volume;
};

class MusicManagerCreation : public ::testing::TestWithParam<CreationCase> {};

// Each case stores its values before Build, because creation is the moment they are read. An
// absent mute counts as unmuted and an absent volume as 0.35.
TEST_P(MusicManagerCreation, ReadsOrWritesMuteAndVol) {
    const CreationCase& c = GetParam();
    CareerFixture f;
    if (c.mute >= 0) f.Prefs().SetInt(keys::Mute, c.mute);
    if (c.vol >= 0) f.Prefs().SetFloat(keys::Vol, c.vol);
    f.Build();
    EXPECT_EQ(f.Shared().isMute, c.muted);
    EXPECT_EQ(f.source->mute, c.muted);
    EXPECT_FLOAT_EQ(f.source->GetVolume(), c.volume);
    EXPECT_FLOAT_EQ(f.Shared().Vol, c.volume);
    // The fallback of -1 tells an absent key from a stored 0. An absent mute must have been
    // written as 0, while a stored 2 stays 2 although it counts as unmuted.
    EXPECT_EQ(f.Prefs().GetInt(keys::Mute, -1), c.mute >= 0 ? c.mute : 0);
    EXPECT_FLOAT_EQ(f.Prefs().GetFloat(keys::Vol, -1.0f), c.volume);
    EXPECT_TRUE(f.source->IsPlaying());
    EXPECT_TRUE(f.manager->GetGameObject().KeepsAcrossLoads());
}

// A stored volume of 0 is a real value and must not be replaced by the default of 0.35, which the
// Unmuted case checks.
INSTANTIATE_TEST_SUITE_P(, MusicManagerCreation,
                         ::testing::Values(CreationCase{"NothingStored", -1, -1.0f, false, 0.35f},
                                           CreationCase{"Muted", 1, 0.8f, true, 0.8f},
                                           CreationCase{"Unmuted", 0, 0.0f, false, 0.0f},
                                           CreationCase{"OtherValueIsUnmuted", 2, -1.0f, false,
                                                        0.35f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MusicManager, AppliesAndStoresTheSharedMuteWithinAFrame) {
    CareerFixture f;
    f.Build();
    f.world.Step(kFrame);
    // Writing the shared flag has no effect by itself. The manager's next frame copies it to the
    // source and the preferences, so a step has to come before the checks.
    f.Shared().isMute = true;
    f.world.Step(kFrame);
    EXPECT_TRUE(f.source->mute);
    EXPECT_EQ(f.Prefs().GetInt(keys::Mute), 1);
    f.Shared().isMute = false;
    f.world.Step(kFrame);
    EXPECT_FALSE(f.source->mute);
    EXPECT_EQ(f.Prefs().GetInt(keys::Mute), 0);
}

TEST(MusicManager, VolumeAndSwitchOperations) {
    CareerFixture f;
    f.Build();
    f.manager->SetVol(0.6f);
    EXPECT_FLOAT_EQ(f.source->GetVolume(), 0.6f);
    EXPECT_FLOAT_EQ(f.Shared().Vol, 0.6f);
    EXPECT_FLOAT_EQ(f.Prefs().GetFloat(keys::Vol), 0.6f);
    // The volume is limited to 1 before it is stored, so a request for 3 leaves 1 in the
    // preferences.
    f.manager->SetVol(3.0f);
    EXPECT_FLOAT_EQ(f.Prefs().GetFloat(keys::Vol), 1.0f) << "the stored volume is the one applied";

    // MuteMe silences the source but leaves the preference alone, which is where UnMuteMe gets the
    // level to restore, here 1.
    f.manager->MuteMe();
    EXPECT_FLOAT_EQ(f.source->GetVolume(), 0.0f);
    EXPECT_FLOAT_EQ(f.Prefs().GetFloat(keys::Vol), 1.0f) << "muting keeps the stored volume";
    f.manager->UnMuteMe();
    EXPECT_FLOAT_EQ(f.source->GetVolume(), 1.0f);
    // With the key gone, UnMuteMe has nothing to restore and falls back to the default of 0.35.
    f.Prefs().DeleteKey(keys::Vol);
    f.manager->UnMuteMe();
    EXPECT_FLOAT_EQ(f.source->GetVolume(), 0.35f);

    // LowVolume and HighVolume switch the source off and on rather than changing its level.
    f.manager->LowVolume();
    EXPECT_FALSE(f.source->IsPlaying());
    EXPECT_FALSE(f.source->IsEnabled());
    f.manager->HighVolume();
    EXPECT_TRUE(f.source->IsPlaying());
    f.source->Stop();  // enabled but silent: switching on plays it too
    f.manager->HighVolume();
    EXPECT_TRUE(f.source->IsPlaying());
}

TEST(MusicManager, OneObjectSurvivesSceneLoadsAndKeepsPlaying) {
    World world;
    // Both scenes ask for the music object, so each later load could add a second one. The object
    // from the first load has to win.
    auto scene = [](World& w) { content::AddCareerMusic(w); };
    world.Scenes().Register("Garage", scene);
    world.Scenes().Register("Track1", scene);
    world.Scenes().Load("Garage");
    world.RunFor(1.0f);
    MusicManager* first = MusicManager::Find(world);
    ASSERT_NE(first, nullptr);
    AudioSource* source = first->GetSource();
    ASSERT_TRUE(source->IsPlaying());
    // No frame is stepped between this reading and the check below, so the position has to be
    // exactly equal. A restarted theme would be back at 0.
    const float at = source->GetPlaybackTime();
    world.Scenes().Load("Track1");
    world.Scenes().Load("Garage");
    EXPECT_EQ(MusicManager::Find(world), first);
    EXPECT_EQ(world.FindComponents<MusicManager>().size(), 1u);
    EXPECT_FLOAT_EQ(source->GetPlaybackTime(), at) << "the theme plays on through the loads";
    EXPECT_TRUE(source->IsPlaying());
}

// ---- Settings pieces ------------------------------------------------------------------------

TEST(ClickMute, ShowsAndFlipsTheSharedFlag) {
    CareerFixture f;
    f.Build();
    f.Shared().isMute = true;
    GameObject& o = f.world.CreateObject("MuteToggle");
    // Kept inactive until the toggle is assigned, because the component finds the manager and
    // shows the flag when the object becomes active.
    o.SetActive(false);
    auto& toggle = o.AddComponent<Toggle>();
    auto& click = o.AddComponent<ClickMute>();
    click.toggle = &toggle;
    o.SetActive(true);
    EXPECT_EQ(click.musicManager.Get(), f.manager);
    EXPECT_TRUE(toggle.IsOn());
    // OnClick flips the flag and the toggle at once. The preference follows on the next frame,
    // through the manager.
    click.OnClick();
    EXPECT_FALSE(f.Shared().isMute);
    EXPECT_FALSE(toggle.IsOn());
    f.world.Step(kFrame);
    EXPECT_EQ(f.Prefs().GetInt(keys::Mute), 0) << "stored by the manager within a frame";
    click.OnClick();
    EXPECT_TRUE(f.Shared().isMute);
    EXPECT_TRUE(toggle.IsOn());
}

struct SceneCase {
    const char* name;
    bool isGarage, isRaceTrack;
    int mute;  // stored "Mute", -1 absent
    bool musicPlays, ownMuted;
};

class ChangeVolumeScenes : public ::testing::TestWithParam<SceneCase> {};

// The garage turns the music on even when the stored mute is 1, a race track passes the stored
// mute to the scene's own source, and a scene that is neither leaves both alone.
TEST_P(ChangeVolumeScenes, SwitchTheMusicAndTheScenesSound) {
    const SceneCase& c = GetParam();
    CareerFixture f;
    f.Build();
    // Build has already written a 0 for the mute, so the absent case needs the key deleted again.
    if (c.mute >= 0)
        f.Prefs().SetInt(keys::Mute, c.mute);
    else
        f.Prefs().DeleteKey(keys::Mute);
    GameObject& o = f.world.CreateObject("SceneSound");
    auto& own = o.AddComponent<AudioSource>();
    auto& change = o.AddComponent<ChangeVolume>();
    change.isGarage = c.isGarage;
    change.isRaceTrack = c.isRaceTrack;
    // Switches the music off first, so that music heard after the step can only have been started
    // by the scene's component.
    f.manager->LowVolume();
    f.world.Step(kFrame);
    EXPECT_EQ(f.source->IsPlaying(), c.musicPlays);
    EXPECT_EQ(own.mute, c.ownMuted);
}

INSTANTIATE_TEST_SUITE_P(
    , ChangeVolumeScenes,
    ::testing::Values(SceneCase{"Garage", true, false, 1, true, false},
                      SceneCase{"Menu", false, false, 1, false, false},
                      SceneCase{"RaceTrackMuted", false, true, 1, false, true},
                      SceneCase{"RaceTrackUnmuted", false, true, 0, false, false},
                      SceneCase{"RaceTrackNothingStored", false, true, -1, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Only a stored 1 mutes: 3 is read as unmuted, yet stays 3 in the preferences. An absent key is
// written as 0.
TEST(MuteCheck, FollowsTheStoredMuteAndSharesIt) {
    struct Case {
        int stored;  // -1 absent
        bool muted;
    };
    for (const Case c : {Case{-1, false}, Case{0, false}, Case{1, true}, Case{3, false}}) {
        World world;
        if (c.stored >= 0) world.Prefs().SetInt(keys::Mute, c.stored);
        world.BeginBuild();
        GameObject& o = world.CreateObject("EngineSound");
        auto& source = o.AddComponent<AudioSource>();
        o.AddComponent<MuteCheck>();
        world.EndBuild();
        EXPECT_EQ(source.mute, c.muted) << c.stored;
        EXPECT_EQ(MuteCheck::Values(world).isMute, c.muted) << c.stored;
        EXPECT_EQ(world.Prefs().GetInt(keys::Mute, -1), c.stored >= 0 ? c.stored : 0) << c.stored;
    }
}

TEST(SliderValue, ShowsTheStoredValuesOnlyWhenStored) {
    World world;
    GameObject& panel = world.CreateObject("AudioSettings");
    // The controls are wired while the panel is hidden, since the stored values are read when it
    // is shown.
    panel.SetActive(false);
    auto& toggle = world.CreateObject("MuteBox", &panel).AddComponent<Toggle>();
    auto& slider = world.CreateObject("VolumeSlider", &panel).AddComponent<Slider>();
    auto& box = world.CreateObject("MuteValue", &panel).AddComponent<SliderValue>();
    box.isCheckBox = true;
    box.toggle = &toggle;
    auto& vol = world.CreateObject("VolValue", &panel).AddComponent<SliderValue>();
    vol.slider = &slider;
    // Gives the slider a level that differs from the 0.2 stored later, so the checks can tell a
    // kept value from a loaded one.
    slider.SetValueWithoutNotify(0.5f);
    int notified = 0;
    slider.onValueChanged.AddListener("SetVol", [&](float) { ++notified; });

    panel.SetActive(true);
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_FLOAT_EQ(slider.GetValue(), 0.5f) << "nothing stored: the control keeps its value";

    // The values are read on showing, so the panel has to be hidden and shown again to pick up the
    // new ones.
    panel.SetActive(false);
    world.Prefs().SetInt(keys::Mute, 1);
    world.Prefs().SetFloat(keys::Vol, 0.2f);
    panel.SetActive(true);
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_FLOAT_EQ(slider.GetValue(), 0.2f);
    // A notification here would run the slider's listeners, so merely opening a settings panel
    // could write a volume.
    EXPECT_EQ(notified, 0) << "showing a value sets nothing";
}

}  // namespace
}  // namespace sl::test
