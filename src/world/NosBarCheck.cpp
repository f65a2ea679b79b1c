/*
 * Lights the nitro icons from the bar's fill and keeps the drift choice in step between the
 * preferences, the two faces and the player's car. SetSetDriftOn and SetSetDriftOff store a choice
 * through Choose, while Update picks up changes made elsewhere and a change of car.
 */
#include "world/NosBarCheck.h"

#include "platform/GameObject.h"
#include "platform/Preferences.h"
#include "platform/SceneOps.h"
#include "platform/World.h"
#include "platform/ui/Image.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSceneManager.h"
#include "profile/ProfileKeys.h"

namespace sl {

namespace {

// The fill each icon lights up at, by icon index.
constexpr float kIconMarks[] = {0.25f, 0.5f, 0.98f};

}  // namespace

void NosBarCheck::Awake() {
    if (!Prefs().HasKey(keys::DriftMode)) return;
    shownChoice_ = Prefs().GetInt(keys::DriftMode);
    ShowFaces(shownChoice_ == kDriftPreset);
}

void NosBarCheck::Update() {
    if (const Image* bar = NosFillbar.Get()) {
        const float fill = bar->GetFillAmount();
        if (fill != previousFillAmount) {
            // Icons are judged separately: a fill of 0.6 lights the first two, not the third; any
            // beyond the marks are left alone.
            for (size_t i = 0; i < NOSIcons.size() && i < std::size(kIconMarks); ++i)
                Show(NOSIcons[i], fill >= kIconMarks[i]);
            previousFillAmount = fill;
        }
    }
    FollowStoredChoice();
}

void NosBarCheck::SetSetDriftOn(int BehaviorIndex) {
    Choose(BehaviorIndex, true);
}

void NosBarCheck::SetSetDriftOff(int BehaviorIndex) {
    Choose(BehaviorIndex, false);
}

void NosBarCheck::Choose(int preset, bool driftOn) {
    ShowFaces(driftOn);
    Prefs().SetInt(keys::DriftMode, preset);
    // Marked as shown already, so FollowStoredChoice keeps the faces set from driftOn instead of
    // deriving them from the preset.
    shownChoice_ = preset;
    presetCar_.Reset();
    FollowStoredChoice();
}

void NosBarCheck::ShowFaces(bool driftOn) {
    Show(DriftOn, driftOn);
    Show(DriftOff, !driftOn);
}

void NosBarCheck::FollowStoredChoice() {
    Preferences& prefs = Prefs();
    if (!prefs.HasKey(keys::DriftMode)) return;
    const int32_t stored = prefs.GetInt(keys::DriftMode);
    if (stored != shownChoice_) {
        shownChoice_ = stored;
        ShowFaces(stored == kDriftPreset);
        presetCar_.Reset();
    }
    VehicleController* car = VehicleSceneManager::GetPlayerVehicle(GetWorld());
    // The preset goes to a car once; a different car, or a reset presetCar_, gets it again.
    if (!car || presetCar_ == ObjectRef(&car->GetGameObject())) return;
    car->SetDrivingPreset(stored);
    presetCar_ = &car->GetGameObject();
}

}  // namespace sl
