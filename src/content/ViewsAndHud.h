#pragma once
// The views' and the HUD's part of the open world, for its scene builder to add after the
// HUD and the race objects: the four notices (GenericNotification, MiniNotification,
// CopNotification, and the panel animator on the race's ScoreNotification), the repair point's
// trigger with RepairPopup and RepairNotification, the dashboard (DriftOffDashboard with the
// nitro bar, its icons and the drift switch), the camera and orbit buttons (orbitOn,
// orbitOff), the garage screen GarageMainUI with its back button, and on a canvas of their own
// over the HUD the map panel MapMain, the pause menu PauseMenu and the mission-leave prompt.
// It also binds the HUD's pause, corner-map and locked-map buttons.
//
// Buttons are bound under the operation they call: "PauseGame", "ResumeGame",
// "GotoMainMenuFromWorld", "MuteUnMute", "ExitGame", "ShowMap", "ShowDummyMap",
// "ShowIndicators" (closes the map), "ToggleCamera", "ToggleOrbitCamera", "PaidRepair",
// "SetSetDriftOn", "SetSetDriftOff", "BackToGame". Timings come from data/hud.json.

#include "platform/Handle.h"

namespace sl {
class AudioManager;
class GameObject;
class GameplayManager;
class World;
}  // namespace sl

namespace sl::content {

// Adds everything under canvas (the HUD's canvas) and a popup canvas of its own, and wires
// hub; the hub names the references it requires, and the scene's check reports a missing one.
// audio may be empty: the repair offer then comes silently.
void AddViewsAndHud(World& world, GameObject& canvas, GameplayManager& hub,
                    const Ref<AudioManager>& audio);

}  // namespace sl::content
