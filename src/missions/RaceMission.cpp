// The street race, campaign and side: the course and both cars on the grid, the release at the
// start signal, and the settlement of a win or a loss.
//
// What it pays: a campaign win MissionReward + the checkpoint bonuses, a side win 1000 + the
// bonuses, both 10 rank points; a loss nothing. A lost campaign race past the first is offered
// again (retry, or the failure notice); the first race is never failed for good: it starts
// again at once. Whatever its result, a side race moves the side cycles on.

#include <memory>
#include <string>

#include "missions/CampaignData.h"
#include "missions/MissionHost.h"
#include "missions/MissionKind.h"
#include "missions/MissionSteps.h"
#include "missions/OWCarAIReset.h"
#include "missions/OWMissionManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/SceneOps.h"
#include "platform/World.h"
#include "platform/vehicles/AIDriver.h"
#include "platform/vehicles/CarCamera.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSceneManager.h"
#include "profile/ProfileKeys.h"
#include "progression/OWCreditManager.h"

namespace sl {

namespace {

class RaceMission final : public MissionKind {
public:
    explicit RaceMission(bool side) : side_(side) {}

    std::string_view Name() const override { return side_ ? "SideRace" : "Race"; }
    bool IsCampaignKind() const override { return !side_; }
    CallEnding OnCallEnd() const override { return side_ ? CallEnding::None : CallEnding::RacePoint; }
    bool IsSide() const override { return side_; }
    bool RetryWhenLost() const override { return !side_; }

    void ReadStoredSetUp(OWMissionManager& calls, MissionHost* host) const override {
        if (!side_) return;
        calls.AIIndex = calls.StoredIndex(keys::SideRaceAIIndex, 0, host ? host->Mission().AICars.size() : 0, "AI cars");
        calls.ScenarioIndex =
            calls.StoredIndex(keys::SideRaceScenarioIndex, 0, host ? host->Mission().raceData.size() : 0, "race courses");
        calls.RivalPace = calls.SideRivalPace;
    }

    bool CanStart(MissionHost& host, const MissionStart& start) const override {
        if (host.Mission().Course(start.ScenarioIndex)) return true;
        host.HostWorld().GetLog().Write("GameplayManager: no race course " + std::to_string(start.ScenarioIndex));
        return false;
    }

    bool SetUp(MissionHost& host, const MissionStart& start) const override;
    void Start(MissionHost& host) const override;
    // The hub's objective is the chain of checkpoints still to pass.
    AutopilotTurn AutopilotPlay(MissionHost&) const override { return {true, {}}; }
    bool Settle(MissionHost& host) const override;

    void CheckRecord(const OWMission& m, const std::string& where, CampaignCheck& check) const override {
        check.Index(where, "ScenarioIndex", m.ScenarioIndex, check.limits.scenarios, "race courses");
        check.Index(where, "AIIndex", m.AIIndex, check.limits.aiCars, "AI cars");
        check.Pace(where, "RivalPace", m.RivalPace);
    }

private:
    void SettleWin(MissionHost& host) const;
    void SettleLoss(MissionHost& host) const;

