// The mission calls on a small fixture: the controller with its panels, phone, music and race
// points, a campaign of its own and a language of test terms, stepped in 1/64 s frames. The
// hub's side of a call (the objective banner, MissionRace) is in MissionCallSceneTest.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "FrameStep.h"
#include "audio/MusicPlayer.h"
#include "missions/CampaignProgress.h"
#include "missions/MissionSetting.h"
#include "missions/OWMissionManager.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/Preferences.h"
#include "platform/World.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "profile/ProfileKeys.h"

namespace sl {
namespace {

using Lines = std::vector<std::pair<std::string, float>>;

// Builds one campaign record whose voice clip lasts exactly as long as its subtitles together, so
// the last line and the voice end on the same frame. The name and race point are worked into the
// portrait, clip and reward, which lets a test tell from the screen which record is ringing: race
// point 1 gives a reward of 1001.
OWMission Mission(OWMissionType kind, const std::string& name, int32_t racePoint, const Lines& lines) {
    OWMission m;
    m.missionType = kind;
    m.MissionName = name;
    m.PlayerPic = "Portrait" + name;
    m.Reward = 1000 + racePoint;
    m.MissionTag = "Tag";
    m.NotificationText = "Notice";
    m.RacePointIndex = racePoint;
    float length = 0.0f;
    for (const auto& [key, delay] : lines) {
        m.SubtitleKeys.push_back(key);
        // The plain text differs from each translation of the key, so a test can see which of the
        // two lists a subtitle came from.
        m.Subtitles.push_back("plain " + key);
        m.SubtitlesDelays.push_back(delay);
        length += delay;
    }
    m.MissionAudio = MakeAudioClip("Voice" + name, length);
    return m;
}

// gtest builds a new fixture for each TEST_F, so the world, its preferences and the campaign start
// afresh there. The cases looped over inside one test do share them, which is why those loops
// clear what the previous case left behind. The raw pointers refer to objects created in the world
// and are not owned here.
class MissionCalls : public ::testing::Test {
protected:
    World world{1};
    OWMissionManager* calls = nullptr;
    AudioSource* phone = nullptr;
    AudioSource* musicSource = nullptr;
    std::vector<GameObject*> points;
    GameObject* item = nullptr;

    // The campaign: every kind a record can carry, the last one marked.
    enum : int32_t { kRace, kDelivery, kMessage, kCopSmash, kGarage, kSideRace, kFinal };
    // Must stay equal to the sum of the delays in SetUp's lines; the tests use it to land on the
    // exact frame where the voice ends.
    static constexpr float kVoice = 3.5f;  // the race call: 2.0 + 1.5

