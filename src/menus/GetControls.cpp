/*
 * Applies the stored steering method to the on-screen buttons and, when driveInput is set, to the
 * shared Input. OnEnable reads the preferences once, Update holds or releases the throttle by
 * them, and OnDisable gives throttle and tilt steering back. A setting changed meanwhile takes
 * effect at the next enabling.
 */
#include "menus/GetControls.h"

#include "platform/Preferences.h"
#include "platform/ReferenceCheck.h"
#include "platform/SceneOps.h"
#include "platform/World.h"
#include "profile/ProfileKeys.h"

namespace sl {

const char* DefaultSteeringMethod(const Input& input) {
    return input.tiltSensor ? keys::ControlsDefault : keys::ControlsButtons;
}

void GetControls::OnEnable() {
    Preferences& p = Prefs();
    Input& input = GetInput(GetWorld());
    if (!p.HasKey(keys::Controls)) p.SetString(keys::Controls, DefaultSteeringMethod(input));
    const std::string method = p.GetString(keys::Controls);
    if (method == keys::ControlsTilt) {
        useTilt = true;
        useButton = false;
    } else if (method == keys::ControlsButtons) {
        useTilt = false;
        useButton = true;
    }
    // Any other value changes nothing, as it was.
    if (useTilt || useButton) {
        // Not reached while both flags are false, as when an unknown value is met before any known
        // one: the buttons then keep the visibility they had.
        for (const ObjectRef& b : LRButtons) Show(b, useButton);
        Show(BrakeOnLeft, useTilt);
        Show(BrakeOnRight, useButton);
        Show(AccelButton, true);
    }
    if (!driveInput) return;
    input.steerWithTilt = useTilt;
    input.tiltSensitivity = p.GetFloat(keys::Sensitivity, keys::SensitivityDefault);
    autoAccelerate = p.GetInt(keys::AutoAccelerate) == 1;
}

void GetControls::OnDisable() {
    if (!driveInput) return;
    // The hold lives in the shared Input, so it must be dropped here or the throttle would stay
    // held after the HUD is gone.
    ReleaseThrottle();
    // Off the HUD (menus, garage) the mouse is a pointer again, not a phone's tilt.
    GetInput(GetWorld()).steerWithTilt = false;
}

void GetControls::Update() {
    if (!driveInput) return;
    Input& input = GetInput(GetWorld());
    if (!autoAccelerate || input.GetActionHeld(InputAction::Brake)) {
        ReleaseThrottle();
        return;
    }
    // The source is taken at the first hold and then kept, so Release names the same holder as
    // Hold.
    if (source_ < 0) source_ = input.NewSource();
    input.Hold(InputAction::Throttle, 1.0f, source_);
}

void GetControls::ReleaseThrottle() {
    // Below 0 means no hold was ever made, so there is nothing to release.
    if (source_ >= 0) GetInput(GetWorld()).Release(InputAction::Throttle, source_);
}

void GetControls::CheckReferences(ReferenceCheck& check) const {
    check.RequireAll(LRButtons, "LRButtons");
    check.Require(BrakeOnLeft, "BrakeOnLeft");
    check.Require(BrakeOnRight, "BrakeOnRight");
    check.Require(AccelButton, "AccelButton");
}

}  // namespace sl
