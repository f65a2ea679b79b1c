#pragma once
// The garage screen on the world's garage set (the panel GarageMainUI). The world hub shows
// it, after telling it how it was entered (backType); leaving goes back the same way: to the
// main menu, or to the city (the first exit from a world visit is a campaign step).
//
// In place now: entering (the driven car on display, the details, balance and browse panels)
// and leaving (BackToGame). Browsing, buying and fitting cars are this screen's shop, built on
// top of the same fields.
//
// Beyond the plain entry: entering always shows the browse panel (MainGarageMenu) and starts
// at the browse level, since leaving hides it and nothing else would bring it back; a stored
// "SelectedIndex" outside the roster reads as 0.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class CarCamera;
class GarageHost;
class OWCreditManager;
class VehicleController;

// The garage sub-screen now shown.
enum class BackButton : int {
    atMain = 0,
    atModify = 1,
    atColors = 2,
    atVinyls = 3,
    atRims = 4,
    atNeons = 5,
    atSmoke = 6,
    atUpgrades = 7
};

// How the garage was entered, so leaving returns there.
enum class BackType : int { FromWorld = 0, FromMenu = 1 };

class GarageManager : public Component {
public:
    // ---- Scene fields ----------------------------------------------------------------------
    std::vector<Ref<VehicleController>> AllCars;  // roster order, the hub's PlayerCars
    ObjectRef DetailsMain;                        // the displayed car's details
    ObjectRef CreditsArea;                        // the balance panel
    ObjectRef MainGarageMenu;                     // the browse sub-screen, with the back button
    ObjectRef MainCamera;                         // the browse camera
    ObjectRef MainMenu;                           // the main menu panel, for a return there
    Ref<CarCamera> RaceCamera;                    // the city's car camera, parked while here
    InterfaceRef<GarageHost> gameplayManager;  // the world around the garage
    Ref<OWCreditManager> creditManager;  // found by name when unset

    // ---- State -----------------------------------------------------------------------------
    int32_t SelectedIndex = 0;  // the driven car ("SelectedIndex")
    int32_t CarToSelect = 0;    // the car on display
    std::string PlayerName;
    BackButton backButton = BackButton::atMain;
    BackType backType = BackType::FromWorld;

    // ---- Operations ------------------------------------------------------------------------
    void OnEnable() override;  // entering
    // The hub's entry check: the details and balance panels back if the details are hidden.
    void MainMenuChecked();
    void UpdateCredits();
    // Leaves to where the garage was entered from.
    void BackToGame();

private:
    OWCreditManager* Credits();
};

}  // namespace sl