    void SetUp() override {
        Localization& strings = GetLocalization(world);
        // The translations of "UNDERGROUND KING" and "Congrats!" differ from their keys on
        // purpose, so a label showing the bare key would not match.
        strings.AddLanguage("en", "English",
                            {{"Tag", "STREET RACE"}, {"Notice", "Go to the race point"}, {"L0", "First line"},
                             {"L1", "Second line"}, {"E0", "Well done"}, {"UNDERGROUND KING", "KING"},
                             {"Congrats!", "Congratulations!"}});
        strings.AddLanguage("es", "Español",
                            {{"Tag", "CARRERA"}, {"Notice", "Ve al punto"}, {"L0", "Primera línea"},
                             {"L1", "Segunda línea"}, {"E0", "Bien hecho"}, {"UNDERGROUND KING", "REY"},
                             {"Congrats!", "¡Enhorabuena!"}});
        // Passes either when the switch succeeds or when English is already the current language.
        ASSERT_TRUE(strings.SetLanguage("en") || strings.CurrentLanguage() == "en");

        GameObject& musicObj = world.CreateObject("MusicPlayer");
        musicSource = &musicObj.AddComponent<AudioSource>();
        musicSource->SetVolume(OWMissionManager::kMusicVolume);
        auto& music = musicObj.AddComponent<MusicPlayer>();

        GameObject& obj = world.CreateObject("OWMissionManager");
        calls = &obj.AddComponent<OWMissionManager>();
        phone = &obj.AddComponent<AudioSource>();
        // The phone has to stay silent until a call rings; the tests read IsPlaying as the sign of
        // one.
        phone->playOnAwake = false;
        calls->PhoneCallAudioSource = phone;
        calls->musicPlayer = &music;

        // The panels start hidden, so Card, Subtitles and Notice turn true only once the
        // controller shows them.
        calls->CallTagBase = &Hidden("CallTagBase");
        calls->PlayerPic = &world.CreateObject("PlayerPic").AddComponent<Image>();
        calls->RewardLabel = &Label("RewardLabel");
        calls->MissionTagLabel = &Label("MissionTagLabel");
        calls->MissionNameLabel = &Label("MissionNameLabel");
        calls->SubtitleBase = &Hidden("SubtitleBase");
        calls->SubtitleLabel = &Label("SubtitleLabel");
        calls->NotificationMain = &Hidden("NotificationMain");
        calls->NotificationTextLabel = &Label("NotificationTextLabel");
        calls->AcceptButton = &Hidden("AcceptButton");
        // The same objects go into points and into the controller's list in the same order, so
        // points[i] is the one a record with RacePointIndex i refers to.
        for (int i = 0; i < 2; ++i) {
            points.push_back(&Hidden("RacePoint" + std::to_string(i)));
            calls->MissionRacePonts.push_back(points.back());
        }
        item = &Hidden("MessageItem");
        calls->MessageItem.push_back(item);

        const Lines lines{{"L0", 2.0f}, {"L1", 1.5f}};
        // The order must match the enum above, because the stored campaign index is a position in
        // this list: kRace is 0, kFinal is 6. Dock and Parcel use different race points, so an
        // offer left over from one shows up when the other rings.
        calls->Missions = {
            Mission(OWMissionType::Race, "Dock", 0, lines),
            Mission(OWMissionType::Delivery, "Parcel", 1, lines),
            Mission(OWMissionType::Message, "Hello", 0, lines),
            Mission(OWMissionType::CopSmash, "Smash", 1, lines),
            Mission(OWMissionType::Garage, "Paint", 0, lines),
            Mission(OWMissionType::SideRace, "Stray", 1, lines),
            Mission(OWMissionType::Race, "Crown", 1, lines),
        };
        calls->Missions.back().isLastMission = true;
        calls->EndCallPic = "PortraitEnd";
        calls->EndSubtitleKeys = {"E0"};
        calls->EndSubtitle = {"plain E0"};
        calls->EndSubtitleTime = {2.0f};
        calls->EndCallAudio = MakeAudioClip("VoiceEnd", 2.0f);
    }

    GameObject& Hidden(const std::string& name) {
        GameObject& o = world.CreateObject(name);
        o.SetActive(false);
        return o;
    }
    Text& Label(const std::string& name) { return world.CreateObject(name).AddComponent<Text>(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    // Rounds to whole frames of 1/64 s: 3.5 s is 224 steps, and 2.0 s less one frame is 127.
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kFrame))); }
    // Changes only the stored index. The controller's CurrentMission follows when one of its
    // methods reads the index again.
    void At(int32_t index) { world.Prefs().SetInt(keys::OWMissioIndex, index); }

    bool Card() const { return calls->CallTagBase->IsLive(); }
    bool Notice() const { return calls->NotificationMain->IsLive(); }
    bool Subtitles() const { return calls->SubtitleBase->IsLive(); }
    std::string Subtitle() const { return calls->SubtitleLabel->GetText(); }
    float Music() const { return musicSource->GetVolume(); }
};

// ---- Ringing ----------------------------------------------------------------------------------

