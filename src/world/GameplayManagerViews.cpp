// The main menu's ways out: into the garage shop and back into the city.
//
// Index:
//   [Menu -> garage]   GoToGarageFromMenu, GarageView
//   [Menu -> city]     BackFromMenu, SpawnPlayerFromMenu

#include "garage/GarageManager.h"
#include "platform/GameObject.h"
#include "platform/Preferences.h"
#include "platform/World.h"
#include "platform/media/Animation.h"
#include "platform/ui/Text3D.h"
#include "platform/vehicles/CarCamera.h"
#include "platform/vehicles/IndicatorRenderer.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSceneManager.h"
#include "world/GameplayManager.h"
#include "profile/ProfileKeys.h"

namespace sl {

namespace {

void Show(const ObjectRef& o, bool on) {
    if (GameObject* obj = o.Get()) obj->SetActive(on);
}

constexpr float kGarageLead = 0.2f;
constexpr float kGarageHold = 2.5f;
constexpr float kLockStep = 0.5f;
constexpr float kPlaceStep = 1.0f;
constexpr float kHandOverStep = 2.5f;

}  // namespace

// ============================================================================================
// [Menu -> garage]
// ============================================================================================

void GameplayManager::GoToGarageFromMenu() {
    StartSequence(GarageView());
    Show(MainMenuScreen, false);
    if (GameObject* screen = GarageMainUI.Get())
        if (auto* garage = screen->GetComponent<GarageManager>()) {
            garage->MainMenuChecked();
            garage->backType = BackType::FromMenu;
        }
}

Sequence GameplayManager::GarageView() {
    co_await WaitSeconds(kGarageLead);
    if (CarCamera* cam = Cam.Get()) cam->Detach();
    Show(MobileControlsUI, false);
    Show(TopArea, false);
    Show(Garage, true);
    if (GarageText) GarageText->SetText("GARAGE");
    if (GarageAnim) GarageAnim->Play("TextAnim");
    Show(GarageCamera, true);
    ParkSelectedCarInGarage(false);
    Show(GarageMainUI, true);
    co_await WaitSeconds(kGarageHold);
    Show(Transition, false);
}

// ============================================================================================
// [Menu -> city]
// ============================================================================================

void GameplayManager::BackFromMenu() {
    ShowOverlay(TransitionOnly);
    StartSequence(SpawnPlayerFromMenu());
    if (Prefs().HasKey(keys::GarageVisited)) Show(Garagepoint, true);
    if (HudIndicator) HudIndicator->visible = true;
    if (MissionObjectiveShown && !MissionActivated) Show(ObjectivesTag, true);
}

// Back to the city as it was: no call rings and no reward is offered.
Sequence GameplayManager::SpawnPlayerFromMenu() {
    LockHudButtons(true);
    co_await WaitSeconds(kLockStep);

    Show(MenuCamera, false);
    // Disabling and enabling again snaps the view behind the car.
    if (CarCamera* cam = Cam.Get()) {
        cam->SetEnabled(true);
        cam->SetEnabled(false);
        cam->SetEnabled(true);
    }
    VehicleController* car = SelectedCar();
    if (car) car->GetGameObject().SetActive(true);
    Show(Garage, false);
    Show(MainMenuScreen, false);
    if (car) PlaceCarAtRandomStart(*car);
    co_await WaitSeconds(kPlaceStep);

    HandControlToPlayer();
    co_await WaitSeconds(kHandOverStep);

    Show(TransitionOnly, false);
    LockHudButtons(false);
}

}  // namespace sl
