// The finish screen every mission ends on, and the settlement behind its continue button: the
// running mission's kind pays, moves the campaign or the side-mission cycles on and brings the
// player back into the city (what each kind pays is written in its own file); the steps the
// kinds share are here, as the hub's operations.
//
// Index:
//   [Finish screen]   ShowFinishScreen
//   [Settlement]      FinishScreenContinue
//   [Shared steps]    respawn, own car back, bail notice, points, failed call,
//                     health reset, pay, the campaign's advance, the restart of the called
//                     mission
//   [Double reward]   ShowDoubleRewardAd, DoubleRewardReceived
//   [Points]          ShowRankNotification
//   [Campaign steps]  MissionDone, UndercoverUnlockCheck, CompletegarageMission
//   [Reward panels]   UpdateCredits, ShowRewardMenu, HideRewardMenu, RewardReceived,
//                     ShowRepairAd

#include <string>

#include "ads/AdManager.h"
#include "ads/OWReward.h"
#include "missions/CampaignProgress.h"
#include "missions/MissionKind.h"
#include "missions/MapMission.h"
#include "missions/MissionSteps.h"
#include "missions/OWMissionManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/SceneOps.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/vehicles/AIDriver.h"
#include "platform/vehicles/CarCamera.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSceneManager.h"
#include "profile/ProfileKeys.h"
#include "progression/OWCreditManager.h"
#include "progression/OWRankManager.h"
#include "world/GameplayManager.h"

