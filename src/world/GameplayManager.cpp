// The hub at creation, the helpers its views share, and the doors below it.
//
// Index:
//   [Creation]      the start steps, in order
//   [Profile reads] stored values checked against what the scene offers
//   [Cars]          the selected car, the driven car, the roster
//   [Doors]         what the missions and the grants reach through their interfaces
//   [Garage set]    the player's name on the sign, the car parked behind the menu

#include "world/GameplayManager.h"

#include <algorithm>
#include <string>

#include "ads/AdManager.h"
#include "audio/MusicPlayer.h"
#include "missions/OWMissionManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/SceneOps.h"
#include "platform/World.h"
#include "platform/media/Animation.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Text3D.h"
#include "platform/vehicles/CarCamera.h"
#include "platform/vehicles/SplineFollower.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSceneManager.h"
#include "profile/ProfileKeys.h"
#include "world/TransitionOverlay.h"

namespace sl {

namespace {

// The first `limit` code points of a UTF-8 string (all of it for limit 0).
std::string FirstCodePoints(const std::string& s, int limit) {
    if (limit <= 0) return s;
    int count = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if ((c & 0xC0) != 0x80) {  // a lead byte starts the next code point
            if (count == limit) return s.substr(0, i);
            ++count;
        }
    }
    return s;
}

}  // namespace

// ============================================================================================
// [Creation]
// ============================================================================================

void GameplayManager::Awake() {
    Preferences& prefs = Prefs();

    PlayerName = prefs.GetString(keys::PlayerName);
    ShowPlayerNameOnSign();

    Damage = 100;
    if (DeliveryHealthLabel) DeliveryHealthLabel->SetText("100%");
    if (DeliveryHealthbar) DeliveryHealthbar->SetFillAmount(1.0f);

    // A direct start (tests, a scene opened on its own) has no ad object: then there is no ad.
    FullScreenAd = AdManager::Find(GetWorld());

    AutomaticMissions = !prefs.HasKey(keys::AutoMission);
    ReadCameraPreset();
    LoadOrbitCameraState();
    UpdateOrbitStatus();  // the switch shows the stored state from the first frame
    ReadSelectedIndex(true);

    if (prefs.HasKey(keys::FirstRun)) {
        if (SphereFollow) SphereFollow->GetGameObject().SetActive(false);
        StartSequence(ShowMainMenuNormally());
        if (prefs.HasKey(keys::GarageVisited)) Show(Garagepoint, true);
    } else {
        FirstRun();
    }

    ApplyMapState();
}

void GameplayManager::ApplyMapState() {
    const bool enabled = Prefs().HasKey(keys::MapEnabled);
    Show(CornerMap, enabled);
    Show(DummyMap, !enabled);
    if (enabled) Show(MapArrow, false);
}

// ============================================================================================
// [Profile reads]
// ============================================================================================

// A stored preset the scene does not offer (an edited or damaged profile) reads as the key's
// default; the stored value is left as it is.
void GameplayManager::ReadCameraPreset() {
    const int32_t stored = Prefs().GetInt(keys::TPSCamera);
    const auto presets = static_cast<int32_t>(std::min(TPSDistance.size(), TPSHeight.size()));
    if (stored >= 0 && stored < presets) {
        CameraModeIndex = stored;
        return;
    }
    CameraModeIndex = 0;
    GetLog().Write("GameplayManager: stored TPSCamera " + std::to_string(stored) +
                   " is not a camera preset; using 0");
}

void GameplayManager::ReadSelectedIndex(bool keepSceneValueWhenAbsent) {
    if (keepSceneValueWhenAbsent && !Prefs().HasKey(keys::SelectedIndex)) return;
    const int32_t stored = Prefs().GetInt(keys::SelectedIndex);
    const auto cars = static_cast<int32_t>(PlayerCars.size());
    if (stored >= 0 && stored < cars) {
        SelectedIndex = stored;
        return;
    }
    SelectedIndex = 0;
    GetLog().Write("GameplayManager: stored SelectedIndex " + std::to_string(stored) +
                   " is not a player car; using 0");
}

