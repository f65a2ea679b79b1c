// Starting a mission and running a street race: the transition, the set-up by mission kind,
// the title banner, the countdown, the release of the cars, the checkpoint chain and the
// finish.
//
// Index:
//   [Helpers]       showing, the player's car, the course, terms, the drift switch
//   [Set-ups]       race, delivery, cop smash, undercover
//   [Entry]         MissionRace, StartRaceAfterTransition
//   [Banner]        ShowRaceInfo, CountdownAndStart
//   [Start]         StartRace, the delivery objective and cop release steps, HideTutorialPopup
//   [Racing]        CheckpointTriggererd, FinishRace, the autopilot's objective
//   [Objective]     ShowMissionObjectives
//   [Retry, leave]  RetryMission, LeaveMissionAndRestart

#include <string>
#include <string_view>

#include "garage/GetCustomizeData.h"
#include "missions/OWCarAIReset.h"
#include "missions/OWMissionManager.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "platform/media/AudioSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicles/AIDriver.h"
#include "platform/vehicles/Autopilot.h"
#include "platform/vehicles/CarCamera.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSceneManager.h"
#include "world/GameplayManager.h"
#include "world/NosBarCheck.h"
#include "profile/ProfileKeys.h"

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
constexpr float kDeliveryNoticeDelay = 2.5f;

void Show(const ObjectRef& o, bool on) {
    if (GameObject* obj = o.Get()) obj->SetActive(on);
}

void SetText(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.Get()) t->SetText(text);
}

std::string Translate(World& world, std::string_view term) { return GetLocalization(world).Translate(term); }

GameObject* At(const std::vector<ObjectRef>& list, int32_t i) {
    return i >= 0 && i < static_cast<int32_t>(list.size()) ? list[static_cast<size_t>(i)].Get() : nullptr;
}
VehicleController* At(const std::vector<Ref<VehicleController>>& list, int32_t i) {
    return i >= 0 && i < static_cast<int32_t>(list.size()) ? list[static_cast<size_t>(i)].Get() : nullptr;
}

void SetCameraMode(GameplayManager& hub, CarCameraMode mode) {
    if (CarCamera* cam = hub.Cam.Get()) cam->ChangeCamera(static_cast<int>(mode));
}

// The car the player drives now: the registered one, else the selected roster car.
VehicleController* PlayerCar(GameplayManager& hub) {
    if (VehicleController* car = VehicleSceneManager::GetPlayerVehicle(hub.GetWorld())) return car;
    return hub.SelectedCar();
}

// The car the player drives in the running mission.
VehicleController* MissionCar(GameplayManager& hub) {
    if (IsDelivery(hub.CurrentMissionType()))
        if (VehicleController* car = At(hub.PlayerCars, hub.DeliveryCarIndex)) return car;
    return PlayerCar(hub);
}

const RaceData* Course(const GameplayManager& hub, int32_t scenario) {
    if (scenario < 0 || scenario >= static_cast<int32_t>(hub.raceData.size())) return nullptr;
    return &hub.raceData[static_cast<size_t>(scenario)];
}

void ShowCheckpoints(const RaceData& race, bool on) {
    for (const ObjectRef& cp : race.CheckpointTriggers) Show(cp, on);
}

// The campaign mission the player is on: the mission calls' current one. Without them, the
// stored index they load it from (it only moves when a mission is settled).
int32_t CampaignMissionIndex(GameplayManager& hub) {
    if (const OWMissionManager* calls = hub.missionManager.Get()) return calls->CurrentMission;
    return hub.Prefs().GetInt(keys::OWMissioIndex);
}

// A campaign mission's banner names it as its call card did.
std::string BottomLine(const GameplayManager& hub) {
    return IsSideMission(hub.CurrentMissionType()) ? std::string("Side Mission") : hub.MissionCallName;
}

// The HUD drift switch goes off with the street preset, and the choice is kept. Without a
// dashboard the car and the stored choice are switched all the same.
void DriftSwitchOff(GameplayManager& hub) {
    if (NosBarCheck* dashboard = hub.DriftOffDashboard.Get()) {
        dashboard->SetSetDriftOff(kStartDrivingPreset);
        return;
    }
    if (VehicleController* car = MissionCar(hub)) car->SetDrivingPreset(kStartDrivingPreset);
    hub.Prefs().SetInt(keys::DriftMode, kStartDrivingPreset);
}

