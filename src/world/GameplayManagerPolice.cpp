// Deliveries and the police, as the hub runs them: the hits on the delivery car, the hand-over
// at the drop-off, the police brought into a mission, the reactions to a chase's start and end
// by mission kind, the bust, and the police reset that every mission's settlement runs.
//
// Index:
//   [Delivery]   GetDamage, CarDelivered
//   [Police in]  EnableCops, EnableCopsSequence
//   [Chase]      SetCopChaseEnded, ChaseStarted, ChaseEnded, CopEliminated
//   [Takedown]   CopTakedown, TakedownFinished
//   [Bust]       PlayerBusted
//   [Reset]      ClearPolice, PoliceReset
//   [Helicopter] ShowHeliCop, SendHeliAway, HeliEMPHit

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "audio/AudioManager.h"
#include "audio/MusicPlayer.h"
#include "police/GetBoostEffect.h"
#include "missions/CopTakedownStatus.h"
#include "missions/MissionSteps.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SceneOps.h"
#include "platform/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicles/AIDriver.h"
#include "platform/vehicles/CarCamera.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSceneManager.h"
#include "police/BustManager.h"
#include "police/CopCarBust.h"
#include "police/CopChaseCheck.h"
#include "police/DynamicHelicopterController.h"
#include "world/GameplayManager.h"

