// The mission flow every kind goes through: the transition, the kind's set-up, the title
// banner, the countdown, the release of the cars, the checkpoint chain and the finish. What a
// kind does at each step is its own (missions/MissionKind.h, one file per kind).
//
// Index:
//   [Helpers]       the checkpoints, the drift switch, the autopilot's objective
//   [Entry]         MissionRace, StartRaceAfterTransition
//   [Banner]        ShowRaceInfo, CountdownAndStart
//   [Start]         StartRace, HideTutorialPopup
//   [Racing]        CheckpointTriggererd, FinishRace
//   [Objective]     ShowMissionObjectives
//   [Retry, leave]  RetryMission, LeaveMissionAndRestart

#include <string>

#include "missions/MissionKind.h"
#include "missions/MissionSteps.h"
#include "missions/OWMissionManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/SceneOps.h"
#include "platform/World.h"
#include "platform/media/AudioSystem.h"
#include "platform/ui/Button.h"
#include "platform/vehicles/Autopilot.h"
#include "platform/vehicles/CarCamera.h"
#include "platform/vehicles/VehicleController.h"
#include "profile/ProfileKeys.h"
#include "world/GameplayManager.h"
#include "world/NosBarCheck.h"

namespace sl {

namespace {

// ============================================================================================
// [Helpers]
// ============================================================================================

constexpr float kTransitionWait = 0.5f;
constexpr float kBannerStill = 2.5f;
constexpr float kBannerCinematic = 2.9f;
constexpr float kCountdownLead = 1.5f;
constexpr float kCountdownStep = 1.0f;
constexpr int kStartDrivingPreset = 5;  // every race starts with the drift switch off

void ShowCheckpoints(const RaceData& race, bool on) {
    for (const ObjectRef& cp : race.CheckpointTriggers) Show(cp, on);
}

// The HUD drift switch goes off with the street preset, and the choice is kept. Without a
// dashboard the car and the stored choice are switched all the same.
void DriftSwitchOff(GameplayManager& hub) {
    if (NosBarCheck* dashboard = hub.DriftOffDashboard.Get()) {
        dashboard->SetSetDriftOff(kStartDrivingPreset);
        return;
    }
    const MissionKind* kind = FindMissionKind(hub.GetWorld(), hub.CurrentMissionType());
    if (VehicleController* car = kind ? kind->MissionCar(hub) : hub.PlayerCar())
        car->SetDrivingPreset(kStartDrivingPreset);
    hub.Prefs().SetInt(keys::DriftMode, kStartDrivingPreset);
}

// The autopilot drives the running race through the checkpoints still to pass, else to what
// the running mission's kind names (a delivery's drop-off). Registered once per hub; the
// registry drops it with the hub's object.
void RegisterRaceObjective(GameplayManager& hub) {
    if (hub.RaceObjectiveRegistered) return;
    hub.RaceObjectiveRegistered = true;
    Ref<GameplayManager> self(&hub);
    Autopilot::RegisterObjectiveProvider(hub.GetWorld(), hub.GetGameObject(), [self](World& world) {
        AutopilotObjective o;
        const GameplayManager* h = self.Get();
        if (!h) return o;
        o.checkpoints = h->RemainingCheckpoints();
        if (o.checkpoints.empty())
            if (const MissionKind* kind = FindMissionKind(world, h->CurrentMissionType())) kind->Objective(*h, o);
        return o;
    });
}

}  // namespace

// ============================================================================================
// [Entry]
// ============================================================================================

void GameplayManager::MissionRace(int AIIndex, MissionType missionType, int ScenarioIndex) {
    if (const MissionKind* kind = FindMissionKind(GetWorld(), missionType);
        kind && !kind->CanStart(*this, MissionStart{AIIndex, ScenarioIndex}))
        return;
    ShowOverlay(TransitionOnly);
    Show(MobileControlsUI, false);
    Show(TopArea, false);
    CurrentScenario = ScenarioIndex;
    RunningMissionType = missionType;
    RunningAIIndex = AIIndex;
    RunningScenarioIndex = ScenarioIndex;
    RegisterRaceObjective(*this);
    StartSequence(StartRaceAfterTransition(AIIndex, missionType, ScenarioIndex));
}

Sequence GameplayManager::StartRaceAfterTransition(int AIIndex, MissionType missionType, int ScenarioIndex) {
    co_await WaitSeconds(kTransitionWait);
    const MissionKind* kind = FindMissionKind(GetWorld(), missionType);
    if (!kind || !kind->SetUp(*this, MissionStart{AIIndex, ScenarioIndex})) co_return;
    SetText(RaceBottomText, kind->BannerBottomLine(*this));
    StartSequence(ShowRaceInfo());
}

// ============================================================================================
// [Banner]
// ============================================================================================

Sequence GameplayManager::ShowRaceInfo() {
    Show(RaceInfoMainUI, true);
    co_await WaitSeconds(kBannerStill);
    SetCameraMode(CarCameraMode::Cinematic);
    co_await WaitSeconds(kBannerCinematic);
    Show(RaceInfoMainUI, false);
    SetCameraMode(CarCameraMode::Chase);
    ChangeCameraType();
    StartSequence(CountdownAndStart());
}

Sequence GameplayManager::CountdownAndStart() {
    co_await WaitSeconds(kCountdownLead);
    countDown = countMax;
    while (countDown >= 0) {
        // The HUD comes back with the last number; a countdown that has none brings it with
        // the start signal.
        if (countDown == 1 || (countDown == 0 && countMax < 1)) {
            Show(MobileControlsUI, true);
            DriftSwitchOff(*this);
            if (EnableEMP) Show(EMPButton, true);
            Show(TopArea, true);
        }
        Show(At(CountDownUI, countDown), true);
        if (countDown == 0) StartRace();
        co_await WaitSeconds(kCountdownStep);
        Show(At(CountDownUI, countDown), false);
        countDown -= 1;
    }
}

// ============================================================================================
// [Start]
// ============================================================================================

MissionType GameplayManager::CurrentMissionType() const {
    if (const OWMissionManager* calls = missionManager.Get()) return calls->missionType;
    return RunningMissionType;
}

void GameplayManager::StartRace() {
    if (const MissionKind* kind = FindMissionKind(GetWorld(), CurrentMissionType())) kind->Start(*this);
}

void GameplayManager::HideTutorialPopup() {
    if (const MissionKind* kind = FindMissionKind(GetWorld(), CurrentMissionType())) kind->TutorialDismissed(*this);
}

// ============================================================================================
// [Racing]
// ============================================================================================

void GameplayManager::CheckpointTriggererd(bool isLast) {
    const RaceData* race = Course(CurrentScenario);
    if (!RaceRunning || !race) return;
    if (!isLast) {
        Show(At(race->CheckpointTriggers, CurrentCheckpoint), false);
        CurrentCheckpoint += 1;
        Show(At(race->CheckpointTriggers, CurrentCheckpoint), true);
        SetText(ScoreLabel, Translate(GetWorld(), "Checkpoint") + " <color=green>+" +
                                std::to_string(ExtraMissionReward) + "</color>");
        ExtraReward += ExtraMissionReward;
        Show(ScoreNotification, true);
        return;
    }
    ShowCheckpoints(*race, false);
    Prefs().SetInt(keys::AudioPlayed, 1);
    Show(ObjectivesTag, false);
    FinishRace(true);
}

void GameplayManager::FinishRace(bool iswin) {
    // Decided once: whatever else reaches the finish in this race finds it over.
    if (!RaceRunning) return;
    RaceRunning = false;
    World& world = GetWorld();
    if (RaceStartTime >= 0) RaceEndTime = world.GetTime().time;

    // 1. The titles, and the retry offer: only a lost campaign race past the first offers it.
    isWin = iswin;
    if (iswin) {
        SetText(FinishScribbleText, "RACE FINISED");
        SetText(FinishMainText, Translate(world, "RaceFinished"));
    } else {
        SetText(FinishScribbleText, "RACE FAILED");
        SetText(FinishMainText, Translate(world, "RaceFailed"));
    }
    const MissionKind* kind = FindMissionKind(world, CurrentMissionType());
    const bool offerRetry = !iswin && kind && kind->RetryWhenLost() && CampaignMission(*this) != 0;
    if (Button* retry = RetryButton.Get()) retry->GetGameObject().SetActive(offerRetry);

    // 2. Behind the overlay to the finish screen.
    Show(ObjectivesTag, false);
    ShowOverlay(TransitionOnly);
    StartSequence(ShowFinishScreen());

    // 3. The player's car parked, the still camera.
    if (VehicleController* car = PlayerCar()) {
        car->SetHandbrakeInput(1.0f);
        car->SetCanControl(false);
    }
    SetCameraMode(CarCameraMode::Fixed);

    // 4. The course put away and the AI's copy gone.
    if (const RaceData* race = Course(CurrentScenario)) {
        ShowCheckpoints(*race, false);
        Show(race->WaypointContainer, false);
        Show(race->RaceIndicators, false);
    }
    CurrentCheckpoint = 0;
    DestroyAICar(*this);
}

// ============================================================================================
// [Objective]
// ============================================================================================

void GameplayManager::ShowMissionObjectives(const std::string& text) {
    SetText(ObjectiveLabel, text);
    Show(ObjectivesTag, true);
    MissionObjectiveShown = true;
}

// ============================================================================================
// [Retry, leave]
// ============================================================================================

void GameplayManager::RetryMission() {
    Show(FinishScreen, false);
    if (Button* retry = RetryButton.Get()) retry->GetGameObject().SetActive(false);
    // The same mission again, accepted as the mission calls accept it: their current mission
    // is the one that ran. Without them the hub starts what it ran.
    if (OWMissionManager* calls = missionManager.Get()) {
        calls->AcceptMission();
        return;
    }
    MissionRace(RunningAIIndex, RunningMissionType, RunningScenarioIndex);
    MissionActivated = true;
    MissionObjectiveShown = false;
}

void GameplayManager::LeaveMissionAndRestart() {
    World& world = GetWorld();
    world.SetTimeScale(1.0f);
    GetAudio(world).SetPaused(false);
    world.Scenes().Load("OWLoading");
}

}  // namespace sl
