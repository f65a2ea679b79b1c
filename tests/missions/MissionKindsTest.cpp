// The mission kinds' table: every built-in kind has its row with its own name, and a kind added
// by a test alone (one class and one row) is called, accepted, set up, started, driven and
// settled through the same flow as the built-in ones.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "missions/MissionHost.h"
#include "missions/MissionKind.h"
#include "missions/MissionSteps.h"
#include "platform/SceneOps.h"
#include "platform/ui/Button.h"
#include "platform/vehicles/Autopilot.h"
#include "world/SettlementFixture.h"

namespace sl::testing {
namespace {

TEST(MissionKinds, EveryBuiltInTypeHasItsRowUnderItsOwnName) {
    for (int32_t t = 0; t <= static_cast<int32_t>(MissionType::Undercover); ++t) {
        const auto type = static_cast<MissionType>(t);
        const MissionKind* kind = MissionKinds::Builtin().Find(type);
        ASSERT_NE(kind, nullptr) << t;
        EXPECT_EQ(kind->Name(), MissionTypeName(type));
        // The calls offer the campaign's kinds at a race point, except the message step.
        EXPECT_EQ(kind->IsCampaignKind(), t <= static_cast<int32_t>(MissionType::Message)) << t;
        EXPECT_EQ(kind->HasRacePoint(), kind->IsCampaignKind() && type != MissionType::Message) << t;
        EXPECT_EQ(kind->IsSide(), IsSideMission(type) || type == MissionType::Undercover) << t;
    }
    EXPECT_EQ(MissionKinds::Builtin().Find(static_cast<MissionType>(42)), nullptr);
}

// A time trial: the course alone against the clock, paid by how many checkpoints it had.
constexpr auto kTimeTrial = static_cast<MissionType>(100);
constexpr int32_t kPayPerCheckpoint = 111;

class TimeTrialKind final : public MissionKind {
public:
    std::string_view Name() const override { return "TimeTrial"; }
    bool SetUp(MissionHost& host, const MissionStart& start) const override {
        MissionFields& m = host.Mission();
        const RaceData* race = m.Course(start.ScenarioIndex);
        if (!race) return false;
        m.CurrentCheckpoint = 0;
        m.RaceRunning = true;
        Show(race->CheckpointTriggers.front(), true);
        if (VehicleController* car = host.PlayerCar()) {
            const GameObject& at = *race->PlayerSpawn;
            VehicleSceneManager::Transport(*car, at.GetTransform().GetPosition(), at.GetTransform().GetRotation());
            car->SetCanControl(false);
        }
        SetBanner(host, "STEER RACE", "TIME TRIAL");
        return true;
    }
    void Start(MissionHost& host) const override {
        if (VehicleController* car = host.PlayerCar()) car->SetCanControl(true);
    }
    bool Settle(MissionHost& host) const override {
        MissionFields& m = host.Mission();
        m.MissionActivated = false;
        Show(m.FinishScreen, false);
        host.Pay(m.isWin ? kPayPerCheckpoint * static_cast<int32_t>(m.Course(m.CurrentScenario)->CheckpointTriggers.size())
                         : 0);
        host.Respawn(false);
        return true;
    }
};

class MissionKindAdded : public SettlementFixture {};

TEST_F(MissionKindAdded, IsPlayedThroughTheFinishScreenByTheSameFlow) {
    BuildSettlement();
    GameplayManager& hub = Hub();
    GetMissionKinds(W()).Register(kTimeTrial, std::make_shared<TimeTrialKind>());
    const int32_t before = Money();

    // Accepted as any mission is: through the calls, which start it through the hub.
    Calls().missionType = kTimeTrial;
    Calls().AIIndex = 0;
    Calls().ScenarioIndex = 0;
    Calls().AcceptMission();
    EXPECT_TRUE(hub.MissionActivated);
    EXPECT_EQ(hub.RunningMissionType, kTimeTrial);
    Seconds(0.5f + 1.0f / 64.0f);
    ASSERT_TRUE(hub.RaceRunning) << "the kind's set-up ran after the transition";
    EXPECT_EQ(Visible(hub.RaceInfoScribbleText), "TIME TRIAL");
    EXPECT_EQ(Visible(hub.RaceBottomText), hub.MissionCallName) << "the shared banner line";
    EXPECT_FALSE(Player().CanControl());

    // The countdown hands over control; the autopilot drives the chain the hub keeps.
    std::string error;
    ASSERT_NE(Autopilot::Engage(W(), &error), nullptr) << error;
    while (hub.RaceRunning && Now() < 90.0) Frames(1);
    ASSERT_FALSE(hub.RaceRunning) << "the chain finished the run";
    EXPECT_TRUE(hub.isWin);
    EXPECT_FALSE(hub.AICar);
    Seconds(1.0f);
    ASSERT_TRUE(Live(hub.FinishScreen));
    EXPECT_FALSE(hub.RetryButton->GetGameObject().IsActiveSelf()) << "the kind offers no retry";

    // The finish screen's continue settles through the kind, once.
    hub.FinishScreenContinue();
    EXPECT_EQ(Money(), before + kPayPerCheckpoint);
    EXPECT_FALSE(hub.MissionActivated);
    hub.FinishScreenContinue();
    EXPECT_EQ(Money(), before + kPayPerCheckpoint);
    UntilBackInTheCity();
    EXPECT_TRUE(Player().CanControl()) << "back in the city";
    EXPECT_FALSE(W().GetLog().Contains("nothing to settle"));
}

TEST_F(MissionKindAdded, AnUnknownKindIsRefusedByTheCallsAndSettlesNothing) {
    BuildSettlement();
    Calls().missionType = static_cast<MissionType>(101);
    Calls().AcceptMission();
    EXPECT_FALSE(Hub().MissionActivated);
    EXPECT_TRUE(W().GetLog().Contains("cannot start a mission of kind 101"));

    Hub().RunningMissionType = static_cast<MissionType>(101);
    Hub().FinishScreen->SetActive(true);
    Hub().FinishScreenContinue();
    EXPECT_TRUE(W().GetLog().Contains("nothing to settle for a mission of kind"));
}

}  // namespace
}  // namespace sl::testing
