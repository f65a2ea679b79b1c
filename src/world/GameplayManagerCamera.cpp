// The chase camera's presets and its orbit switch.
//
// Index:
//   [Presets]   ChangeCameraType
//   [Orbit]     LoadOrbitCameraState

#include "platform/Preferences.h"
#include "platform/vehicles/CarCamera.h"
#include "world/GameplayManager.h"
#include "profile/ProfileKeys.h"

namespace sl {

// ============================================================================================
// [Presets]
// ============================================================================================

// Jumps to the current preset at once (the spawn places the view behind the overlay).
void GameplayManager::ChangeCameraType() {
    CarCamera* cam = Cam.Get();
    const auto i = static_cast<size_t>(CameraModeIndex);
    if (!cam || CameraModeIndex < 0 || i >= TPSDistance.size() || i >= TPSHeight.size()) return;
    cam->chaseDistance = TPSDistance[i];
    cam->chaseHeight = TPSHeight[i];
}

// ============================================================================================
// [Orbit]
// ============================================================================================

// Without a stored choice the camera keeps the setting it was built with.
void GameplayManager::LoadOrbitCameraState() {
    if (!Prefs().HasKey(keys::OrbitCameraEnabled)) return;
    if (CarCamera* cam = Cam.Get()) cam->orbitInChaseMode = Prefs().GetInt(keys::OrbitCameraEnabled) == 1;
}

}  // namespace sl
