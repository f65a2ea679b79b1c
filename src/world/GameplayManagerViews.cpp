// The changes of view: from the main menu into the garage shop and back into the city, and
// from the city into the garage and the main menu and back.
//
// Index:
//   [Menu -> garage]    GoToGarageFromMenu, GarageView
//   [Menu -> city]      BackFromMenu, SpawnPlayerFromMenu
//   [City -> garage]    GoToGarage (the garage view itself is GarageView)
//   [City -> menu]      GotoMainMenuFromWorld, MenuView
//   [Garage -> city]    BackFromGarage, SpawnPlayerFromGarage
//   [Garage effects]    ShowCarSmoke

#include <utility>

#include "garage/GarageManager.h"
#include "menus/MenuManager.h"
#include "platform/GameObject.h"
#include "platform/Preferences.h"
#include "platform/SceneOps.h"
#include "platform/World.h"
#include "platform/media/Animation.h"
#include "platform/media/AudioSystem.h"
#include "platform/ui/Text3D.h"
#include "platform/vehicles/CarCamera.h"
#include "platform/vehicles/IndicatorRenderer.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSceneManager.h"
#include "profile/ProfileKeys.h"
#include "world/GameplayManager.h"

namespace sl {

namespace {

GarageManager* GarageScreen(const ObjectRef& panel) {
    GameObject* obj = panel.Get();
    return obj ? obj->GetComponent<GarageManager>() : nullptr;
}

constexpr float kViewLead = 0.2f;
constexpr float kViewHold = 2.5f;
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
    co_await WaitSeconds(kViewLead);
    if (CarCamera* cam = Cam.Get()) cam->Detach();
    Show(MobileControlsUI, false);
    Show(TopArea, false);
    Show(Garage, true);
    if (GarageText) GarageText->SetText("GARAGE");
    if (GarageAnim) GarageAnim->Play("TextAnim");
    Show(GarageCamera, true);
    ParkSelectedCarInGarage(false);
    Show(GarageMainUI, true);
    co_await WaitSeconds(kViewHold);
    Show(Transition, false);
}

// ============================================================================================
// [Menu -> city]
// ============================================================================================

void GameplayManager::BackFromMenu() { ReturnToCity(SpawnPlayerFromMenu()); }

// Behind the overlay, the spawn back into the city starts and the city's markers come back as
// they were: the garage point once visited, the edge marker, an objective shown but not begun.
void GameplayManager::ReturnToCity(Sequence spawn) {
    ShowOverlay(TransitionOnly);
    StartSequence(std::move(spawn));
    ShowGaragePointIfVisited();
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

// ============================================================================================
// [City -> garage]
// ============================================================================================

void GameplayManager::GoToGarage() {
    ShowOverlay(TransitionOnly);
    Show(Garagepoint, false);
    StartSequence(GarageView());
    Show(ObjectivesTag, false);
    if (HudIndicator) HudIndicator->visible = false;
    Show(GarageAcceptBox, false);
    if (GarageManager* garage = GarageScreen(GarageMainUI)) {
        garage->MainMenuChecked();
        garage->backType = BackType::FromWorld;
    }
}

// ============================================================================================
// [City -> menu]
// ============================================================================================

void GameplayManager::GotoMainMenuFromWorld() {
    // A running mission has to be left first; the pause holds meanwhile.
    if (MissionActivated) {
        Show(MissionLeavePopup, true);
        return;
    }
    Show(PauseMenu, false);
    GetWorld().SetTimeScale(1.0f);
    GetAudio(GetWorld()).SetPaused(false);
    GamePaused = false;
    ShowOverlay(TransitionOnly);
    Show(Garagepoint, false);
    StartSequence(MenuView());
    Show(ObjectivesTag, false);
    if (HudIndicator) HudIndicator->visible = false;
    Show(GarageAcceptBox, false);
    if (MenuManager* menu = menuManager.Get()) menu->playType = PlayType::FromWorld;
}

// The garage view with the menu's camera, the player's name on the sign and the menu panel.
Sequence GameplayManager::MenuView() {
    co_await WaitSeconds(kViewLead);
    if (CarCamera* cam = Cam.Get()) cam->Detach();
    Show(MobileControlsUI, false);
    Show(TopArea, false);
    Show(Garage, true);
    PlayerName = Prefs().GetString(keys::PlayerName);
    ShowPlayerNameOnSign();
    if (GarageAnim) GarageAnim->Play("TextAnim");
    Show(MenuCamera, true);
    ParkSelectedCarInGarage(false);
    Show(MainMenuScreen, true);
    co_await WaitSeconds(kViewHold);
    Show(Transition, false);
}

// ============================================================================================
// [Garage -> city]
// ============================================================================================

void GameplayManager::BackFromGarage() { ReturnToCity(SpawnPlayerFromGarage()); }

// Back to the city as it was: no call rings and no reward is offered.
Sequence GameplayManager::SpawnPlayerFromGarage() {
    LockHudButtons(true);
    co_await WaitSeconds(kLockStep);

    if (CarCamera* cam = Cam.Get()) cam->SetEnabled(true);
    VehicleController* car = SelectedCar();
    if (car) car->GetGameObject().SetActive(true);
    Show(GarageCamera, false);
    Show(Garage, false);
    if (car) PlaceCarAtRandomStart(*car);
    co_await WaitSeconds(kPlaceStep);

    HandControlToPlayer();
    co_await WaitSeconds(kHandOverStep);

    Show(TransitionOnly, false);
    LockHudButtons(false);
}

// ============================================================================================
// [Garage effects]
// ============================================================================================

void GameplayManager::ShowCarSmoke(int CarToSelect, bool show) {
    if (CarToSelect < 0 || CarToSelect >= static_cast<int>(PlayerCars.size())) return;
    if (VehicleController* car = PlayerCars[static_cast<size_t>(CarToSelect)].Get())
        SetGarageEffects(*car, show);
}

}  // namespace sl