void HealthReset(GameplayManager& hub) {
    hub.percentDeliveryReward = 100.0f;
    hub.Damage = 100;
    hub.percent = 1.0f;
    if (Text* label = hub.DeliveryHealthLabel.Get()) label->SetText(std::to_string(hub.Damage) + " %");
    if (Image* bar = hub.DeliveryHealthbar.Get()) bar->SetFillAmount(1.0f);
}

void DestroyAICar(GameplayManager& hub) {
    if (VehicleController* ai = hub.AICar.Get()) hub.GetWorld().Destroy(&ai->GetGameObject());
    hub.AICar.Reset();
}

// Hands the player a car of the mission (the delivery car, the police car) in place of the one
// driven now.
void SwapPlayerCar(GameplayManager& hub, VehicleController& car) {
    World& world = hub.GetWorld();
    VehicleController* driven = VehicleSceneManager::GetPlayerVehicle(world);
    VehicleSceneManager::DeRegisterPlayerVehicle(world);
    if (driven && driven != &car) driven->GetGameObject().SetActive(false);
    VehicleSceneManager::RegisterPlayerVehicle(world, car);
}

// The autopilot drives the running race through the checkpoints still to pass, and a delivery
// to its drop-off. Registered once per hub; the registry drops it with the hub's object.
void RegisterRaceObjective(GameplayManager& hub) {
    if (hub.RaceObjectiveRegistered) return;
    hub.RaceObjectiveRegistered = true;
    Ref<GameplayManager> self(&hub);
    Autopilot::RegisterObjectiveProvider(hub.GetWorld(), hub.GetGameObject(), [self](World&) {
        AutopilotObjective o;
        const GameplayManager* h = self.Get();
        if (!h) return o;
        o.checkpoints = h->RemainingCheckpoints();
        if (o.checkpoints.empty() && h->MissionActivated && IsDelivery(h->CurrentMissionType()))
            if (GameObject* drop = At(h->DeliveryDropOff, h->DeliveryIndex); drop && drop->IsLive())
                o.point = drop->GetTransform().GetPosition();
        return o;
    });
}

}  // namespace

// ============================================================================================
// [Set-ups]
// ============================================================================================