// ============================================================================================
// [Cars]
// ============================================================================================

VehicleController* GameplayManager::SelectedCar() {
    if (SelectedIndex >= 0 && SelectedIndex < static_cast<int32_t>(PlayerCars.size()))
        if (VehicleController* car = PlayerCars[static_cast<size_t>(SelectedIndex)].Get())
            return car;
    GetLog().WriteOnce("GameplayManager.noCar." + std::to_string(SelectedIndex),
                       "GameplayManager: no player car at index " + std::to_string(SelectedIndex));
    return nullptr;
}

VehicleController* GameplayManager::PlayerCar() {
    if (VehicleController* car = VehicleSceneManager::GetPlayerVehicle(GetWorld())) return car;
    return SelectedCar();
}

VehicleController* GameplayManager::RosterCar(int32_t index) { return At(PlayerCars, index); }

// ============================================================================================
// [Doors]
// ============================================================================================

OWMissionManager* GameplayManager::Calls() const { return missionManager.Get(); }

MusicPlayer* GameplayManager::Music() const { return musicPlayer.Get(); }

void GameplayManager::SetCameraMode(CarCameraMode mode) {
    if (CarCamera* cam = Cam.Get()) cam->ChangeCamera(static_cast<int>(mode));
}

void GameplayManager::SetNoticeText(const std::string& text) { SetText(NotificationText, text); }

void GameplayManager::HideRepairNotice() { Show(RepairNotification, false); }

// ============================================================================================
// [Garage set]
// ============================================================================================

std::string GameplayManager::CappedName(const std::string& name) const {
    const int limit = UserNameField ? UserNameField->GetCharacterLimit() : 0;
    return FirstCodePoints(name, limit);
}

// The name is the player's own text: it shows as typed, never as markup.
void GameplayManager::ShowPlayerNameOnSign() {
    if (GarageText) GarageText->SetPlainText(CappedName(PlayerName));
}

void GameplayManager::ShowOverlay(const ObjectRef& overlay) {
    GameObject* obj = overlay.Get();
    if (!obj) return;
    if (!obj->IsActiveSelf()) {
        obj->SetActive(true);
        return;
    }
    if (auto* fade = obj->GetComponent<TransitionOverlay>()) fade->Restart();
}

void GameplayManager::DetachCameraFromFlyOver() {
    if (CarCamera* cam = Cam.Get()) cam->Detach();
    if (SplineFollower* fly = SphereFollow.Get()) {
        fly->Stop();
        fly->GetGameObject().SetActive(false);
    }
    Show(IntroStarter, false);
}

void GameplayManager::ShowGarageSet() {
    Show(Garage, true);
    PlayerName = Prefs().GetString(keys::PlayerName);
    ShowPlayerNameOnSign();
    if (GarageAnim) GarageAnim->Play("TextAnim");
}

// The selected car on the garage floor: engine off, out of the player's hands, at rest.
void GameplayManager::ParkSelectedCarInGarage(bool showEffects) {
    VehicleController* car = SelectedCar();
    if (!car) return;
    car->SetRunEngineAtStart(false);
    car->StopEngine();
    car->SetCanControl(false);
    car->GetGameObject().SetActive(true);
    if (GameObject* spot = GarageSpawn.Get())
        VehicleSceneManager::Transport(*car, spot->GetTransform().GetPosition(),
                                       spot->GetTransform().GetRotation());
    if (showEffects) SetGarageEffects(*car, true);
}

// The garage smoke preview belongs to the car's effects component; a car without one has none.
void GameplayManager::SetGarageEffects(VehicleController& car, bool on) {
    const char* method = on ? "ShowGarageEffects" : "HideGarageEffects";
    GameObject& obj = car.GetGameObject();
    for (const auto& c : obj.Components())
        if (c->HandlesMessage(method)) {
            obj.GetWorld().SendMessage(&obj, method);
            return;
        }
}

}  // namespace sl
