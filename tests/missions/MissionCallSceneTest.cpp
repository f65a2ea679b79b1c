// The mission calls in the real OpenWorld scene: the spawn rings the call, the voice's end puts
// the race point and the objective in the city, and accepting starts the mission through the
// hub's race flow.
#include <gtest/gtest.h>

#include <string>

#include "missions/OWMissionManager.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "world/OpenWorldFixture.h"
#include "profile/ProfileKeys.h"

namespace sl::testing {
namespace {

class MissionCallScene : public OpenWorldFixture {
protected:
    OWMissionManager& Calls() {
        auto* calls = W().FindComponent<OWMissionManager>();
        EXPECT_NE(calls, nullptr);
        return *calls;
    }
    // A returning player's start and spawn into the city; returns as the spawn ends.
    void StartAndSpawn(const std::function<void(Preferences&)>& prepare) {
        Start([&](Preferences& p) {
            p.SetInt(keys::FirstRun, 1);
            p.SetString(keys::PlayerName, "Max");
            if (prepare) prepare(p);
        });
        Seconds(0.5f);
        ASSERT_TRUE(Click("SelectStory"));
        ASSERT_TRUE(Click("PlayButton"));
        Seconds(0.5f + 1.0f + 2.5f);
    }
    bool RacePointLive(int i) { return Calls().MissionRacePonts.at(static_cast<size_t>(i))->IsLive(); }
    bool AnyRacePointLive() {
        for (const ObjectRef& p : Calls().MissionRacePonts)
            if (p->IsLive()) return true;
        return false;
    }
};

// A campaign not yet begun (the first run's way into the city rings the same call).
TEST_F(MissionCallScene, TheFirstSpawnRingsTheFirstRaceAndAcceptingItStartsTheRace) {
    Start([](Preferences& p) { p.SetInt(keys::FirstRun, 1); });
    Seconds(0.5f);
    ASSERT_TRUE(Click("SelectStory"));
    ASSERT_TRUE(Click("PlayButton"));
    Seconds(0.5f + 1.0f + 2.5f - kFrame);
    EXPECT_FALSE(Live("CallTagBase"));
    Frames(1);

    // Ringing: mission 0's card, its caller's voice and the first line.
    OWMissionManager& calls = Calls();
    EXPECT_TRUE(calls.CallActivated);
    EXPECT_TRUE(Live("CallTagBase"));
    EXPECT_EQ(calls.CurrentMission, 0);
    EXPECT_EQ(calls.MissionNameLabel->GetText(), "Harbour Sprint");
    EXPECT_EQ(calls.PlayerPic->sprite, "PortraitRico");
    EXPECT_EQ(calls.RewardLabel->GetText(), "1500");
    EXPECT_EQ(calls.MissionTagLabel->GetText(), "STREET RACE");
    EXPECT_TRUE(Live("SubtitleBase"));
    EXPECT_EQ(calls.SubtitleLabel->GetText(), "Hey rookie, Rico here. Word is you can drive.");
    ASSERT_TRUE(calls.MissionAudio);
    EXPECT_TRUE(calls.PhoneCallAudioSource->IsPlaying());
    EXPECT_FALSE(AnyRacePointLive());

    // The voice ends: its race point and the objective banner come.
    Seconds(calls.MissionAudio->length - kFrame);
    EXPECT_TRUE(calls.CallActivated);
    EXPECT_FALSE(RacePointLive(0));
    Frames(1);
    EXPECT_FALSE(calls.CallActivated);
    EXPECT_FALSE(Live("CallTagBase"));
    EXPECT_FALSE(Live("SubtitleBase"));
    EXPECT_TRUE(RacePointLive(0));
    EXPECT_TRUE(calls.MissionShown);
    // The banner says it; the notice would say it a second time.
    EXPECT_FALSE(Live("NotificationMain"));
    EXPECT_TRUE(Live("ObjectivesTag"));
    EXPECT_EQ(Hub().ObjectiveLabel->GetText(), "Drive to the race point to start the race");
    EXPECT_TRUE(Hub().MissionObjectiveShown);

    // The race point's box accepts, before the notice is over: the race flow takes it from here.
    Seconds(1.0f);
    calls.AcceptButton->SetActive(true);
    EXPECT_EQ(calls.BoxTitleLabel->GetText(), "STREET RACE");
    ASSERT_TRUE(Click("AcceptMission"));
    EXPECT_TRUE(Hub().MissionActivated);
    EXPECT_FALSE(Hub().MissionObjectiveShown);
    EXPECT_FALSE(calls.MissionShown);
    EXPECT_FALSE(RacePointLive(0));
    EXPECT_FALSE(Live("AcceptButton"));
    EXPECT_FALSE(Live("NotificationMain"));
    EXPECT_TRUE(Live("TransitionOnly"));
    EXPECT_EQ(Hub().RunningMissionType, MissionType::Race);
    EXPECT_EQ(Hub().RunningScenarioIndex, 0);
    EXPECT_EQ(Hub().RunningAIIndex, 1);

    Seconds(0.5f);
    EXPECT_TRUE(Hub().AICar);
    EXPECT_TRUE(Live("RaceInfoMainUI"));
    EXPECT_EQ(Hub().RaceBottomText->GetText(), "Harbour Sprint");
    // Nothing of the offer comes back once the mission runs.
    Seconds(3.5f);
    EXPECT_FALSE(calls.MissionShown);
    EXPECT_FALSE(AnyRacePointLive());
    EXPECT_FALSE(Live("NotificationMain"));
}

// An old profile past the map step is sent back to it, and that step's call ends on the corner
// map and the arrow that points at it, with no race point.
TEST_F(MissionCallScene, AnOldProfileRestartsAtTheMapStepWhoseCallShowsTheCornerMap) {
    StartAndSpawn([](Preferences& p) {
        p.SetInt(keys::OWMissioIndex, 5);
        p.SetInt(keys::GarageVisited, 1);
    });
    EXPECT_EQ(Prefs().GetInt(keys::OWMissioIndex), 2);
    EXPECT_TRUE(Prefs().HasKey(keys::MissionReset));
    OWMissionManager& calls = Calls();
    ASSERT_TRUE(calls.CallActivated);
    EXPECT_EQ(calls.missionType, MissionType::Message);
    EXPECT_FALSE(ShownSelf("CornerMap"));

    Seconds(calls.MissionAudio->length);
    EXPECT_FALSE(calls.CallActivated);
    EXPECT_TRUE(Live("CornerMap"));
    EXPECT_FALSE(Live("DummyMap"));
    EXPECT_TRUE(Live("MapArrow"));
    EXPECT_FALSE(AnyRacePointLive());
    EXPECT_FALSE(calls.MissionShown);
    EXPECT_EQ(Hub().ObjectiveLabel->GetText(), "Tap the map in the corner to open it");
}

// Side missions and undercover runs take their set-up from the profile's cycles; a stored
// index outside what the scene offers reads as the key's default, so the mission still starts.
TEST_F(MissionCallScene, SideMissionsTakeTheirStoredIndicesWithinTheScene) {
    StartAndSpawn([](Preferences& p) { p.SetString(keys::AutoMission, "false"); });
    OWMissionManager& calls = Calls();
    ASSERT_FALSE(calls.CallActivated);
    struct Case {
        const char* name;
        MissionType kind;
        int32_t ai, scenario, car, point;  // stored; -99: absent
        int32_t wantAI, wantScenario, wantCar, wantPoint;
    };
    const Case cases[] = {
        {"side race", MissionType::SideRace, 7, 2, -99, -99, 7, 2, -1, -1},
        {"side race, fresh profile", MissionType::SideRace, -99, -99, -99, -99, 0, 0, -1, -1},
        {"side race, beyond the scene", MissionType::SideRace, 40, 9, -99, -99, 0, 0, -1, -1},
        {"side delivery, fresh profile", MissionType::SideDelivery, -99, -99, -99, -99, -1, -1, 1, 0},
        {"side delivery", MissionType::SideDelivery, -99, -99, 4, 2, -1, -1, 4, 2},
        {"side delivery, beyond the scene", MissionType::SideDelivery, -99, -99, 99, -1, -1, -1, 1, 0},
        {"side cop smash", MissionType::SideCopSmash, -99, -99, -99, -99, -1, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = [&](const char* key, int32_t v) {
            if (v == -99)
                Prefs().DeleteKey(key);
            else
                Prefs().SetInt(key, v);
        };
        store(keys::SideRaceAIIndex, c.ai);
        store(keys::SideRaceScenarioIndex, c.scenario);
        store(keys::SideDeliveryIndex, c.car);
        store(keys::SideDeliveryPointIndex, c.point);
        Hub().SideMissionActive = false;
        Hub().ShowRacePoints();
        calls.missionType = c.kind;
        calls.AcceptMission();
        EXPECT_EQ(Hub().RunningMissionType, c.kind);
        if (c.wantAI >= 0) { EXPECT_EQ(Hub().RunningAIIndex, c.wantAI); }
        if (c.wantScenario >= 0) { EXPECT_EQ(Hub().RunningScenarioIndex, c.wantScenario); }
        if (c.wantCar >= 0) { EXPECT_EQ(Hub().DeliveryCarIndex, c.wantCar); }
        if (c.wantPoint >= 0) { EXPECT_EQ(Hub().DeliveryIndex, c.wantPoint); }
        EXPECT_TRUE(Hub().SideMissionActive);
        EXPECT_TRUE(Hub().MissionActivated);
        for (const ObjectRef& point : Hub().SideMissionPoints) EXPECT_FALSE(point->IsLive());
        EXPECT_FALSE(Hub().Garagepoint->IsLive());
    }
    EXPECT_TRUE(W().GetLog().Contains("OWMissionManager: stored SideRaceAIIndex 40 is outside"));
    EXPECT_TRUE(W().GetLog().Contains("OWMissionManager: stored SideDeliveryIndex 99 is outside"));

    // The undercover run's police car, stored outside the scene's: the first, said in the log.
    Prefs().SetInt(keys::PlayerCopCar, 99);
    calls.missionType = MissionType::Undercover;
    calls.AcceptMission();
    EXPECT_EQ(Hub().PlayerCopCarIndex, 0);
    EXPECT_TRUE(W().GetLog().Contains("OWMissionManager: stored PlayerCopCar 99 is outside"));
}

// The campaign is complete: its index stays on the last mission, and that mission rings again
// at the spawn, offered on its race point and started as before. The closing call waits for the
// phone and rings once.
TEST_F(MissionCallScene, TheCompleteCampaignRingsItsLastMissionAgain) {
    StartAndSpawn([](Preferences& p) {
        p.SetInt(keys::OWMissioIndex, 12);
        p.SetString(keys::StoryMode, "Completed");
    });
    OWMissionManager& calls = Calls();
    EXPECT_EQ(Hub().MissionCallsRung(), 1);
    ASSERT_TRUE(calls.CallActivated);
    EXPECT_EQ(calls.CurrentMission, 12);
    EXPECT_EQ(calls.MissionNameLabel->GetText(), "Crown of the Streets");
    calls.GetEndCall();  // not over the campaign's call
    EXPECT_EQ(calls.MissionNameLabel->GetText(), "Crown of the Streets");
    Seconds(30.0f);
    ASSERT_FALSE(calls.CallActivated);
    EXPECT_TRUE(calls.MissionShown);
    EXPECT_TRUE(RacePointLive(3));
    calls.AcceptMission();
    EXPECT_TRUE(Hub().MissionActivated);
    EXPECT_EQ(Hub().RunningMissionType, MissionType::Race);

    calls.GetEndCall();
    EXPECT_TRUE(Live("CallTagBase"));
    EXPECT_EQ(calls.MissionNameLabel->GetText(), "UNDERGROUND KING");
    EXPECT_EQ(calls.SubtitleLabel->GetText(), "You did it. Vex is done.");
}

}  // namespace
}  // namespace sl::testing
