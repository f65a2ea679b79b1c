// The finish screen every mission ends on, and the settlement behind its continue button: by
// mission kind and outcome it pays, moves the campaign or the side-mission cycles on, brings
// the player's own car back into the city and offers to double the reward for a video.
//
// Index:
//   [Finish screen]   ShowFinishScreen
//   [Settlement]      FinishScreenContinue and one branch per mission kind
//   [Shared steps]    respawn, own car back, police reset, bail notice, points, failed call,
//                     health reset, pay, the campaign's advance
//   [Double reward]   ShowDoubleRewardAd, DoubleRewardReceived
//   [Points]          ShowRankNotification
//   [Campaign steps]  MissionDone, UndercoverUnlockCheck, CompletegarageMission
//   [Reward panels]   UpdateCredits, ShowRewardMenu, HideRewardMenu, RewardReceived,
//                     ShowRepairAd
//
// What each settlement pays:
//   campaign race, won       MissionReward + checkpoint bonuses, 10 rank points
//   campaign delivery        250 + health share x (MissionReward - 250), 10 heat points
//   campaign cop smash       MissionReward, 10 heat points
//   side race, won           1000 + checkpoint bonuses, 10 rank points
//   side delivery            250 + health share x 1250, 10 heat points
//   side cop smash           1000, 10 heat points
//   busted or lost           nothing, and the campaign stays where it is
// The health share is clamped to 0..100 %, so a delivery never pays less than 250 nor more
// than its reward. Every delivery, busted or not, leaves the car's health at 100 % for the
// next one.

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "ads/AdManager.h"
#include "ads/OWReward.h"
#include "missions/CampaignProgress.h"
#include "missions/OWMissionManager.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicles/AIDriver.h"
#include "platform/vehicles/CarCamera.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSceneManager.h"
#include "progression/OWCreditManager.h"
#include "progression/OWRankManager.h"
#include "world/GameplayManager.h"
#include "profile/ProfileKeys.h"

namespace sl {

namespace {

constexpr float kFinishScreenDelay = 0.7f;
constexpr float kAdDelay = 1.0f;
constexpr float kNoticeDelay = 2.5f;
constexpr float kPointsDelay = 1.2f;
constexpr float kUnlockCheckDelay = 1.2f;
// The side missions' cycles: AI cars 1..12 after the first, scenarios and points 0..2.
constexpr int32_t kSideCycleCars = 12;
constexpr int32_t kSideCyclePlaces = 2;

void Show(const ObjectRef& o, bool on) {
    if (GameObject* obj = o.Get()) obj->SetActive(on);
}

void SetText(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.Get()) t->SetText(text);
}

std::string Translate(World& world, std::string_view term) { return GetLocalization(world).Translate(term); }

VehicleController* At(const std::vector<Ref<VehicleController>>& list, int32_t i) {
    return i >= 0 && i < static_cast<int32_t>(list.size()) ? list[static_cast<size_t>(i)].Get() : nullptr;
}

void SetCameraMode(GameplayManager& hub, CarCameraMode mode) {
    if (CarCamera* cam = hub.Cam.Get()) cam->ChangeCamera(static_cast<int>(mode));
}

// The mission controller's reward, end-notice flag and campaign index; a scene without one
// settles a mission as worth nothing, without a notice, on the stored index.
int32_t MissionReward(GameplayManager& hub) {
    const OWMissionManager* calls = hub.missionManager.Get();
    return calls ? calls->MissionReward : 0;
}
bool HasEndNotice(GameplayManager& hub) {
    const OWMissionManager* calls = hub.missionManager.Get();
    return calls && calls->hasNotification;
}
int32_t CampaignMission(GameplayManager& hub) {
    const OWMissionManager* calls = hub.missionManager.Get();
    return calls ? calls->CurrentMission : hub.Prefs().GetInt(keys::OWMissioIndex);
}

// Whole part (towards zero) of share % of span, plus the base.
int32_t DeliveryPay(float healthPercent, int32_t span) {
    const double share = std::clamp(static_cast<double>(healthPercent), 0.0, 100.0) / 100.0;
    return static_cast<int32_t>(std::trunc(share * span)) + GameplayManager::kDeliveryBaseReward;
}

// The next value of a cycle: up by one below `last`, else back to `first`.
int32_t Cycle(int32_t value, int32_t last, int32_t first) { return value < last ? value + 1 : first; }

}  // namespace

// ============================================================================================
// [Finish screen]
// ============================================================================================

Sequence GameplayManager::ShowFinishScreen() {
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

    const MissionType kind = CurrentMissionType();
    switch (kind) {
        case MissionType::Race: SettleRace(); break;
        case MissionType::Delivery: SettleDelivery(); break;
        case MissionType::CopSmash: SettleCopSmash(); break;
        case MissionType::SideRace: SettleSideRace(); break;
        case MissionType::SideDelivery: SettleSideDelivery(); break;
        case MissionType::SideCopSmash: SettleSideCopSmash(); break;
        default:
            GetLog().Write("GameplayManager: nothing to settle for a mission of kind " +
                           std::string(MissionTypeName(kind)));
            break;
    }
}

