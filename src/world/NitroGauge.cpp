/*
 * Copies the nitro of the player's car into the fill of this object's image every frame; 50
 * becomes 0.5, and without either nothing is written.
 */
#include "world/NitroGauge.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/ui/Image.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSceneManager.h"

namespace sl {

void NitroGauge::Update() {
    Image* bar = GetComponent<Image>();
    const VehicleController* car = VehicleSceneManager::GetPlayerVehicle(GetWorld());
    if (bar && car) bar->SetFillAmount(car->GetNitroAmount() / 100.0f);
}

}  // namespace sl