namespace {

void SetUpRace(GameplayManager& hub, int AIIndex, int ScenarioIndex) {
    const RaceData* race = Course(hub, ScenarioIndex);
    if (!race) return;
    World& world = hub.GetWorld();

    // 1. The course.
    Show(race->WaypointContainer, true);
    Show(race->RaceIndicators, true);
    ShowCheckpoints(*race, false);
    hub.CurrentCheckpoint = 0;
    hub.ExtraReward = 0;
    Show(hub.ObjectivesTag, false);
    if (!race->CheckpointTriggers.empty()) Show(race->CheckpointTriggers.front(), true);
    hub.RaceRunning = true;

    // 2. Start poses, and the still camera while the cars are placed.
    hub.PlayerSpawn = race->PlayerSpawn;
    hub.AISpawn = race->AISpawn;
    SetCameraMode(hub, CarCameraMode::Fixed);

    // 3, 4. Both cars on the grid, shown, waiting for the start signal. The hand brake that the
    // last finish pulled comes off: a code input holds under control too.
    if (VehicleController* car = PlayerCar(hub)) {
        car->GetGameObject().SetActive(true);
        if (const GameObject* at = hub.PlayerSpawn.Get())
            VehicleSceneManager::Transport(*car, at->GetTransform().GetPosition(), at->GetTransform().GetRotation());
        car->SetHandbrakeInput(0.0f);
        car->SetCanControl(false);
    }
    DestroyAICar(hub);
    const GameObject* aiAt = hub.AISpawn.Get();
    const bool haveTemplate = AIIndex >= 0 && AIIndex < static_cast<int>(hub.AICars.size()) &&
                              hub.AICars[static_cast<size_t>(AIIndex)];
    if (!haveTemplate || !aiAt) {
        hub.GetLog().Write("GameplayManager: no AI car " + std::to_string(AIIndex) + " for race course " +
                           std::to_string(ScenarioIndex));
    } else if (GameObject* copy = world.Instantiate(hub.AICars[static_cast<size_t>(AIIndex)],
                                                    aiAt->GetTransform().GetPosition(),
                                                    aiAt->GetTransform().GetRotation())) {
        if (auto* ai = copy->GetComponent<VehicleController>()) {
            VehicleSceneManager::Transport(*ai, aiAt->GetTransform().GetPosition(), aiAt->GetTransform().GetRotation());
            ai->SetCanControl(false);
            hub.AICar = ai;
        }
        if (auto* driver = copy->GetComponent<AIDriver>()) {
            driver->navigationMode = AINavigationMode::FollowWaypoints;
            driver->SetPath(race->WaypointContainer.Get());
        }
        if (!copy->GetComponent<OWCarAIReset>()) copy->AddComponent<OWCarAIReset>();
        copy->SetActive(true);
    }

    // 5. The banner.
    hub.RaceInfoKey = Translate(world, "STEER RACE");
    SetText(hub.RaceInfoText, hub.RaceInfoKey);
    SetText(hub.RaceInfoScribbleText, "STREET RACE");
}

void SetUpDelivery(GameplayManager& hub) {
    World& world = hub.GetWorld();
    hub.ExtraReward = 0;
    Show(hub.ObjectivesTag, false);
    SetCameraMode(hub, CarCameraMode::Fixed);
    // Every delivery starts on a whole car: a busted delivery is never settled with a health
    // reset, so nothing else brings the health back before the next one.
    HealthReset(hub);

    VehicleController* car = At(hub.PlayerCars, hub.DeliveryCarIndex);
    const GameObject* pickup = At(hub.DeliveryPickups, hub.DeliveryIndex);
    if (!car || !pickup) {
        hub.GetLog().Write("GameplayManager: no delivery car " + std::to_string(hub.DeliveryCarIndex) +
                           " or pick-up " + std::to_string(hub.DeliveryIndex));
    } else {
        SwapPlayerCar(hub, *car);
        car->GetGameObject().SetActive(true);
        VehicleSceneManager::Transport(*car, pickup->GetTransform().GetPosition(), pickup->GetTransform().GetRotation());
        car->SetHandbrakeInput(0.0f);
        car->SetCanControl(false);
        if (auto* look = car->GetComponent<GetCustomizeData>()) look->LoadDeliveryData();
    }
    hub.RaceInfoKey = Translate(world, "TRANSPORTER");
    SetText(hub.RaceInfoText, hub.RaceInfoKey);
    SetText(hub.RaceInfoScribbleText, "TRANSPORTER");
}

void SetUpCopSmash(GameplayManager& hub) {
    World& world = hub.GetWorld();
    hub.EnableEMP = true;
    hub.ExtraReward = 0;
    Show(hub.ObjectivesTag, false);
    SetCameraMode(hub, CarCameraMode::Fixed);

    // Each cop on a point drawn from all but the last, never the previous cop's. With a single
    // drawable point there is no other to draw, so the cops share it rather than wait forever;
    // with none they stay where they are. Every cop waits for the release all the same.
    const int drawable = static_cast<int>(hub.CopSmashSpawnPoints.size()) - 1;
    if (drawable < 2 && hub.CopCars.size() > 1)
        hub.GetLog().WriteOnce("GameplayManager.copSpawns",
                               "GameplayManager: a cop smash with two cops or more needs three spawn points");
    int previous = -1;
    for (const Ref<VehicleController>& ref : hub.CopCars) {
        VehicleController* cop = ref.Get();
        if (!cop) continue;
        cop->SetCanControl(false);
        if (drawable < 1) continue;
        int r = world.GetRandom().Range(0, drawable);
        while (drawable > 1 && r == previous) r = world.GetRandom().Range(0, drawable);
        if (const GameObject* at = At(hub.CopSmashSpawnPoints, r))
            VehicleSceneManager::Transport(*cop, at->GetTransform().GetPosition(),
                                           at->GetTransform().GetRotation());
        previous = r;
    }

    if (VehicleController* car = PlayerCar(hub)) {
        car->SetCanControl(false);
        car->GetGameObject().SetActive(true);
    }
    hub.RaceInfoKey = Translate(world, "GETAWAY");
    SetText(hub.RaceInfoText, hub.RaceInfoKey);
    SetText(hub.RaceInfoScribbleText, "GETAWAY");
}

// The player gets one of his own police cars: the hub's cop cars are the AI police, which
// would chase the car they were lent as.
void SetUpUndercover(GameplayManager& hub) {
    hub.ExtraReward = 0;
    Show(hub.ObjectivesTag, false);
    SetCameraMode(hub, CarCameraMode::Fixed);
    VehicleController* car = At(hub.PlayerCopCars, hub.PlayerCopCarIndex);
    if (!car) {
        hub.GetLog().Write("GameplayManager: no police car " + std::to_string(hub.PlayerCopCarIndex) +
                           " for the player");
    } else {
        SwapPlayerCar(hub, *car);
        car->GetGameObject().SetActive(true);
        if (!hub.PlayerStartSpawns.empty()) {
            const int pick = hub.GetRandom().Range(0, static_cast<int>(hub.PlayerStartSpawns.size()));
            if (const GameObject* at = At(hub.PlayerStartSpawns, pick))
                VehicleSceneManager::Transport(*car, at->GetTransform().GetPosition(), at->GetTransform().GetRotation());
        }
        car->SetCanControl(false);
    }
    SetText(hub.RaceInfoScribbleText, "UNDERCOVER");
}

}  // namespace