TEST_F(MissionCalls, ACallRingsWithItsCardVoiceAndSubtitlesAtTheirDelays) {
    At(kRace);
    calls->ShowMissionDetails();

    EXPECT_TRUE(calls->CallActivated);
    EXPECT_TRUE(Card());
    EXPECT_EQ(calls->PlayerPic->sprite, "PortraitDock");
    EXPECT_EQ(calls->MissionTagLabel->GetText(), "STREET RACE");
    EXPECT_EQ(calls->MissionNameLabel->GetText(), "Dock");
    // 1000 plus race point 0.
    EXPECT_EQ(calls->RewardLabel->GetText(), "1000");
    EXPECT_EQ(calls->NotificationTextLabel->GetText(), "Go to the race point");
    EXPECT_TRUE(phone->IsPlaying());
    EXPECT_EQ(phone->GetClip()->name, "VoiceDock");
    // The music drops while the phone speaks and must be back at kMusicVolume when the call ends.
    EXPECT_FLOAT_EQ(Music(), OWMissionManager::kCallMusicVolume);
    EXPECT_TRUE(Subtitles());
    EXPECT_EQ(Subtitle(), "First line");
    EXPECT_TRUE(world.GetLog().Contains("This is a Race mission."));

    // Each line for its own duration, in the language current when it comes up.
    Seconds(2.0f - kFrame);
    // Frame 127 of 128, the last one on which the first line may still be up.
    EXPECT_EQ(Subtitle(), "First line");
    ASSERT_TRUE(GetLocalization(world).SetLanguage("es"));
    Frames(1);
    EXPECT_EQ(Subtitle(), "Segunda línea");
    // The second line lasts 96 frames; 95 of them have now passed since it came up, so the whole
    // call has a single frame left.
    Seconds(1.5f - kFrame);
    EXPECT_TRUE(Subtitles());
    EXPECT_TRUE(calls->CallActivated);
    EXPECT_FALSE(points[0]->IsLive());

    // The voice and the last line end together: the bar goes, the race point comes.
    Frames(1);
    EXPECT_FALSE(Subtitles());
    EXPECT_EQ(Subtitle(), "");
    EXPECT_FALSE(phone->IsPlaying());
    EXPECT_FALSE(calls->CallActivated);
    EXPECT_FALSE(Card());
    EXPECT_FLOAT_EQ(Music(), OWMissionManager::kMusicVolume);
    EXPECT_TRUE(points[0]->IsLive());
    EXPECT_TRUE(calls->MissionShown);
}

