// The hub's start views: the first-run introduction (fly-over, tap button, name card, garage
// reveal, initial Play, main menu) and the returning player's garage-and-menu view.
//
// Index:
//   [First run]         FirstRun, ShowTapButton, ShowUserMenu, SaveUserDetails,
//                       EnableInitialCars, WaitAndShowGarageCar
//   [Menus]             ShowInitialMenu, ShowMainMenuFirstRun, ShowMainMenuNormally
//   [Play]              PlayButton

#include "platform/GameObject.h"
#include "platform/Preferences.h"
#include "platform/SceneOps.h"
#include "platform/World.h"
#include "platform/ui/InputField.h"
#include "platform/vehicles/SplineFollower.h"
#include "progression/OWCreditManager.h"
#include "world/GameplayManager.h"
#include "profile/ProfileKeys.h"

namespace sl {

namespace {

constexpr float kTapButtonDelay = 2.0f;
constexpr float kOverlayLead = 0.4f;     // the overlay covers the screen before the view changes
constexpr float kGarageRevealHold = 2.5f;
constexpr float kPlayButtonDelay = 1.0f;

}  // namespace

// ============================================================================================
// [First run]
// ============================================================================================

void GameplayManager::FirstRun() {
    Show(IntroStarter, true);
    if (SplineFollower* fly = SphereFollow.Get()) fly->Follow();
    StartSequence(ShowTapButton());
}

Sequence GameplayManager::ShowTapButton() {
    co_await WaitSeconds(kTapButtonDelay);
    Show(TapButton, true);
}

void GameplayManager::ShowUserMenu() {
    Show(IntroUIMain, false);
    Show(UserDataMain, true);
}

void GameplayManager::SaveUserDetails() {
    const std::string typed = UserNameField ? UserNameField->GetText() : std::string();
    // The hint (in English or as translated) left in the field counts as no name, also when
    // the field could only hold the start of it.
    const auto isHint = [&](const std::string& hint) {
        return !hint.empty() && (typed == hint || typed == CappedName(hint));
    };
    const bool untouched = typed.empty() || isHint(kUserNameHint) ||
                           (UserNameField && isHint(UserNameField->GetPlaceholderText()));
    Prefs().SetString(keys::PlayerName, untouched ? std::string(kDefaultPlayerName) : CappedName(typed));

    OWCreditManager* credits = creditsManager ? creditsManager.Get() : OWCreditManager::Find(GetWorld());
    if (credits) credits->CheckCreditsIntegrity();

    if (untouched) Show(UserDataMain, false);
    EnableInitialCars();
    if (!untouched) Show(UserDataMain, false);
}

void GameplayManager::EnableInitialCars() {
    ShowOverlay(Transition);
    StartSequence(WaitAndShowGarageCar());
}

Sequence GameplayManager::WaitAndShowGarageCar() {
    co_await WaitSeconds(kOverlayLead);
    DetachCameraFromFlyOver();
    ShowGarageSet();
    Show(GarageCamera, true);
    ParkSelectedCarInGarage();
    co_await WaitSeconds(kGarageRevealHold);
    Show(Transition, false);
    co_await WaitSeconds(kPlayButtonDelay);
    Show(InitialPlayButton, true);
}

// ============================================================================================
// [Menus]
// ============================================================================================

void GameplayManager::ShowInitialMenu() { StartSequence(ShowMainMenuFirstRun()); }

Sequence GameplayManager::ShowMainMenuFirstRun() {
    Show(InitialPlayButton, false);
    ShowOverlay(TransitionOnly);
    Show(MenuCamera, true);
    Show(GarageCamera, false);
    co_await WaitSeconds(kOverlayLead);
    Show(MainMenuScreen, true);
}

// The overlay is left showing: it fades itself out, and the spawn that follows hides it.
Sequence GameplayManager::ShowMainMenuNormally() {
    ShowOverlay(TransitionOnly);
    Show(MenuCamera, true);
    co_await WaitSeconds(kOverlayLead);
    DetachCameraFromFlyOver();
    ShowGarageSet();
    ParkSelectedCarInGarage();
    Show(MainMenuScreen, true);
}

// ============================================================================================
// [Play]
// ============================================================================================

void GameplayManager::PlayButton() {
    if (Prefs().HasKey(keys::FirstRun))
        StartGameNormally();
    else
        SpawnPlayerAtRandom();
}

}  // namespace sl
