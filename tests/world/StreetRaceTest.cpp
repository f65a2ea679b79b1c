// Street races in the real open world, from the city: on each course the autopilot drives the
// player through the chain and wins; idle, the player loses to the AI. The start keeps its
// moments, every checkpoint pays its bonus in order, and the AI's copy is gone at the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "missions/CheckpointTrigger.h"
#include "missions/OWMissionManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/vehicles/Autopilot.h"
#include "platform/vehicles/CarCamera.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSceneManager.h"
#include "world/OpenWorldFixture.h"
#include "profile/ProfileKeys.h"
#include "world/RaceStartWatch.h"

namespace sl::testing {
namespace {

constexpr int kFastCar = 11;  // the roster's quickest cars, for a race decided in a minute
constexpr int kSlowCar = 0;

class StreetRace : public OpenWorldFixture, public ::testing::WithParamInterface<int> {
protected:
    // A returning player, driving the given car in the city with no call ringing.
    void IntoTheCity(int car) {
        Start([car](Preferences& p) {
            p.SetInt(keys::FirstRun, 1);
            p.SetString(keys::AutoMission, "false");
            p.SetInt(keys::SelectedIndex, car);
            p.SetInt(keys::OWMissioIndex, 3);
        });
        Seconds(0.5f);
        ASSERT_TRUE(Click("SelectStory"));
        ASSERT_TRUE(Click("PlayButton"));
        Seconds(4.5f);
        hub_ = &Hub();
        player_ = VehicleSceneManager::GetPlayerVehicle(W());
        ASSERT_NE(player_, nullptr);
        ASSERT_TRUE(player_->CanControl());
    }
    double Now() { return W().GetTime().time; }
    // Accepts a street race as the race point does, on the campaign mission the profile is
    // at, and runs its start, checking every moment of it.
    void RaceStart(int aiCar, int course) {
        GameplayManager& hub = *hub_;
        ASSERT_TRUE(hub.missionManager);
        OWMissionManager& calls = *hub.missionManager;
        calls.GetMissionData();
        calls.missionType = MissionType::Race;
        calls.AIIndex = aiCar;
        calls.ScenarioIndex = course;
        const double t0 = Now();
        calls.AcceptMission();
        EXPECT_TRUE(hub.MissionActivated);
        RaceStartWatch watch(hub, *hub.Cam, *player_);
        while (Now() < t0 + RaceStartWatch::kStartLength) {
            Frames(1);
            watch.Poll(Now());
        }
        EXPECT_EQ(watch.events, RaceStartWatch::Expected(t0));
        // The banner's bottom line is the name on the call card.
        ASSERT_NE(calls.LoadedMission(), nullptr);
        EXPECT_FALSE(calls.LoadedMission()->MissionName.empty());
        EXPECT_EQ(hub.RaceBottomText->GetText(), calls.LoadedMission()->MissionName);
        ASSERT_TRUE(hub.RaceRunning);
        ASSERT_TRUE(hub.AICar);
    }

    GameplayManager* hub_ = nullptr;
    VehicleController* player_ = nullptr;
};

TEST_P(StreetRace, TheAutopilotWinsThroughEveryCheckpointInOrder) {
    const int course = GetParam();
    IntoTheCity(kFastCar);
    GameplayManager& hub = *hub_;
    std::string error;
    ASSERT_NE(Autopilot::Engage(W(), &error), nullptr) << error;
    RaceStart(kSlowCar, course);
    const RaceData& race = hub.raceData[static_cast<size_t>(course)];
    const auto n = static_cast<int>(race.CheckpointTriggers.size());
    const ObjectRef ai = &hub.AICar->GetGameObject();

    std::vector<int> passes;
    int sum = 0;
    int atFinish = -1;  // the checkpoint being driven for when the race was decided
    for (int last = 0; hub.RaceRunning && Now() < 240.0;) {
        const int before = hub.CurrentCheckpoint;
        Frames(1);
        if (!hub.RaceRunning) atFinish = before;
        if (hub.RaceRunning && hub.CurrentCheckpoint != last) {
            passes.push_back(hub.CurrentCheckpoint);
            const int bonus = race.CheckpointTriggers[static_cast<size_t>(last)]->GetComponent<CheckpointTrigger>()->CheckpointScore;
            EXPECT_GE(bonus, 10);
            EXPECT_LE(bonus, 24);
            EXPECT_EQ(bonus, hub.ExtraMissionReward);
            sum += bonus;
            last = hub.CurrentCheckpoint;
        }
    }
    ASSERT_FALSE(hub.RaceRunning) << "still racing at checkpoint " << hub.CurrentCheckpoint;
    EXPECT_TRUE(hub.isWin);
    std::vector<int> inOrder;
    for (int k = 1; k < n; ++k) inOrder.push_back(k);
    EXPECT_EQ(passes, inOrder);
    EXPECT_EQ(atFinish, n - 1);
    EXPECT_EQ(hub.ExtraReward, sum);
    EXPECT_FALSE(ai);
    EXPECT_FALSE(hub.AICar);
    for (const ObjectRef& cp : race.CheckpointTriggers) EXPECT_FALSE(cp->IsActiveSelf());
    EXPECT_FALSE(race.RaceIndicators->IsActiveSelf());
    EXPECT_EQ(Prefs().GetInt(keys::AudioPlayed), 1);
}

// Idle on the grid, the player is beaten: the AI reaches its own finish while the chain still
// waits at its first checkpoint.
TEST_P(StreetRace, AnIdlePlayerLosesToTheAI) {
    const int course = GetParam();
    IntoTheCity(kSlowCar);
    GameplayManager& hub = *hub_;
    RaceStart(kFastCar, course);
    const RaceData& race = hub.raceData[static_cast<size_t>(course)];
    const ObjectRef ai = &hub.AICar->GetGameObject();
    Vec3 aiAt{0};
    while (hub.RaceRunning && Now() < 240.0) {
        aiAt = ai->GetTransform().GetPosition();
        Frames(1);
    }
    ASSERT_FALSE(hub.RaceRunning);
    EXPECT_FALSE(hub.isWin);
    EXPECT_LT(Distance(aiAt, race.LastCheckpoint()->GetTransform().GetPosition()), 15.0f);
    EXPECT_EQ(hub.ExtraReward, 0);
    EXPECT_FALSE(ai);
    EXPECT_FALSE(hub.AICar);
    EXPECT_TRUE(hub.RetryButton->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(player_->CanControl());
}

INSTANTIATE_TEST_SUITE_P(EachCourse, StreetRace, ::testing::Values(0, 1, 2));

}  // namespace
}  // namespace sl::testing