namespace sl {

namespace {

constexpr float kHeliAfterCop = 2.0f;
constexpr float kCopInterval = 3.0f;

// The hit's amount as the mini notice prints it: a whole number without a point.
std::string AmountText(float damage) {
    std::ostringstream out;
    out << damage;
    return out.str();
}

void Hold(VehicleController* car) {
    if (!car) return;
    car->SetHandbrakeInput(1.0f);
    car->SetCanControl(false);
}

}  // namespace

BustManager* GameplayManager::Meter() {
    if (!bustManagers) bustManagers = BustManager::Instance(GetWorld());
    return bustManagers.Get();
}

// ============================================================================================
// [Delivery]
// ============================================================================================

void GameplayManager::GetDamage(float damage) {
    if (!IsDelivery(CurrentMissionType()) || !std::isfinite(damage)) return;
    Damage = static_cast<int32_t>(std::trunc(static_cast<double>(Damage) - damage));
    ShowMiniNotification(Translate(GetWorld(), "MiniDamage") + AmountText(damage) + "</color>");
    SetText(DeliveryHealthLabel, std::to_string(Damage) + " %");
    percent = static_cast<float>(Damage) / 100.0f;
    if (Image* bar = DeliveryHealthbar.Get()) bar->SetFillAmount(percent);
    Show(RepairPoint, true);
    Show(RepairNotification, true);
}

void GameplayManager::CarDelivered() {
    // Once per delivery: two colliders of the car, or the drop-off met twice in one step,
    // hand the car over once.
    if (!MissionActivated || !IsDelivery(CurrentMissionType()) || CarWasDelivered) return;
    CarWasDelivered = true;
    isWin = true;
    SetText(FinishScribbleText, "CAR DELIVERED");
    SetText(FinishMainText, Translate(GetWorld(), "CarDelivered"));
    ShowOverlay(TransitionOnly);
    StartSequence(ShowFinishScreen());

    Hold(RosterCar(DeliveryCarIndex));
    SetCameraMode(CarCameraMode::Fixed);
    Show(ObjectivesTag, false);
    Show(DeliveryStausBase, false);
    Show(HeliStatus, false);

    percentDeliveryReward = static_cast<float>(Damage);
    Damage = 100;
    SetText(DeliveryHealthLabel, std::to_string(Damage) + " %");
    percent = 1.0f;
    if (Image* bar = DeliveryHealthbar.Get()) bar->SetFillAmount(1.0f);

    Show(RepairPoint, false);
    Show(RepairNotification, false);
    Show(At(DeliveryDropOff, DeliveryIndex), false);
}

// ============================================================================================
// [Police in]
// ============================================================================================

void GameplayManager::EnableCops() {
    if (!GetGameObject().IsLive()) return;
    StartSequence(EnableCopsSequence());
}

Sequence GameplayManager::EnableCopsSequence() {
    if (CopCars.empty()) {
        GetLog().Write("GameplayManager: no cop cars to bring in");
        co_return;
    }
    const GameObject* point = At(DeliveryCopsPoints, DeliveryIndex);
    if (!point) {
        GetLog().Write("GameplayManager: no cop point for delivery route " + std::to_string(DeliveryIndex) + " of " +
                       std::to_string(DeliveryCopsPoints.size()) + "; no police");
        co_return;
    }
    const Vec3 at = point->GetTransform().GetPosition();
    const Quat facing = point->GetTransform().GetRotation();
    const auto release = [&](VehicleController& cop) {
        GetLog().Write("GameplayManager: " + cop.GetGameObject().GetName() + " released at " + point->GetName());
        VehicleSceneManager::Transport(cop, at, facing);
        cop.GetGameObject().SetActive(true);
        cop.SetHandbrakeInput(0.0f);
        cop.SetCanControl(true);
    };
    if (IsDelivery(CurrentMissionType())) {
        if (VehicleController* cop = CopCars.front().Get()) release(*cop);
        co_await WaitSeconds(kHeliAfterCop);
        ShowHeliCop();
        co_return;
    }
    for (size_t i = 0; i < CopCars.size(); ++i) {
        // The list is read again after each wait: a cop may be gone by then.
        if (i >= CopCars.size()) break;
        if (VehicleController* cop = CopCars[i].Get()) release(*cop);
        GetLog().Write("Cops Enabled Called");
        co_await WaitSeconds(kCopInterval);
    }
    ShowHeliCop();
}

// ============================================================================================
// [Chase]
// ============================================================================================

void GameplayManager::SetCopChaseEnded(int copIndex, bool ended) {
    if (copIndex < 0 || copIndex >= static_cast<int>(CopChaseEndStatus.size())) {
        GetLog().Write("GameplayManager: cop " + std::to_string(copIndex) + " is outside the chase-end status of " +
                       std::to_string(CopChaseEndStatus.size()));
        return;
    }
    CopChaseEndStatus[static_cast<size_t>(copIndex)] = ended;
}

void GameplayManager::ChaseStarted() {
    const MissionType type = CurrentMissionType();
    if (IsDelivery(type)) {
        SetText(ObjectiveLabel, Translate(GetWorld(), "LosethecopsKey"));
    } else if (!IsCopSmash(type)) {
        return;
    }
    if (!CopChaseStarted) GetLog().Write("GameplayManager: chase started");
    ShowCopNotification(Translate(GetWorld(), "MiniCopChaseStarted"));
    Show(InPursuitTag, true);
    CopChaseStarted = true;
}

void GameplayManager::ChaseEnded() {
    World& world = GetWorld();
    const MissionType type = CurrentMissionType();
    if (IsDelivery(type)) {
        if (CopChaseStarted && !busted) GetLog().Write("GameplayManager: the cops were lost");
        ObjectiveDeliverKey = Translate(world, "ObjectiveDeliverKey");
        SetText(ObjectiveLabel, ObjectiveDeliverKey);
        ShowCopNotification(Translate(world, "MiniCopChaseEnded"));
        Show(InPursuitTag, false);
        if (AudioManager* audio = audioManager.Get()) audio->Stop(CopChaseCheck::kChaseCue);
        if (MusicPlayer* music = musicPlayer.Get()) music->PlayButton();
        CopChaseStarted = false;
        if (BustManager* meter = Meter()) meter->ResetBust();
        if (!CopCars.empty())
            if (VehicleController* cop = CopCars.front().Get()) {
                if (auto* driver = cop->GetComponent<AIDriver>()) driver->ResetDriver();
                cop->GetGameObject().SetActive(false);
            }
        SendHeliAway();
        return;
    }
    if (!IsCopSmash(type)) return;
    if (busted) {
        CopChaseStarted = false;
        return;
    }
    ++chaseCount;
    ShowCopNotification(Translate(world, "MiniCopOutofRange"));
    if (std::all_of(CopChaseEndStatus.begin(), CopChaseEndStatus.end(), [](bool ended) { return ended; })) {
        Show(InPursuitTag, false);
        CopChaseStarted = false;
        if (AudioManager* audio = audioManager.Get()) audio->Stop(CopChaseCheck::kChaseCue);
        if (MusicPlayer* music = musicPlayer.Get()) music->PlayButton();
    }
}

void GameplayManager::CopEliminated(int copIndex) {
    // In a cop smash the status panel marks it and reports back (CopTakedown); elsewhere (a
    // delivery's cop taken out by the EMP) that cop just stops chasing.
    CopTakedownStatus* status = CopTakedownStatus::Instance(GetWorld());
    if (!status)
        if (GameObject* panel = CopSmashStausBase.Get()) status = panel->GetComponent<CopTakedownStatus>();
    if (status && MissionActivated && IsCopSmash(CurrentMissionType())) {
        status->UpdateCopEliminated(copIndex);
        return;
    }
    SetCopChaseEnded(copIndex, true);
}

// ============================================================================================
// [Takedown]
// ============================================================================================

void GameplayManager::CopTakedown(int copIndex) {
    // An index outside the list writes nothing, and the rest still decides whether the chase
    // is over.
    SetCopChaseEnded(copIndex, true);
    if (!std::all_of(CopChaseEndStatus.begin(), CopChaseEndStatus.end(), [](bool ended) { return ended; })) return;
    Show(InPursuitTag, false);
    CopChaseStarted = false;
    if (AudioManager* audio = audioManager.Get()) audio->Stop(CopChaseCheck::kChaseCue);
    if (MusicPlayer* music = musicPlayer.Get()) music->PlayButton();
}

void GameplayManager::TakedownFinished(int TakedownReward) {
    // A bust in the same frame decided the mission first.
    if (busted) return;
    ExtraReward = TakedownReward;
    isWin = true;
    SetText(FinishScribbleText, "COPS TAKEDOWN");
    SetText(FinishMainText, Translate(GetWorld(), "CopsTakedown"));
    Show(EMPButton, false);
    EnableEMP = false;
    ShowOverlay(TransitionOnly);
    StartSequence(ShowFinishScreen());
    Hold(PlayerCar());
    SetCameraMode(CarCameraMode::Fixed);
    Show(ObjectivesTag, false);
    Show(CopSmashStausBase, false);
}

// ============================================================================================
// [Bust]
// ============================================================================================

void GameplayManager::PlayerBusted() {
    // Two cop cars filling the meter in one frame bust the player once.
    if (busted) return;
    World& world = GetWorld();
    world.GetLog().Write("GameplayManager: busted");
    SetText(FinishScribbleText, "BUSTED");
    SetText(FinishMainText, Translate(world, "Busted"));
    Show(InPursuitTag, false);
    Show(ObjectivesTag, false);
    Show(HeliStatus, false);
    EnableEMP = false;
    busted = true;
    isWin = false;
    if (BustManager* meter = Meter()) meter->ResetBust();
    ChaseEnded();
    if (AudioManager* audio = audioManager.Get()) audio->Stop(CopChaseCheck::kChaseCue);
    if (MusicPlayer* music = musicPlayer.Get()) music->PlayButton();
    Show(EMPButton, false);
    ShowOverlay(TransitionOnly);

    const MissionType type = CurrentMissionType();
    if (IsDelivery(type)) {
        Hold(RosterCar(DeliveryCarIndex));
        SetCameraMode(CarCameraMode::Fixed);
        Show(RepairPoint, false);
        Show(DeliveryStausBase, false);
        Show(RepairNotification, false);
        Show(At(DeliveryDropOff, DeliveryIndex), false);
        // The health share in percent, as the pay reads it.
        percentDeliveryReward = static_cast<float>(std::clamp(Damage, 0, 100));
    } else if (IsCopSmash(type)) {
        Show(CopSmashStausBase, false);
    } else {
        Hold(SelectedCar());
        SetCameraMode(CarCameraMode::Fixed);
    }
    StartSequence(ShowFinishScreen());
    Hold(SelectedCar());
    SetCameraMode(CarCameraMode::Fixed);
    for (const Ref<VehicleController>& ref : CopCars)
        if (VehicleController* cop = ref.Get()) {
            cop->SetCanControl(false);
            cop->GetGameObject().SetActive(false);
        }
    SendHeliAway();
}

// ============================================================================================
// [Reset]
// ============================================================================================

void GameplayManager::ClearPolice() {
    busted = false;
    chaseCount = 0;
    CopChaseStarted = false;
    CopChaseEndStatus.assign(CopCars.size(), true);
    Show(InPursuitTag, false);
    if (AudioManager* audio = audioManager.Get()) audio->Stop(CopChaseCheck::kChaseCue);
    for (const Ref<VehicleController>& ref : CopCars) {
        VehicleController* cop = ref.Get();
        if (!cop) continue;
        cop->SetCanControl(true);
        if (auto* driver = cop->GetComponent<AIDriver>()) {
            driver->SetEnabled(true);
            driver->ResetDriver();
        }
        if (auto* bust = cop->GetComponent<CopCarBust>()) bust->SetEnabled(true);
        cop->GetGameObject().SetActive(false);
    }
    SendHeliAway();
    if (BustManager* meter = Meter()) meter->ResetBust();
}

void GameplayManager::PoliceReset(bool isDouble) {
    ClearPolice();
    Respawn(isDouble);
}

// ============================================================================================
// [Helicopter]
// ============================================================================================

void GameplayManager::ShowHeliCop() {
    GameObject* heli = HeliCop.Get();
    if (!heli) return;
    if (heli->IsLive()) {
        const auto* flight = heli->GetComponent<DynamicHelicopterController>();
        if (!flight || !flight->IsLeaving()) return;  // already on this chase
        // Still leaving from an earlier chase: it starts afresh on this one.
        heli->SetActive(false);
    }
    // It comes in from behind the car, above the roofs, and catches up by its own flight.
    if (const VehicleController* car = PlayerCar()) {
        const Transform& at = car->GetTransform();
        Vec3 back = -at.Forward();
        back.y = 0.0f;
        back = glm::length(back) > 1e-4f ? glm::normalize(back) : Vec3(0, 0, -1);
        heli->GetTransform().SetPosition(at.GetPosition() + back * HeliCopEntryDistance + Vec3(0, HeliCopEntryHeight, 0));
        heli->GetTransform().SetRotation(LookRotation(-back));
    }
    GetLog().Write("GameplayManager: the police helicopter is up");
    heli->SetActive(true);
}

void GameplayManager::SendHeliAway() {
    GameObject* heli = HeliCop.Get();
    if (!heli || !heli->IsLive()) return;
    if (auto* flight = heli->GetComponent<DynamicHelicopterController>()) {
        // Once: a bust ends the chase and then sends it away again.
        if (!flight->IsLeaving()) flight->EndHeliChase();
    } else
        heli->SetActive(false);
}

void GameplayManager::HeliEMPHit(GameObject& carRoot) {
    // The stun itself is the car's own effects' business; the hub hears of every hit.
    GetLog().Write("GameplayManager: the helicopter's EMP hit " + carRoot.GetName());
    if (auto* effects = carRoot.GetComponent<GetBoostEffect>())
        effects->PlayerGotHit();
    else
        GetLog().Write("GameplayManager: the car the helicopter hit has no effects to stun it");
}

}  // namespace sl