namespace sl {

namespace {

constexpr float kFinishScreenDelay = 0.7f;
constexpr float kAdDelay = 1.0f;
constexpr float kNoticeDelay = 2.5f;
constexpr float kUnlockCheckDelay = 1.2f;

}  // namespace

// ============================================================================================
// [Finish screen]
// ============================================================================================

Sequence GameplayManager::ShowFinishScreen() {
    // The finish holds the car now; a stun running out later must not hand it back.
    CancelPlayerStuns();
    co_await WaitSeconds(kFinishScreenDelay);
    Show(FinishScreen, true);
    Show(TransitionOnly, false);
    co_await WaitSeconds(kAdDelay);
    AdManager::ShowInterstitial(GetWorld());
}

// ============================================================================================
// [Settlement]
// ============================================================================================

void GameplayManager::FinishScreenContinue() {
    // Settled once, from the screen: a second press (or a script calling it again) would pay
    // the mission twice.
    if (GameObject* screen = FinishScreen.Get(); screen && !screen->IsActiveSelf()) return;
    // Only a lost campaign race offers the retry; it goes with the screen.
    if (Button* retry = RetryButton.Get()) retry->GetGameObject().SetActive(false);

    const MissionType type = CurrentMissionType();
    const MissionKind* kind = FindMissionKind(GetWorld(), type);
    if (!kind || !kind->Settle(*this))
        GetLog().Write("GameplayManager: nothing to settle for a mission of kind " +
                       std::string(kind ? kind->Name() : MissionTypeName(type)));
}

// ============================================================================================
// [Shared steps]
// ============================================================================================

void GameplayManager::Respawn(bool isDouble) {
    ShowOverlay(TransitionOnly);
    showDouble = isDouble;
    // The finish pulled the hand brake; the spawn hands the car back with control, and a code
    // input would hold against it.
    if (VehicleController* car = VehicleSceneManager::GetPlayerVehicle(GetWorld())) car->SetHandbrakeInput(0.0f);
    if (VehicleController* car = SelectedCar()) car->SetHandbrakeInput(0.0f);
    // The spawn registers the player's own car again; a mission's car stays behind hidden.
    if (VehicleController* driven = VehicleSceneManager::GetPlayerVehicle(GetWorld()); driven && driven != SelectedCar())
        driven->GetGameObject().SetActive(false);
    StartSequence(SpawnPlayerAfterTransition());
}

void GameplayManager::OwnCarBack() {
    ShowOverlay(TransitionOnly);
    Show(RepairPoint, false);
    Show(RepairNotification, false);
    World& world = GetWorld();
    VehicleSceneManager::DeRegisterPlayerVehicle(world);
    if (VehicleController* own = SelectedCar()) {
        own->SetHandbrakeInput(0.0f);
        VehicleSceneManager::RegisterPlayerVehicle(world, *own);
    }
}

void GameplayManager::BailNotice() {
    SetCameraMode(CarCameraMode::Cinematic);
    SetText(NotificationText, Translate(GetWorld(), "NotificationBailedOut"));
    ShowOverlay(TransitionOnly);
}

void GameplayManager::PointsAndGarage() {
    ShowGaragePointIfVisited();
    if (!AutomaticMissions) ShowRacePoints();
}

void GameplayManager::ShowGaragePointIfVisited() {
    if (Prefs().HasKey(keys::GarageVisited)) Show(Garagepoint, true);
}

void GameplayManager::FailedCall() {
    Respawn(false);
    if (Prefs().HasKey(keys::AutoMission)) {
        AutomaticMissions = false;
    } else {
        AutomaticMissions = true;
        if (OWMissionManager* calls = missionManager.Get()) calls->MissionFailed();
    }
    MissionActivated = false;
}

void GameplayManager::DeliveryHealthReset() {
    percentDeliveryReward = 100.0f;
    ExtraReward = 0;
    Damage = 100;
    percent = 1.0f;
    SetText(DeliveryHealthLabel, std::to_string(Damage) + " %");
    if (Image* bar = DeliveryHealthbar.Get()) bar->SetFillAmount(1.0f);
}

void GameplayManager::Pay(int32_t amount) {
    CurrentReward = amount;
    OWCreditManager* credits = creditsManager ? creditsManager.Get() : OWCreditManager::Find(GetWorld());
    if (!credits) {
        GetLog().Write("GameplayManager: no credit manager; the reward of " + std::to_string(amount) + " is not paid");
        return;
    }
    credits->UpdateCredits();
    credits->AddMoney(amount);
}

// One rule for the whole campaign (missions/CampaignProgress.h). A scene without the mission
// controller has no list to hold the index against, so it only counts on.
void GameplayManager::AdvanceStoredCampaign() {
    if (OWMissionManager* calls = missionManager.Get())
        calls->AdvanceCampaign();
    else
        Prefs().SetInt(keys::OWMissioIndex, Prefs().GetInt(keys::OWMissioIndex) + 1);
    Prefs().Save();
}

// A settled campaign mission also moves the map's campaign card to its next button.
void GameplayManager::AdvanceCampaign() {
    AdvanceStoredCampaign();
    if (MapMissionManager* map = mapMissionManager.Get()) map->ChangeMissionIndex();
}

void GameplayManager::RestartCalledMission() {
    showDouble = false;
    if (OWMissionManager* calls = missionManager.Get())
        calls->AcceptMission();
    else
        RetryMission();
}

// ============================================================================================
// [Double reward]
// ============================================================================================

void GameplayManager::ShowDoubleRewardAd() {
    if (!showDouble) return;  // the offer is closed
    if (OWReward* reward = rewardManager.Get())
        reward->ShowDowbleRewarded(CurrentReward);
    else
        GetLog().Write("GameplayManager: no reward controller for the double reward");
}

void GameplayManager::DoubleRewardReceived() {
    Show(DoubleRewardPopup, false);
    if (AutomaticMissions) RingMissionCall();
    showDouble = false;
}

// ============================================================================================
// [Points]
// ============================================================================================

Sequence GameplayManager::ShowRankNotification(float delay, bool isRank) {
    co_await WaitSeconds(delay);
    if (!rankManager) rankManager = GetWorld().FindComponent<OWRankManager>();
    OWRankManager* rank = rankManager.Get();
    if (!rank) {
        GetLog().WriteOnce("GameplayManager.noRank", "GameplayManager: no rank manager; mission points are not added");
        co_return;
    }
    if (isRank)
        rank->AddPlayerRankPoints(MissionPay::kMissionPoints);
    else
        rank->AddHeatPoints(MissionPay::kMissionPoints);
}

// ============================================================================================
// [Campaign steps]
// ============================================================================================

void GameplayManager::MissionDone() {
    AdvanceStoredCampaign();
    MissionActivated = false;
    if (Prefs().HasKey(keys::GarageVisited)) Show(Garagepoint, true);
    if (Prefs().HasKey(keys::MapEnabled)) StartSequence(UndercoverUnlockCheck());
}

Sequence GameplayManager::UndercoverUnlockCheck() {
    co_await WaitSeconds(kUnlockCheckDelay);
    if (Prefs().HasKey(keys::UndercoverCheck1)) co_return;
    Show(UndercoverUnlock, true);
    Prefs().SetInt(keys::UndercoverCheck1, 1);
}

void GameplayManager::CompletegarageMission() {
    ShowOverlay(TransitionOnly);
    AdvanceStoredCampaign();
    StartSequence(SpawnPlayerAfterTransition());
    if (HasEndNotice(*this)) StartSequence(ShowNotification(kNoticeDelay));
    OWCreditManager* credits = creditsManager ? creditsManager.Get() : OWCreditManager::Find(GetWorld());
    if (!credits) return;
    credits->UpdateCredits();
    credits->AddMoney(OWCreditManager::ClampedSum(CalledReward(*this), ExtraReward));
}

// ============================================================================================
// [Reward panels]
// ============================================================================================

void GameplayManager::UpdateCredits() {
    OWCreditManager* credits = creditsManager ? creditsManager.Get() : OWCreditManager::Find(GetWorld());
    if (credits) credits->UpdateCredits();
}

void GameplayManager::ShowRewardMenu() { Show(VideoAdsPopup, true); }

void GameplayManager::HideRewardMenu() { Show(VideoAdsPopup, false); }

void GameplayManager::RewardReceived(const std::string& text) { ShowMiniNotification(text); }

// The video pays RepairCar through the reward controller; without a video its no-ads panel
// says so and nothing is repaired.
void GameplayManager::ShowRepairAd() {
    if (OWReward* reward = rewardManager.Get())
        reward->ShowRepairRewarded();
    else
        GetLog().Write("GameplayManager: no reward controller for the video repair");
    ResumeCarAtRepair();
    Show(RepairPopup, false);
    RepairCount = 0;
}

}  // namespace sl