// What each kind of campaign record leaves behind when the voice ends, and 3.5 s later.
TEST_F(MissionCalls, WhenTheVoiceEndsEachKindMakesItsOffer) {
    struct Case {
        const char* name;
        int32_t mission;
        // With -1 the comparison p == c.racePoint below is false for both points, so both must be
        // hidden.
        int racePoint;  // -1: none shown
        bool notice;
        bool shown;
        bool item;
    };
    const Case cases[] = {
        // The notice only stands in for a banner that comes later (a delivery's): beside the
        // banner it would say the same sentence twice.
        {"race", kRace, 0, false, true, false},
        {"delivery", kDelivery, 1, true, true, false},
        {"message", kMessage, -1, false, false, true},
        {"cop smash", kCopSmash, 1, false, true, false},
        {"garage", kGarage, 0, false, true, false},
        // Not a kind any call offers: the call still ends, nothing is left on screen.
        {"side race on a campaign record", kSideRace, -1, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The points and the item are hidden by hand, but MissionShown is not. The message case
        // follows the delivery, which left it true, so the false expected there also shows that a
        // new call withdraws the earlier offer.
        for (GameObject* p : points) p->SetActive(false);
        item->SetActive(false);
        At(c.mission);
        calls->ShowMissionDetails();
        ASSERT_TRUE(calls->CallActivated);
        Seconds(kVoice);
        EXPECT_FALSE(calls->CallActivated);
        EXPECT_FALSE(Card());
        EXPECT_FALSE(Subtitles());
        for (int p = 0; p < 2; ++p) EXPECT_EQ(points[static_cast<size_t>(p)]->IsLive(), p == c.racePoint) << p;
        EXPECT_EQ(Notice(), c.notice);
        EXPECT_EQ(calls->MissionShown, c.shown);
        EXPECT_EQ(item->IsLive(), c.item);
        // The delivery's notice goes when this wait ends, while the offer itself, its race point
        // and MissionShown, stays until it is taken or replaced.
        Seconds(OWMissionManager::kNoticeTime);
        EXPECT_FALSE(Notice());
        EXPECT_EQ(calls->MissionShown, c.shown);
        for (int p = 0; p < 2; ++p) EXPECT_EQ(points[static_cast<size_t>(p)]->IsLive(), p == c.racePoint) << p;
    }
}

// A refused call must leave no trace: the card, the kind, the voice and the subtitle timing all
// have to remain those of the call already ringing.
TEST_F(MissionCalls, ANewCallIsIgnoredWhileOneIsRinging) {
    At(kRace);
    calls->ShowMissionDetails();
    Seconds(1.0f);
    At(kDelivery);
    calls->ShowMissionDetails();
    EXPECT_TRUE(world.GetLog().Contains("a call is ringing"));
    EXPECT_EQ(calls->MissionNameLabel->GetText(), "Dock");
    EXPECT_EQ(calls->missionType, MissionType::Race);
    // One second into the clip, so the second request neither restarted nor replaced the voice.
    EXPECT_NEAR(phone->GetPlaybackTime(), 1.0f, 1e-4f);

    // The first call runs its course: its lines at their own times, its race point at the end.
    Seconds(1.0f);
    EXPECT_EQ(Subtitle(), "Second line");
    Seconds(1.5f);
    EXPECT_FALSE(calls->CallActivated);
    EXPECT_TRUE(points[0]->IsLive());

    // Once the phone is free the next call rings, and the earlier offer is withdrawn with it.
    calls->ShowMissionDetails();
    EXPECT_TRUE(calls->CallActivated);
    EXPECT_EQ(calls->MissionNameLabel->GetText(), "Parcel");
    EXPECT_FALSE(points[0]->IsLive());
    EXPECT_FALSE(calls->MissionShown);
    EXPECT_FALSE(Notice());
}

// ---- Accepting --------------------------------------------------------------------------------

// Accepting ends the offer there and then: the post-call wait cannot mark an offer, show the
// notice or the race point once the mission has started, nor can the rest of a call.
TEST_F(MissionCalls, AcceptingEndsTheCallAndTheOfferForGood) {
    // The cases accept at different stages of one timeline: the voice runs for 3.5 s, then the
    // wait for kNoticeTime. The last case falls one frame before that wait would end by itself.
    struct Case {
        const char* name;
        int32_t mission;
        float acceptAt;  // seconds after the call rang
    };
    const Case cases[] = {
        {"race, while ringing", kRace, 1.0f},
        {"race, in the wait after the voice", kRace, kVoice + 1.0f},
        {"delivery, in the wait after the voice", kDelivery, kVoice + 1.0f},
        {"delivery, on the wait's last frame", kDelivery, kVoice + OWMissionManager::kNoticeTime - kFrame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (GameObject* p : points) p->SetActive(false);
        At(c.mission);
        calls->ShowMissionDetails();
        Seconds(c.acceptAt);
        // Opened by hand so that AcceptMission has a box to close.
        calls->AcceptButton->SetActive(true);
        calls->AcceptMission();
        // The same checks run twice. Between the passes goes more time than a whole call and its
        // wait need, so a step still pending from the accepted call would show itself in the
        // second pass.
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i == 0 ? "at once" : "later");
            EXPECT_FALSE(calls->CallActivated);
            EXPECT_FALSE(Card());
            EXPECT_FALSE(Subtitles());
            EXPECT_FALSE(phone->IsPlaying());
            EXPECT_FLOAT_EQ(Music(), OWMissionManager::kMusicVolume);
            EXPECT_FALSE(calls->MissionShown);
            EXPECT_FALSE(Notice());
            EXPECT_FALSE(calls->AcceptButton->IsLive());
            for (GameObject* p : points) EXPECT_FALSE(p->IsLive());
            Seconds(kVoice + OWMissionManager::kNoticeTime);
        }
    }
}

