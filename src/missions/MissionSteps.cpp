/*
 * Reads and changes the running mission through MissionHost, with fallbacks for a scene that has
 * no mission calls.
 */
#include "missions/MissionSteps.h"

#include <algorithm>
#include <cmath>

#include "missions/MissionHost.h"
#include "missions/OWMissionManager.h"
#include "platform/GameObject.h"
#include "platform/Preferences.h"
#include "platform/SceneOps.h"
#include "platform/World.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSceneManager.h"
#include "profile/ProfileKeys.h"

namespace sl {

int32_t CalledReward(const MissionHost& host) {
    const OWMissionManager* calls = host.Calls();
    return calls ? calls->MissionReward : 0;
}

bool HasEndNotice(const MissionHost& host) {
    const OWMissionManager* calls = host.Calls();
    return calls && calls->hasNotification;
}

// The calls' index dates from their last GetMissionData, so it can differ from the stored one if
// that has moved on since.
int32_t CampaignMission(const MissionHost& host) {
    if (const OWMissionManager* calls = host.Calls()) return calls->CurrentMission;
    return host.HostWorld().Prefs().GetInt(keys::OWMissioIndex);
}

void SetBanner(MissionHost& host, std::string_view term, const std::string& scribble) {
    MissionFields& m = host.Mission();
    m.RaceInfoKey = Translate(host.HostWorld(), term);
    SetText(m.RaceInfoText, m.RaceInfoKey);
    SetText(m.RaceInfoScribbleText, scribble);
}

// The reference is cleared as well, so a second call finds no car and destroys nothing.
void DestroyAICar(MissionHost& host) {
    MissionFields& m = host.Mission();
    if (VehicleController* ai = m.AICar.Get()) host.HostWorld().Destroy(&ai->GetGameObject());
    m.AICar.Reset();
}

// The driven car is fetched before its registration ends. It is then hidden, unless it is the very
// car being handed over, which must stay visible.
void SwapPlayerCar(World& world, VehicleController& car) {
    VehicleController* driven = VehicleSceneManager::GetPlayerVehicle(world);
    VehicleSceneManager::DeRegisterPlayerVehicle(world);
    if (driven && driven != &car) driven->GetGameObject().SetActive(false);
    VehicleSceneManager::RegisterPlayerVehicle(world, car);
}

// Health 55.5 with a span of 1001 gives 555.555, cut to 555, plus 250: 805. Health of -5 counts as
// 0 and pays 250.
int32_t DeliveryPay(float healthPercent, int32_t span) {
    const double share = std::clamp(static_cast<double>(healthPercent), 0.0, 100.0) / 100.0;
    return static_cast<int32_t>(std::trunc(share * span)) + MissionPay::kDeliveryBaseReward;
}

}  // namespace sl