    bool side_;
};

void ShowCheckpoints(const RaceData& race, bool on) {
    for (const ObjectRef& cp : race.CheckpointTriggers) Show(cp, on);
}

bool RaceMission::SetUp(MissionHost& host, const MissionStart& start) const {
    MissionFields& m = host.Mission();
    const RaceData* race = m.Course(start.ScenarioIndex);
    if (!race) return true;
    World& world = host.HostWorld();

    // 1. The course.
    Show(race->WaypointContainer, true);
    Show(race->RaceIndicators, true);
    ShowCheckpoints(*race, false);
    m.CurrentCheckpoint = 0;
    m.ExtraReward = 0;
    Show(m.ObjectivesTag, false);
    if (!race->CheckpointTriggers.empty()) Show(race->CheckpointTriggers.front(), true);
    m.RaceRunning = true;
    m.RaceStartTime = -1.0;
    m.RaceEndTime = -1.0;

    // 2. Start poses, and the still camera while the cars are placed.
    m.PlayerSpawn = race->PlayerSpawn;
    m.AISpawn = race->AISpawn;
    host.SetCameraMode(CarCameraMode::Fixed);

    // 3, 4. Both cars on the grid, shown, waiting for the start signal. The hand brake that the
    // last finish pulled comes off: a code input holds under control too.
    if (VehicleController* car = host.PlayerCar()) {
        car->GetGameObject().SetActive(true);
        if (const GameObject* at = m.PlayerSpawn.Get())
            VehicleSceneManager::Transport(*car, at->GetTransform().GetPosition(), at->GetTransform().GetRotation());
        car->SetHandbrakeInput(0.0f);
        car->SetCanControl(false);
    }
    DestroyAICar(host);
    const GameObject* aiAt = m.AISpawn.Get();
    const bool haveTemplate = InRange(start.AIIndex, m.AICars.size()) && m.AICars[static_cast<size_t>(start.AIIndex)];
    if (!haveTemplate || !aiAt) {
        world.GetLog().Write("GameplayManager: no AI car " + std::to_string(start.AIIndex) + " for race course " +
                             std::to_string(start.ScenarioIndex));
    } else if (GameObject* copy = world.Instantiate(m.AICars[static_cast<size_t>(start.AIIndex)],
                                                    aiAt->GetTransform().GetPosition(),
                                                    aiAt->GetTransform().GetRotation())) {
        if (auto* ai = copy->GetComponent<VehicleController>()) {
            VehicleSceneManager::Transport(*ai, aiAt->GetTransform().GetPosition(), aiAt->GetTransform().GetRotation());
            ai->SetCanControl(false);
            m.AICar = ai;
        }
        if (auto* driver = copy->GetComponent<AIDriver>()) {
            driver->navigationMode = AINavigationMode::FollowWaypoints;
            driver->SetPath(race->WaypointContainer.Get());
            // The campaign's difficulty: the called race's pace, or the side races' own.
            const OWMissionManager* calls = host.Calls();
            driver->pace = calls ? calls->RivalPace : 1.0f;
        }
        if (!copy->GetComponent<OWCarAIReset>()) copy->AddComponent<OWCarAIReset>();
        copy->SetActive(true);
    }

    // 5. The banner.
    SetBanner(host, "STEER RACE", "STREET RACE");
    return true;
}

void RaceMission::Start(MissionHost& host) const {
    MissionFields& m = host.Mission();
    if (VehicleController* car = host.PlayerCar()) car->SetCanControl(true);
    m.ObjectiveRaceKey = Translate(host.HostWorld(), "ObjectiveRaceKey");
    SetText(m.ObjectiveLabel, m.ObjectiveRaceKey);
    Show(m.ObjectivesTag, true);
    if (VehicleController* ai = m.AICar.Get()) ai->SetCanControl(true);
    m.ExtraReward = 0;
    m.RaceStartTime = host.HostWorld().GetTime().time;
}

bool RaceMission::Settle(MissionHost& host) const {
    if (side_) {
        // Whatever the result, the next side race is another one.
        Preferences& prefs = host.HostWorld().Prefs();
        prefs.SetInt(keys::SideRaceAIIndex, Cycle(prefs.GetInt(keys::SideRaceAIIndex), kSideCycleCars, 1));
        prefs.SetInt(keys::SideRaceScenarioIndex,
                     Cycle(prefs.GetInt(keys::SideRaceScenarioIndex), kSideCyclePlaces, 0));
        prefs.Save();
    }
    if (host.Mission().isWin)
        SettleWin(host);
    else
        SettleLoss(host);
    return true;
}

void RaceMission::SettleWin(MissionHost& host) const {
    MissionFields& m = host.Mission();
    World& world = host.HostWorld();
    if (side_) m.SideMissionActive = false;
    m.MissionActivated = false;
    Show(m.FinishScreen, false);
    if (!side_) host.AdvanceCampaign();
    host.SetCameraMode(CarCameraMode::Cinematic);
    if (side_) {
        host.SetNoticeText(Translate(world, "NotificationRewardAdded"));
        host.Respawn(true);
        host.ShowNoticeAfter(kSettleNoticeDelay);
        host.Pay(OWCreditManager::ClampedSum(m.ExtraReward, MissionPay::kSideMissionReward));
    } else {
        host.Respawn(true);
        const int32_t reward = OWCreditManager::ClampedSum(CalledReward(host), m.ExtraReward);
        host.Pay(reward);
        host.SetNoticeText(Translate(world, "NotificationRewardAdded") + " " + std::to_string(reward));
        if (HasEndNotice(host)) host.ShowNoticeAfter(kSettleNoticeDelay);
    }
    m.ExtraReward = 0;
    if (side_) {
        host.ShowGaragePointIfVisited();
        host.ShowRacePoints();
    } else {
        host.PointsAndGarage();
    }
    m.isWin = false;
    host.AddPointsAfter(kSettlePointsDelay, true);
}

void RaceMission::SettleLoss(MissionHost& host) const {
    MissionFields& m = host.Mission();
    Show(m.FinishScreen, false);
    if (side_) {
        host.FailedCall();
        m.SideMissionActive = false;
        host.ShowGaragePointIfVisited();
        host.ShowRacePoints();
        return;
    }
    if (CampaignMission(host) != 0) {
        host.FailedCall();
        host.PointsAndGarage();
        return;
    }
    // The first race is never failed for good: it starts again at once.
    host.RestartCalledMission();
}

}  // namespace

std::shared_ptr<const MissionKind> MakeRaceMission(bool side) { return std::make_shared<RaceMission>(side); }

}  // namespace sl