// Cancelling must keep the offer standing, so that the player can still take the mission from its
// race point.
TEST_F(MissionCalls, CancellingOnlyClosesTheAcceptBox) {
    At(kRace);
    calls->ShowMissionDetails();
    Seconds(kVoice + OWMissionManager::kNoticeTime);
    calls->AcceptButton->SetActive(true);
    calls->CancelMission();
    EXPECT_FALSE(calls->AcceptButton->IsLive());
    EXPECT_TRUE(calls->MissionShown);
    EXPECT_TRUE(points[0]->IsLive());
}

// A failed side mission left its own kind here: the failure notice offers the campaign mission
// again, on its race point. A complete campaign keeps its last mission on offer the same way.
TEST_F(MissionCalls, TheFailureNoticeOffersTheCampaignMissionAgain) {
    At(kDelivery);
    calls->ShowMissionDetails();
    Seconds(kVoice);
    // Set by hand before accepting, so the controller holds a kind that is not the campaign's.
    // MissionFailed has to work out Delivery again from the stored index.
    calls->missionType = MissionType::SideRace;
    calls->AcceptMission();
    ASSERT_FALSE(points[1]->IsLive());

    calls->MissionFailed();
    EXPECT_EQ(calls->missionType, MissionType::Delivery);
    EXPECT_TRUE(points[1]->IsLive());
    EXPECT_TRUE(calls->MissionShown);
    EXPECT_TRUE(Notice());
    // The notice is timed from MissionFailed: it is up until one frame before kNoticeTime and gone
    // on the next, while the race point remains.
    Seconds(OWMissionManager::kNoticeTime - kFrame);
    EXPECT_TRUE(Notice());
    Frames(1);
    EXPECT_FALSE(Notice());
    EXPECT_TRUE(points[1]->IsLive());

    // The final mission uses race point 1 as well, so the previous offer has to be cleared first;
    // otherwise it would satisfy the checks below without MissionFailed doing anything.
    points[1]->SetActive(false);
    calls->MissionShown = false;
    At(kFinal);
    world.Prefs().SetString(keys::StoryMode, "Completed");
    calls->missionType = MissionType::SideRace;
    calls->MissionFailed();
    EXPECT_EQ(calls->CurrentMission, kFinal);
    EXPECT_TRUE(Notice());
    EXPECT_TRUE(calls->MissionShown);
    // The pointer is tested first, so a missing race point fails the expectation instead of being
    // dereferenced.
    EXPECT_TRUE(calls->CurrentRacePoint() && calls->CurrentRacePoint()->IsLive());
}

// ---- The campaign's index ---------------------------------------------------------------------

