// The chase camera: its two presets, the camera button's blend between them, and the orbit
// switch with its icons.
//
// Index:
//   [Presets]   ChangeCameraType
//   [Blend]     ToggleCamera, SmoothTransition
//   [Orbit]     LoadOrbitCameraState, ToggleOrbitCamera, SaveOrbitCameraState, UpdateOrbitStatus

#include <algorithm>

#include "platform/Preferences.h"
#include "platform/Time.h"
#include "platform/ui/Image.h"
#include "platform/vehicles/CarCamera.h"
#include "profile/ProfileKeys.h"
#include "world/GameplayManager.h"

namespace sl {

namespace {

constexpr int32_t kPresetCount = 2;

}  // namespace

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
// [Blend]
// ============================================================================================

void GameplayManager::ToggleCamera() {
    CameraModeIndex = (CameraModeIndex + 1) % kPresetCount;
    StopSequence(CameraBlend);
    CameraBlend = StartSequence(SmoothTransition());
}

// From wherever the camera stands now to the current preset, linearly over
// transitionDuration; the preset is stored only once the camera has reached it.
Sequence GameplayManager::SmoothTransition() {
    const auto i = static_cast<size_t>(CameraModeIndex);
    if (CameraModeIndex < 0 || i >= TPSDistance.size() || i >= TPSHeight.size()) co_return;
    const float targetDistance = TPSDistance[i];
    const float targetHeight = TPSHeight[i];
    float startDistance = targetDistance;
    float startHeight = targetHeight;
    if (CarCamera* cam = Cam.Get()) {
        startDistance = cam->chaseDistance;
        startHeight = cam->chaseHeight;
    }
    float elapsed = 0.0f;
    while (elapsed < transitionDuration) {
        const float t = std::clamp(elapsed / transitionDuration, 0.0f, 1.0f);
        if (CarCamera* cam = Cam.Get()) {
            cam->chaseDistance = startDistance + (targetDistance - startDistance) * t;
            cam->chaseHeight = startHeight + (targetHeight - startHeight) * t;
        }
        co_await NextFrame{};
        elapsed += GetTime().deltaTime;  // this frame's game time: a paused blend stands still
    }
    if (CarCamera* cam = Cam.Get()) {
        cam->chaseDistance = targetDistance;
        cam->chaseHeight = targetHeight;
    }
    Prefs().SetInt(keys::TPSCamera, CameraModeIndex);
}

// ============================================================================================
// [Orbit]
// ============================================================================================

// Without a stored choice the camera keeps the setting it was built with.
void GameplayManager::LoadOrbitCameraState() {
    if (!Prefs().HasKey(keys::OrbitCameraEnabled)) return;
    if (CarCamera* cam = Cam.Get()) cam->orbitInChaseMode = Prefs().GetInt(keys::OrbitCameraEnabled) == 1;
}

void GameplayManager::ToggleOrbitCamera() {
    CarCamera* cam = Cam.Get();
    if (!cam) return;
    cam->orbitInChaseMode = !cam->orbitInChaseMode;
    SaveOrbitCameraState();
    UpdateOrbitStatus();
}

void GameplayManager::SaveOrbitCameraState() {
    const CarCamera* cam = Cam.Get();
    if (!cam) return;
    Prefs().SetInt(keys::OrbitCameraEnabled, cam->orbitInChaseMode ? 1 : 0);
    Prefs().Save();
}

// Only a switch with both faces shows the state; either may be missing from the HUD.
void GameplayManager::UpdateOrbitStatus() {
    Image* on = orbitOn.Get();
    Image* off = orbitOff.Get();
    const CarCamera* cam = Cam.Get();
    if (!on || !off || !cam) return;
    on->SetEnabled(cam->orbitInChaseMode);
    off->SetEnabled(!cam->orbitInChaseMode);
}

}  // namespace sl