void GameplayManager::SettleRace() {
    World& world = GetWorld();
    if (isWin) {
        MissionActivated = false;
        Show(FinishScreen, false);
        AdvanceCampaign();
        SetCameraMode(*this, CarCameraMode::Cinematic);
        Respawn(true);
        const int32_t reward = OWCreditManager::ClampedSum(MissionReward(*this), ExtraReward);
        Pay(reward);
        SetText(NotificationText, Translate(world, "NotificationRewardAdded") + " " + std::to_string(reward));
        if (HasEndNotice(*this)) StartSequence(ShowNotification(kNoticeDelay));
        ExtraReward = 0;
        PointsAndGarage();
        isWin = false;
        StartSequence(ShowRankNotification(kPointsDelay, true));
        return;
    }
    Show(FinishScreen, false);
    if (CampaignMission(*this) != 0) {
        FailedCall();
        PointsAndGarage();
        return;
    }
    // The first race is never failed for good: it starts again at once.
    showDouble = false;
    if (OWMissionManager* calls = missionManager.Get())
        calls->AcceptMission();
    else
        RetryMission();
}

void GameplayManager::SettleDelivery() {
    World& world = GetWorld();
    MissionActivated = false;
    Show(FinishScreen, false);
    VehicleController* deliveryCar = At(PlayerCars, DeliveryCarIndex);
    if (busted) {
        BailNotice();
        OwnCarBack();
        PoliceReset(false);
        StartSequence(ShowNotification(kNoticeDelay));
        if (deliveryCar && deliveryCar != SelectedCar()) deliveryCar->GetGameObject().SetActive(false);
        DeliveryHealthReset();
        PointsAndGarage();
        return;
    }
    AdvanceCampaign();
    SetCameraMode(*this, CarCameraMode::Cinematic);
    SetText(NotificationText, Translate(world, "NotificationRewardAdded"));
    OwnCarBack();
    Respawn(true);
    if (HasEndNotice(*this)) StartSequence(ShowNotification(kNoticeDelay));
    if (deliveryCar && deliveryCar != SelectedCar()) deliveryCar->GetGameObject().SetActive(false);
    ExtraReward = 0;
    const int32_t span = MissionReward(*this) - kDeliveryBaseReward;
    Pay(DeliveryPay(percentDeliveryReward, span));
    DeliveryHealthReset();
    PointsAndGarage();
    StartSequence(ShowRankNotification(kPointsDelay, false));
}

void GameplayManager::SettleCopSmash() {
    World& world = GetWorld();
    MissionActivated = false;
    Show(FinishScreen, false);
    if (busted) {
        BailNotice();
        PoliceReset(false);
        StartSequence(ShowNotification(kNoticeDelay));
        UpdateCredits();
        PointsAndGarage();
        return;
    }
    AdvanceCampaign();
    SetCameraMode(*this, CarCameraMode::Cinematic);
    SetText(NotificationText, Translate(world, "NotificationTaskReward"));
    ShowOverlay(TransitionOnly);
    PoliceReset(true);
    if (HasEndNotice(*this)) StartSequence(ShowNotification(kNoticeDelay));
    ExtraReward = 0;
    Pay(MissionReward(*this));
    PointsAndGarage();
    StartSequence(ShowRankNotification(kPointsDelay, false));
}

void GameplayManager::SettleSideRace() {
    World& world = GetWorld();
    // Whatever the result, the next side race is another one.
    Preferences& prefs = Prefs();
    prefs.SetInt(keys::SideRaceAIIndex, Cycle(prefs.GetInt(keys::SideRaceAIIndex), kSideCycleCars, 1));
    prefs.SetInt(keys::SideRaceScenarioIndex, Cycle(prefs.GetInt(keys::SideRaceScenarioIndex), kSideCyclePlaces, 0));
    prefs.Save();

    if (isWin) {
        SideMissionActive = false;
        MissionActivated = false;
        Show(FinishScreen, false);
        SetCameraMode(*this, CarCameraMode::Cinematic);
        SetText(NotificationText, Translate(world, "NotificationRewardAdded"));
        Respawn(true);
        StartSequence(ShowNotification(kNoticeDelay));
        Pay(OWCreditManager::ClampedSum(ExtraReward, kSideMissionReward));
        ExtraReward = 0;
        if (prefs.HasKey(keys::GarageVisited)) Show(Garagepoint, true);
        ShowRacePoints();
        isWin = false;
        StartSequence(ShowRankNotification(kPointsDelay, true));
        return;
    }
    Show(FinishScreen, false);
    FailedCall();
    SideMissionActive = false;
    if (prefs.HasKey(keys::GarageVisited)) Show(Garagepoint, true);
    ShowRacePoints();
}