// ============================================================================================
// [Entry]
// ============================================================================================

void GameplayManager::MissionRace(int AIIndex, MissionType missionType, int ScenarioIndex) {
    if (IsRace(missionType) && !Course(*this, ScenarioIndex)) {
        GetLog().Write("GameplayManager: no race course " + std::to_string(ScenarioIndex));
        return;
    }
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
    switch (missionType) {
        case MissionType::Race:
        case MissionType::SideRace:
            SetUpRace(*this, AIIndex, ScenarioIndex);
            break;
        case MissionType::Delivery:
        case MissionType::SideDelivery:
            SetUpDelivery(*this);
            break;
        case MissionType::CopSmash:
        case MissionType::SideCopSmash:
            SetUpCopSmash(*this);
            break;
        case MissionType::Undercover:
            SetUpUndercover(*this);
            break;
        case MissionType::Garage:
            // The step is done when the player leaves the garage; no banner.
            GoToGarage();
            co_return;
        case MissionType::Message:
        default:
            co_return;
    }
    SetText(RaceBottomText, missionType == MissionType::Undercover ? std::string("Hot Pursuit") : BottomLine(*this));
    StartSequence(ShowRaceInfo());
}

// ============================================================================================
// [Banner]
// ============================================================================================

Sequence GameplayManager::ShowRaceInfo() {
    Show(RaceInfoMainUI, true);
    co_await WaitSeconds(kBannerStill);
    SetCameraMode(*this, CarCameraMode::Cinematic);
    co_await WaitSeconds(kBannerCinematic);
    Show(RaceInfoMainUI, false);
    SetCameraMode(*this, CarCameraMode::Chase);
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

namespace {

void DeliveryObjectiveStep(GameplayManager& hub) {
    World& world = hub.GetWorld();
    Show(At(hub.DeliveryDropOff, hub.DeliveryIndex), true);
    Show(At(hub.DeliveryCopTrigger, hub.DeliveryIndex), true);
    hub.ObjectiveDeliverKey = Translate(world, "ObjectiveDeliverKey");
    SetText(hub.ObjectiveLabel, hub.ObjectiveDeliverKey);
    Show(hub.ObjectivesTag, true);
    Show(hub.RepairNotification, false);
    Show(hub.DeliveryStausBase, true);
    SetText(hub.NotificationText, Translate(world, "NotificationDeliverKey"));
    hub.StartSequence(hub.ShowNotification(kDeliveryNoticeDelay));
}

void CopReleaseStep(GameplayManager& hub) {
    for (const Ref<VehicleController>& ref : hub.CopCars) {
        if (VehicleController* cop = ref.Get()) {
            cop->GetGameObject().SetActive(true);
            cop->SetCanControl(true);
        }
    }
    // The police helicopter joins above heat level 1 once it patrols the city.
    hub.ObjectiveTakedownKey = Translate(hub.GetWorld(), "ObjectiveTakedownKey");
    SetText(hub.ObjectiveLabel, hub.ObjectiveTakedownKey);
    Show(hub.ObjectivesTag, true);
    Show(hub.CopSmashStausBase, true);
}

}  // namespace

MissionType GameplayManager::CurrentMissionType() const {
    if (const OWMissionManager* calls = missionManager.Get()) return calls->missionType;
    return RunningMissionType;
}

void GameplayManager::StartRace() {
    const MissionType kind = CurrentMissionType();
    switch (kind) {
        case MissionType::Race:
        case MissionType::SideRace: {
            if (VehicleController* car = PlayerCar(*this)) car->SetCanControl(true);
            ObjectiveRaceKey = Translate(GetWorld(), "ObjectiveRaceKey");
            SetText(ObjectiveLabel, ObjectiveRaceKey);
            Show(ObjectivesTag, true);
            if (VehicleController* ai = AICar.Get()) ai->SetCanControl(true);
            ExtraReward = 0;
            break;
        }
        case MissionType::Delivery:
        case MissionType::SideDelivery: {
            if (VehicleController* car = At(PlayerCars, DeliveryCarIndex)) {
                car->StartEngine();
                car->SetCanControl(true);
            }
            if (kind == MissionType::Delivery && !Prefs().HasKey(keys::Delivery_Tutorial)) {
                Show(DeliveryTutorial, true);
                break;
            }
            DeliveryObjectiveStep(*this);
            break;
        }
        case MissionType::CopSmash:
        case MissionType::SideCopSmash: {
            if (VehicleController* car = PlayerCar(*this)) car->SetCanControl(true);
            if (kind == MissionType::CopSmash && !Prefs().HasKey(keys::CopSmash_Tutorial)) {
                Show(CopSmashTutorial, true);
                break;
            }
            CopReleaseStep(*this);
            break;
        }
        default:
            break;
    }
}

void GameplayManager::HideTutorialPopup() {
    const MissionType kind = CurrentMissionType();
    if (kind == MissionType::CopSmash) {
        Prefs().SetString(keys::CopSmash_Tutorial, "Done");
        Show(CopSmashTutorial, false);
        CopReleaseStep(*this);
    } else if (kind == MissionType::Delivery) {
        Prefs().SetString(keys::Delivery_Tutorial, "Done");
        Show(DeliveryTutorial, false);
        DeliveryObjectiveStep(*this);
    }
}

// ============================================================================================
// [Racing]
// ============================================================================================

void GameplayManager::CheckpointTriggererd(bool isLast) {
    const RaceData* race = Course(*this, CurrentScenario);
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

    // 1. The titles, and the retry offer: only a lost campaign race past the first offers it.
    isWin = iswin;
    if (iswin) {
        SetText(FinishScribbleText, "RACE FINISED");
        SetText(FinishMainText, Translate(world, "RaceFinished"));
    } else {
        SetText(FinishScribbleText, "RACE FAILED");
        SetText(FinishMainText, Translate(world, "RaceFailed"));
    }
    const bool offerRetry =
        !iswin && CurrentMissionType() == MissionType::Race && CampaignMissionIndex(*this) != 0;
    if (Button* retry = RetryButton.Get()) retry->GetGameObject().SetActive(offerRetry);

    // 2. Behind the overlay to the finish screen.
    Show(ObjectivesTag, false);
    ShowOverlay(TransitionOnly);
    StartSequence(ShowFinishScreen());

    // 3. The player's car parked, the still camera.
    if (VehicleController* car = PlayerCar(*this)) {
        car->SetHandbrakeInput(1.0f);
        car->SetCanControl(false);
    }
    SetCameraMode(*this, CarCameraMode::Fixed);

    // 4. The course put away and the AI's copy gone.
    if (const RaceData* race = Course(*this, CurrentScenario)) {
        ShowCheckpoints(*race, false);
        Show(race->WaypointContainer, false);
        Show(race->RaceIndicators, false);
    }
    CurrentCheckpoint = 0;
    DestroyAICar(*this);
}

std::vector<ObjectRef> GameplayManager::RemainingCheckpoints() const {
    std::vector<ObjectRef> out;
    const RaceData* race = Course(*this, CurrentScenario);
    if (!RaceRunning || !race || CurrentCheckpoint < 0) return out;
    for (size_t i = static_cast<size_t>(CurrentCheckpoint); i < race->CheckpointTriggers.size(); ++i)
        out.push_back(race->CheckpointTriggers[i]);
    return out;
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
