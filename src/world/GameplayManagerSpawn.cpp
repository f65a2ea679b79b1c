// The road from the garage into the city. Every spawn has the same four steps behind the
// transition overlay: lock the HUD buttons (0.5 s), views off and car placed (1 s), controls
// and engine on (2.5 s), overlay off and buttons unlocked.
//
// Index:
//   [Entry points]   StartGameNormally, SpawnPlayerAtRandom
//   [Variant A]      SpawnPlayer: the returning player's first spawn
//   [Variant B]      SpawnPlayerAfterTransition: the first run's spawn and every mission end
//   [Shared steps]   button locks, placement, hand-over

#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/Preferences.h"
#include "platform/SceneOps.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/Text.h"
#include "platform/vehicles/CarCamera.h"
#include "platform/vehicles/IndicatorRenderer.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSceneManager.h"
#include "world/GameplayManager.h"
#include "profile/ProfileKeys.h"

namespace sl {

namespace {

constexpr float kLockStep = 0.5f;
constexpr float kPlaceStep = 1.0f;
constexpr float kHandOverStep = 2.5f;

}  // namespace

// ============================================================================================
// [Entry points]
// ============================================================================================

void GameplayManager::StartGameNormally() {
    ShowOverlay(TransitionOnly);
    StartSequence(SpawnPlayer());
    if (Prefs().HasKey(keys::GarageVisited)) Show(Garagepoint, true);
    if (HudIndicator) HudIndicator->visible = true;
}

void GameplayManager::SpawnPlayerAtRandom() {
    // The ribbon follows the language: its term changes, not just the words on it.
    if (PlayRibbonText) {
        if (auto* term = PlayRibbonText->GetComponent<LocalizedText>())
            term->SetTerm("GoToRacePoint");
        else
            PlayRibbonText->SetText(GetLocalization(GetWorld()).Translate("GoToRacePoint"));
    }
    Show(InitialPlayButton, false);
    ShowOverlay(TransitionOnly);
    StartSequence(SpawnPlayerAfterTransition());
}

// ============================================================================================
// [Variant A]
// ============================================================================================

Sequence GameplayManager::SpawnPlayer() {
    LockHudButtons(true);
    co_await WaitSeconds(kLockStep);

    if (CarCamera* cam = Cam.Get()) cam->SetEnabled(true);
    VehicleController* car = SelectedCar();
    if (car) car->GetGameObject().SetActive(true);
    Show(GarageCamera, false);
    Show(MenuCamera, false);
    Show(Garage, false);
    Show(MainMenuScreen, false);
    if (car) PlaceCarAtRandomStart(*car);
    co_await WaitSeconds(kPlaceStep);

    HandControlToPlayer();
    co_await WaitSeconds(kHandOverStep);

    Show(TransitionOnly, false);
    if (Prefs().HasKey(keys::AutoMission)) {
        AutomaticMissions = false;
        ShowRacePoints();
    } else {
        AutomaticMissions = true;
        RingMissionCall();
    }
    LockHudButtons(false);
}

// ============================================================================================
// [Variant B]
// ============================================================================================

Sequence GameplayManager::SpawnPlayerAfterTransition() {
    LockHudButtons(true);
    ReadSelectedIndex(false);
    co_await WaitSeconds(kLockStep);

    Show(GarageCamera, false);
    Show(Garage, false);
    Show(MenuCamera, false);
    Show(MainMenuScreen, false);
    VehicleController* car = SelectedCar();
    if (car) {
        car->GetGameObject().SetActive(true);
        PlaceCarAtRandomStart(*car);
    }
    co_await WaitSeconds(kPlaceStep);

    HandControlToPlayer();
    co_await WaitSeconds(kHandOverStep);

    Show(TransitionOnly, false);
    AutomaticMissions = !Prefs().HasKey(keys::AutoMission);
    if (showDouble)
        StartSequence(ShowDoubleRewardMenu());
    else if (AutomaticMissions)
        RingMissionCall();
    // Only a completed spawn counts: quitting before this point replays the introduction.
    if (!Prefs().HasKey(keys::FirstRun)) Prefs().SetInt(keys::FirstRun, 1);
    LockHudButtons(false);
}

// ============================================================================================
// [Shared steps]
// ============================================================================================

void GameplayManager::LockHudButtons(bool locked) {
    if (PauseButton) PauseButton->interactable = !locked;
    if (GameObject* map = CornerMap.Get())
        if (auto* button = map->GetComponentInChildren<Button>(true)) button->interactable = !locked;
}

// Chase view at the current preset, garage smoke off, then a start point drawn uniformly (the
// same point may come up twice in a row).
void GameplayManager::PlaceCarAtRandomStart(VehicleController& car) {
    VehicleSceneManager::RegisterPlayerVehicle(GetWorld(), car);
    if (CarCamera* cam = Cam.Get()) cam->ChangeCamera(static_cast<int>(CarCameraMode::Chase));
    ChangeCameraType();
    SetGarageEffects(car, false);
    if (PlayerStartSpawns.empty()) {
        GetLog().WriteOnce("GameplayManager.noStarts", "GameplayManager: no city start points");
        return;
    }
    const int pick = GetRandom().Range(0, static_cast<int>(PlayerStartSpawns.size()));
    if (GameObject* start = PlayerStartSpawns[static_cast<size_t>(pick)].Get())
        VehicleSceneManager::Transport(car, start->GetTransform().GetPosition(),
                                       start->GetTransform().GetRotation());
}

void GameplayManager::HandControlToPlayer() {
    Show(MobileControlsUI, true);
    Show(TopArea, true);
    if (VehicleController* car = SelectedCar()) {
        car->StartEngine();
        car->SetCanControl(true);
    }
}

}  // namespace sl
