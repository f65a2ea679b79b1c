// The HUD notices and the repair point.
//
// Index:
//   [Notices]   ShowNotification, ShowMiniNotification, ShowCopNotification
//   [Repair]    StopCarAtRepair, ResumeCarAtRepair, PaidRepair, RepairCar, DeliveryRunning

#include <string>

#include "missions/MissionType.h"
#include "missions/OWMissionManager.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/Preferences.h"
#include "platform/SceneOps.h"
#include "platform/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicles/VehicleController.h"
#include "progression/OWCreditManager.h"
#include "world/GameplayManager.h"
#include "world/HudNotice.h"
#include "profile/ProfileKeys.h"

namespace sl {

namespace {

constexpr float kNotificationTime = 3.5f;

// Through the panel's notice when it has one (a notice already showing starts over, so it
// stays up for its whole time with the new text); otherwise the label and the panel.
void ShowNotice(const ObjectRef& panel, const Ref<Text>& label, const std::string& text) {
    GameObject* obj = panel.Get();
    if (!obj) return;
    if (HudNotice* notice = obj->GetComponent<HudNotice>()) {
        notice->Show(text);
        return;
    }
    if (Text* t = label.Get()) t->SetText(text);
    obj->SetActive(true);
}

VehicleController* DeliveryCar(GameplayManager& hub) {
    const int32_t i = hub.DeliveryCarIndex;
    if (i < 0 || i >= static_cast<int32_t>(hub.PlayerCars.size())) return nullptr;
    return hub.PlayerCars[static_cast<size_t>(i)].Get();
}

}  // namespace

// ============================================================================================
// [Notices]
// ============================================================================================

// The caller sets the text first. Several may run at once; each shows and hides the panel.
Sequence GameplayManager::ShowNotification(float ShowDelay) {
    co_await WaitSeconds(ShowDelay);
    Show(GenericNotification, true);
    co_await WaitSeconds(kNotificationTime);
    Show(GenericNotification, false);
    // The campaign won and its closing call not yet heard: it rings now.
    if (Prefs().HasKey(keys::StoryMode) && !Prefs().HasKey(keys::EndCall))
        if (OWMissionManager* calls = missionManager.Get()) calls->GetEndCall();
}

void GameplayManager::ShowMiniNotification(const std::string& text) {
    ShowNotice(MiniNotification, MiniNotificationText, text);
}

void GameplayManager::ShowCopNotification(const std::string& text) {
    ShowNotice(CopNotification, CopNotificationText, text);
}

// ============================================================================================
// [Repair]
// ============================================================================================

void GameplayManager::StopCarAtRepair() {
    if (VehicleController* car = DeliveryCar(*this)) car->SetHandbrakeInput(1.0f);
}

void GameplayManager::ResumeCarAtRepair() {
    if (VehicleController* car = DeliveryCar(*this)) car->SetHandbrakeInput(0.0f);
}

bool GameplayManager::DeliveryRunning() const {
    return MissionActivated && IsDelivery(CurrentMissionType());
}

void GameplayManager::PaidRepair() {
    ResumeCarAtRepair();
    // Outside a delivery there is nothing to repair, so nothing is charged either.
    if (!DeliveryRunning()) {
        Show(RepairPopup, false);
        return;
    }
    OWCreditManager* credits =
        creditsManager ? creditsManager.Get() : OWCreditManager::Find(GetWorld());
    if (!credits) return;
    credits->UpdateCredits();
    if (credits->TotalMoney < kRepairPrice) {
        ShowMiniNotification(GetLocalization(GetWorld()).Translate("MiniLowMoney"));
        return;
    }
    credits->MinusMoney(kRepairPrice);
    RepairCar();
    RepairCount = 1;
}

void GameplayManager::RepairCar() {
    if (!DeliveryRunning()) return;
    Show(RepairPopup, false);
    Show(RepairNotification, false);
    Show(RepairPoint, false);
    Damage = 100;
    ShowMiniNotification(GetLocalization(GetWorld()).Translate("MiniCarRepaired"));
    if (Text* label = DeliveryHealthLabel.Get()) label->SetText(std::to_string(Damage) + " %");
    percent = 1.0f;
    if (Image* bar = DeliveryHealthbar.Get()) bar->SetFillAmount(1.0f);
}

}  // namespace sl