void GameplayManager::SettleSideDelivery() {
    World& world = GetWorld();
    MissionActivated = false;
    SideMissionActive = false;
    Show(FinishScreen, false);
    VehicleController* deliveryCar = At(PlayerCars, DeliveryCarIndex);
    if (busted) {
        BailNotice();
        OwnCarBack();
        PoliceReset(false);
        StartSequence(ShowNotification(kNoticeDelay));
        if (deliveryCar && deliveryCar != SelectedCar()) deliveryCar->GetGameObject().SetActive(false);
        DeliveryHealthReset();
        ShowRacePoints();
        return;
    }
    // The next side delivery is another car to another place.
    Preferences& prefs = Prefs();
    const int32_t point = prefs.GetInt(keys::SideDeliveryPointIndex);
    const int32_t car = prefs.GetInt(keys::SideDeliveryIndex, keys::SideDeliveryIndexDefault);
    if (deliveryCar && deliveryCar != SelectedCar()) deliveryCar->GetGameObject().SetActive(false);
    prefs.SetInt(keys::SideDeliveryIndex, Cycle(car, kSideCycleCars, 1));
    prefs.SetInt(keys::SideDeliveryPointIndex, Cycle(point, kSideCyclePlaces, 0));
    prefs.Save();

    SetCameraMode(*this, CarCameraMode::Cinematic);
    OwnCarBack();
    Respawn(true);
    ExtraReward = 0;
    const int32_t pay = DeliveryPay(percentDeliveryReward, kSideDeliveryReward - kDeliveryBaseReward);
    Pay(pay);
    SetText(NotificationText, Translate(world, "NotificationRewardAdded") + " " + std::to_string(pay));
    StartSequence(ShowNotification(kNoticeDelay));
    DeliveryHealthReset();
    StartSequence(ShowRankNotification(kPointsDelay, false));
    ShowRacePoints();
}

void GameplayManager::SettleSideCopSmash() {
    World& world = GetWorld();
    MissionActivated = false;
    SideMissionActive = false;
    Show(FinishScreen, false);
    if (busted) {
        BailNotice();
        PoliceReset(false);
        StartSequence(ShowNotification(kNoticeDelay));
        UpdateCredits();
        ShowRacePoints();
        return;
    }
    SetCameraMode(*this, CarCameraMode::Cinematic);
    ShowOverlay(TransitionOnly);
    PoliceReset(true);
    ExtraReward = 0;
    Pay(kSideMissionReward);
    SetText(NotificationText,
            Translate(world, "NotificationTaskReward") + " " + std::to_string(kSideMissionReward));
    StartSequence(ShowNotification(kNoticeDelay));
    if (Prefs().HasKey(keys::GarageVisited)) Show(Garagepoint, true);
    ShowRacePoints();
    StartSequence(ShowRankNotification(kPointsDelay, false));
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

void GameplayManager::PoliceReset(bool isDouble) {
    busted = false;
    for (const Ref<VehicleController>& ref : CopCars) {
        VehicleController* cop = ref.Get();
        if (!cop) continue;
        cop->SetCanControl(true);
        if (auto* driver = cop->GetComponent<AIDriver>()) driver->SetEnabled(true);
        cop->GetGameObject().SetActive(false);
    }
    Respawn(isDouble);
}

void GameplayManager::BailNotice() {
    SetCameraMode(*this, CarCameraMode::Cinematic);
    SetText(NotificationText, Translate(GetWorld(), "NotificationBailedOut"));
    ShowOverlay(TransitionOnly);
}

void GameplayManager::PointsAndGarage() {
    if (Prefs().HasKey(keys::GarageVisited)) Show(Garagepoint, true);
    if (!AutomaticMissions) ShowRacePoints();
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

void GameplayManager::Pay(int amount) {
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
void GameplayManager::AdvanceCampaign() {
    if (OWMissionManager* calls = missionManager.Get())
        calls->AdvanceCampaign();
    else
        Prefs().SetInt(keys::OWMissioIndex, Prefs().GetInt(keys::OWMissioIndex) + 1);
    Prefs().Save();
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
        rank->AddPlayerRankPoints(kMissionPoints);
    else
        rank->AddHeatPoints(kMissionPoints);
}

// ============================================================================================
// [Campaign steps]
// ============================================================================================

void GameplayManager::MissionDone() {
    AdvanceCampaign();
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
    AdvanceCampaign();
    StartSequence(SpawnPlayerAfterTransition());
    if (HasEndNotice(*this)) StartSequence(ShowNotification(kNoticeDelay));
    OWCreditManager* credits = creditsManager ? creditsManager.Get() : OWCreditManager::Find(GetWorld());
    if (!credits) return;
    credits->UpdateCredits();
    credits->AddMoney(OWCreditManager::ClampedSum(MissionReward(*this), ExtraReward));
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
