// The garage screen's entry and exit.
//
// Index:
//   [Entry]   OnEnable, MainMenuChecked, UpdateCredits
//   [Leave]   BackToGame

#include "garage/GarageManager.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/SceneOps.h"
#include "platform/World.h"
#include "platform/vehicles/CarCamera.h"
#include "platform/vehicles/VehicleController.h"
#include "progression/OWCreditManager.h"
#include "garage/GarageHost.h"
#include "profile/ProfileKeys.h"

namespace sl {

// ============================================================================================
// [Entry]
// ============================================================================================

void GarageManager::OnEnable() {
    const int32_t stored = Prefs().GetInt(keys::SelectedIndex);
    if (stored >= 0 && stored < static_cast<int32_t>(AllCars.size())) {
        SelectedIndex = stored;
    } else {
        SelectedIndex = 0;
        if (!AllCars.empty())
            GetLog().Write("GarageManager: stored SelectedIndex " + std::to_string(stored) +
                           " is not a roster car; showing car 0");
    }
    CarToSelect = SelectedIndex;
    PlayerName = Prefs().GetString(keys::PlayerName);

    backButton = BackButton::atMain;
    Show(DetailsMain, true);
    Show(CreditsArea, true);
    Show(MainGarageMenu, true);
    if (OWCreditManager* credits = Credits()) credits->CheckCreditsIntegrity();
    UpdateCredits();
}

void GarageManager::MainMenuChecked() {
    GameObject* details = DetailsMain.Get();
    if (details && details->IsActiveSelf()) return;
    Show(DetailsMain, true);
    Show(CreditsArea, true);
}

void GarageManager::UpdateCredits() {
    if (OWCreditManager* credits = Credits()) credits->UpdateCredits();
}

OWCreditManager* GarageManager::Credits() {
    if (OWCreditManager* credits = creditManager.Get()) return credits;
    return OWCreditManager::Find(GetWorld());
}

// ============================================================================================
// [Leave]
// ============================================================================================

void GarageManager::BackToGame() {
    // The next entry starts on the driven car, which is the one left standing in the set.
    for (size_t i = 0; i < AllCars.size(); ++i)
        if (VehicleController* car = AllCars[i].Get())
            car->GetGameObject().SetActive(static_cast<int32_t>(i) == SelectedIndex);
    CarToSelect = SelectedIndex;

    GarageHost* hub = gameplayManager.Get();
    if (backType == BackType::FromMenu) {
        Show(MainCamera, false);
        Show(DetailsMain, false);
        Show(CreditsArea, false);
        Show(MainGarageMenu, false);
        Show(MainMenu, true);
    } else {
        if (hub) {
            if (Prefs().HasKey(keys::GarageVisited)) {
                hub->BackFromGarage();
            } else {
                // The first visit from the world is a campaign step of its own.
                Prefs().SetInt(keys::GarageVisited, 1);
                hub->MissionDone();
                hub->StartGameNormally();
            }
        }
        Show(MainCamera, false);
        // The city's spawn switches the car camera on again once the car is placed.
        if (CarCamera* cam = RaceCamera.Get()) {
            cam->ChangeCamera(static_cast<int>(CarCameraMode::Chase));
            cam->SetEnabled(false);
        }
        Show(DetailsMain, false);
        Show(CreditsArea, false);
        Show(MainGarageMenu, false);
    }
    GetGameObject().SetActive(false);
}

}  // namespace sl
