// The race read-out on a short course: the speedometer follows the driven car, the panel shows
// only while a race runs, the checkpoint count follows the chain, the place follows who is
// further along, and the clock runs from the start signal and holds at the finish.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "missions/RaceHud.h"
#include "profile/ProfileKeys.h"
#include "platform/ui/Text.h"
#include "platform/vehicles/AIDriver.h"
#include "platform/vehicles/Autopilot.h"
#include "world/RaceFlowFixture.h"

namespace sl::testing {
namespace {

class RaceHudRead : public RaceFlowFixture {
protected:
    RaceHud& Hud() { return *Hub().GetGameObject().GetComponent<RaceHud>(); }
    std::string Shown(const Ref<Text>& t) { return t ? t->GetVisibleText() : std::string("<none>"); }
    bool PanelUp() { return Hud().RacePanel && Hud().RacePanel->IsLive(); }
    std::string SpeedNow() { return std::to_string(std::lround(Player().GetSpeed())); }
    // Frames until the start signal has been given.
    void UntilStartSignal() {
        while (Hub().RaceStartTime < 0 && Now() < 30.0) Frames(1);
        ASSERT_GE(Hub().RaceStartTime, 0.0);
    }
};

TEST(RaceHudClock, ShowsMinutesSecondsAndTenthsCutNotRounded) {
    const struct {
        double seconds;
        const char* shown;
    } cases[] = {
        {0.0, "00:00.0"},  {-3.0, "00:00.0"}, {0.1, "00:00.1"},   {9.99, "00:09.9"},
        {59.95, "00:59.9"}, {61.25, "01:01.2"}, {600.0, "10:00.0"}, {3599.9, "59:59.9"},
    };
    for (const auto& c : cases) EXPECT_EQ(RaceHud::FormatRaceTime(c.seconds), c.shown) << c.seconds;
}

// The autopilot wins the race: every frame the read-out agrees with the car, the chain and the
// clock; before and after the race the panel is down and the speedometer still reads.
TEST_F(RaceHudRead, FollowsTheCarTheChainAndTheClockThroughARaceAndHidesOutsideIt) {
    Build(4, 40.0f);
    Frames(2);
    EXPECT_FALSE(PanelUp());
    EXPECT_EQ(Shown(Hud().SpeedLabel), SpeedNow());

    Hub().MissionRace(0, MissionType::Race, 0);
    while (Hub().RaceStartTime < 0 && Now() < 30.0) {
        Frames(1);
        // Between the set-up and the start signal the clock stands at zero.
        if (Hub().RaceRunning && PanelUp()) {
            EXPECT_EQ(Shown(Hud().RaceTimeLabel), "00:00.0");
        }
    }
    ASSERT_TRUE(Hub().RaceRunning);
    AI()->GetComponent<AIDriver>()->maximumSpeed = 25.0f;  // a rival the player can beat
    std::string error;
    ASSERT_NE(Autopilot::Engage(W(), &error), nullptr) << error;

    const double start = Hub().RaceStartTime;
    int topSpeed = 0, lastCount = 0;
    while (Hub().RaceRunning && Now() < 90.0) {
        Frames(1);
        if (!Hub().RaceRunning) break;
        EXPECT_TRUE(PanelUp());
        EXPECT_EQ(Shown(Hud().SpeedLabel), SpeedNow());
        EXPECT_EQ(Shown(Hud().CheckpointLabel), std::to_string(Hub().CurrentCheckpoint) + "/4");
        EXPECT_EQ(Shown(Hud().RaceTimeLabel), RaceHud::FormatRaceTime(Now() - start));
        EXPECT_GE(Hub().CurrentCheckpoint, lastCount);
        lastCount = Hub().CurrentCheckpoint;
        topSpeed = std::max(topSpeed, std::stoi(Shown(Hud().SpeedLabel)));
    }
    ASSERT_FALSE(Hub().RaceRunning);
    ASSERT_TRUE(Hub().isWin);
    EXPECT_EQ(lastCount, 3);  // the finish ends the race before a fourth count
    EXPECT_GT(topSpeed, 30);

    // The clock stopped at the finish and holds there; the panel is down.
    const std::string finalTime = RaceHud::FormatRaceTime(Hub().RaceEndTime - start);
    Frames(1);
    EXPECT_EQ(Shown(Hud().RaceTimeLabel), finalTime);
    EXPECT_FALSE(PanelUp());
    Frames(64);
    EXPECT_EQ(Shown(Hud().RaceTimeLabel), finalTime);
    EXPECT_EQ(Shown(Hud().CheckpointLabel), "3/4");
    EXPECT_FALSE(PanelUp());
    EXPECT_EQ(Shown(Hud().SpeedLabel), SpeedNow());
}

// Level on the grid the player is first; the AI driving off while the player waits puts the
// player second; the player put ahead of it is first again.
TEST_F(RaceHudRead, ThePlaceFlipsWithWhoIsFurtherAlongTheCourse) {
    Build(4, 40.0f);
    StartRaceSetUp();
    Frames(1);
    EXPECT_EQ(Hud().Place(), 1);
    EXPECT_EQ(Shown(Hud().PositionLabel), "1st");

    UntilStartSignal();
    Player().SetCanControl(false);  // the player waits on the grid
    while (AI()->GetTransform().GetPosition().z < 25.0f && Now() < 60.0) Frames(1);
    Frames(1);
    EXPECT_EQ(Hud().Place(), 2);
    EXPECT_EQ(Shown(Hud().PositionLabel), "2nd");

    const Vec3 ai = AI()->GetTransform().GetPosition();
    VehicleSceneManager::Transport(Player(), {3, 0.6f, ai.z + 15.0f}, Identity());
    Frames(2);
    EXPECT_EQ(Hud().Place(), 1);
    EXPECT_EQ(Shown(Hud().PositionLabel), "1st");
}

// The voice lines are sound spots beside their gates, heard in every race, not only the first.
TEST_F(RaceHudRead, AVoiceSpotSpeaksWhenThePlayerPassesItInALaterRaceToo) {
    Build(4, 40.0f);
    Prefs().SetInt(keys::AudioPlayed, 1);  // a race has been finished before
    Hub().MissionRace(0, MissionType::Race, 0);
    UntilStartSignal();
    GameObject* spot = Race().RaceIndicators->FindChild("CheckpointVoice0");
    ASSERT_NE(spot, nullptr);
    EXPECT_TRUE(spot->IsLive());
    StopCues();
    Park(Player(), Gate(0));
    Frames(2);
    EXPECT_TRUE(CuePlaying("VoiceNiceStart"));
    EXPECT_EQ(Hub().CurrentCheckpoint, 1);
    EXPECT_TRUE(W().GetLog().Contains("Activate"));
}

}  // namespace
}  // namespace sl::testing