TEST_F(MissionCalls, EveryReadOfTheIndexIsClampedAndAdvancingStopsOnTheLastMission) {
    struct Case {
        const char* name;
        bool stored;
        int32_t index;
        // What a read gives after clamping to the list, 0 to 6 here: -4 reads as 0, and 15, which
        // is last + 9, reads as 6.
        int32_t read;
        int32_t afterAdvance;
        bool completes;
    };
    const int32_t last = kFinal;
    const Case cases[] = {
        {"absent", false, 0, 0, 1, false},
        {"first", true, 0, 0, 1, false},
        {"negative", true, -4, 0, 1, false},
        {"one before the last", true, last - 1, last - 1, last, false},
        {"the last", true, last, last, last, true},
        {"past the list", true, last + 9, last, last, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Preferences& prefs = world.Prefs();
        // Both keys are removed for each case, since a completion stored by one would make the
        // HasKey check of the next meaningless.
        prefs.DeleteKey(keys::StoryMode);
        prefs.DeleteKey(keys::OWMissioIndex);
        if (c.stored) prefs.SetInt(keys::OWMissioIndex, c.index);
        EXPECT_EQ(calls->CampaignIndex(), c.read);
        calls->GetMissionData();
        EXPECT_EQ(calls->CurrentMission, c.read);
        EXPECT_EQ(calls->AdvanceCampaign(), c.completes ? CampaignAdvance::Completed : CampaignAdvance::Advanced);
        // Advancing starts from the clamped index, not the stored one: -4 becomes 1 rather than
        // -3, and 15 is written back as 6.
        EXPECT_EQ(prefs.GetInt(keys::OWMissioIndex), c.afterAdvance);
        EXPECT_EQ(prefs.HasKey(keys::StoryMode), c.completes);
    }
}

// Calls the free functions directly, without a controller. Index 2 is the last of three records,
// so the end of the list completes the campaign by itself and the index stays put.
TEST(CampaignProgress, TheListsEndCompletesEvenWithoutAMarkAndNoListMovesNothing) {
    Preferences prefs;
    std::vector<OWMission> missions(3);
    prefs.SetInt(keys::OWMissioIndex, 2);
    EXPECT_EQ(AdvanceCampaignIndex(prefs, missions), CampaignAdvance::Completed);
    EXPECT_EQ(prefs.GetInt(keys::OWMissioIndex), 2);
    EXPECT_EQ(prefs.GetString(keys::StoryMode), "Completed");

    Preferences empty;
    empty.SetInt(keys::OWMissioIndex, 4);
    // With no missions the read falls back to 0, yet the stored 4 must survive, as must the
    // absence of a completion mark.
    EXPECT_EQ(ReadCampaignIndex(empty, {}), 0);
    EXPECT_EQ(AdvanceCampaignIndex(empty, {}), CampaignAdvance::NoCampaign);
    EXPECT_EQ(empty.GetInt(keys::OWMissioIndex), 4);
    EXPECT_FALSE(empty.HasKey(keys::StoryMode));
}

// ---- The closing call -------------------------------------------------------------------------

TEST_F(MissionCalls, TheClosingCallRingsOnceAndNeverOverAnotherCall) {
    // Asked for while a campaign call rings: not now.
    At(kRace);
    calls->ShowMissionDetails();
    calls->GetEndCall();
    EXPECT_EQ(calls->MissionNameLabel->GetText(), "Dock");
    Seconds(kVoice);
    // The refused request must not be stored as done, or the closing call would never ring later.
    EXPECT_FALSE(world.Prefs().HasKey(keys::EndCall));

    world.Prefs().SetString(keys::StoryMode, "Completed");
    calls->GetEndCall();
    EXPECT_TRUE(calls->CallActivated);
    EXPECT_TRUE(Card());
    EXPECT_EQ(calls->PlayerPic->sprite, "PortraitEnd");
    EXPECT_EQ(calls->RewardLabel->GetText(), "0");
    EXPECT_EQ(calls->MissionNameLabel->GetText(), "KING");
    EXPECT_EQ(calls->MissionTagLabel->GetText(), "Congratulations!");
    EXPECT_EQ(Subtitle(), "Well done");
    EXPECT_EQ(phone->GetClip()->name, "VoiceEnd");
    EXPECT_FLOAT_EQ(Music(), OWMissionManager::kCallMusicVolume);

    // Two notices ending during the call ring nothing more; no campaign call comes either.
    Seconds(1.0f);
    calls->GetEndCall();
    calls->ShowMissionDetails();
    // Both requests were refused: the voice is still one second in, and the card below is
    // unchanged.
    EXPECT_NEAR(phone->GetPlaybackTime(), 1.0f, 1e-4f);
    EXPECT_EQ(calls->MissionNameLabel->GetText(), "KING");
    Seconds(1.0f);
    EXPECT_FALSE(calls->CallActivated);
    EXPECT_FALSE(Card());
    EXPECT_FLOAT_EQ(Music(), OWMissionManager::kMusicVolume);
    // Once this is stored, a further GetEndCall rings nothing, as the next step shows.
    EXPECT_EQ(world.Prefs().GetString(keys::EndCall), "Done");

    // Never again; the campaign's own call (its last mission, again) is what rings now.
    calls->GetEndCall();
    EXPECT_FALSE(calls->CallActivated);
    EXPECT_FALSE(Card());
    EXPECT_FALSE(phone->IsPlaying());
    // The stored index is still kRace from the top of the test, hence "Dock" on the card.
    calls->ShowMissionDetails();
    EXPECT_TRUE(calls->CallActivated);
    EXPECT_EQ(calls->MissionNameLabel->GetText(), "Dock");
}

// ---- Plain-text subtitles ---------------------------------------------------------------------

TEST_F(MissionCalls, UnlocalizedCallsShowThePlainLines) {
    // Set before the call rings, so that its lines come from Subtitles instead of being looked up
    // by SubtitleKeys.
    calls->isLocalized = false;
    At(kRace);
    calls->ShowMissionDetails();
    EXPECT_EQ(Subtitle(), "plain L0");
    Seconds(2.0f);
    EXPECT_EQ(Subtitle(), "plain L1");
}

// ---- The one-time correction of old profiles ------------------------------------------------

TEST(MissionSetting, SendsProfilesPastTheMapStepBackToItOnce) {
    // A profile moves only when four things hold together: an index of 2 or more, no earlier
    // correction, the map not opened and the garage visited. Each case that stays put breaks
    // exactly one of them.
    struct Case {
        const char* name;
        int32_t index;
        bool reset, mapEnabled, garageVisited;
        bool moves;
    };
    const Case cases[] = {
        {"past the step, garage visited, no map", 5, false, false, true, true},
        {"on the step", 2, false, false, true, true},
        {"already corrected", 5, true, false, true, false},
        {"map already opened", 5, false, true, true, false},
        {"garage never visited", 5, false, false, false, false},
        {"not past the step", 1, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Preferences prefs;
        prefs.SetInt(keys::OWMissioIndex, c.index);
        // The keys are written only when the case asks for them, so an unset flag is an absent
        // key, as in a new profile.
        if (c.reset) prefs.SetInt(keys::MissionReset, 1);
        if (c.mapEnabled) prefs.SetString(keys::MapEnabled, "Done");
        if (c.garageVisited) prefs.SetInt(keys::GarageVisited, 1);
        EXPECT_EQ(MissionSetting::Apply(prefs), c.moves);
        EXPECT_EQ(prefs.GetInt(keys::OWMissioIndex), c.moves ? MissionSetting::kMapUnlockMission : c.index);
        // A profile that was left alone gets no mark, so it can still be corrected at a later
        // start if it then meets the conditions.
        EXPECT_EQ(prefs.HasKey(keys::MissionReset), c.moves || c.reset);
        // The other cases must stop here: the one at index 1 carries no mark, and raising its
        // index to 6 would make it due for the move.
        if (!c.moves) continue;
        // Once: the next start, with the index moved on again, changes nothing.
        prefs.SetInt(keys::OWMissioIndex, 6);
        // Index 6 with the garage visited and the map unopened meets the other conditions, so the
        // stored mark alone holds the profile in place.
        EXPECT_FALSE(MissionSetting::Apply(prefs));
        EXPECT_EQ(prefs.GetInt(keys::OWMissioIndex), 6);
    }
}

}  // namespace
}  // namespace sl
