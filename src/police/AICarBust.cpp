/*
 * Switches a car between its own engine torque and the EMP torque, and the hit effects with it.
 */
#include "police/AICarBust.h"

#include "platform/GameObject.h"
#include "platform/SceneOps.h"
#include "platform/vehicles/VehicleController.h"

namespace sl {

void AICarBust::Awake() {
    if (auto* car = GetComponent<VehicleController>()) DefaultTorque = car->GetMaxEngineTorque();
}

void AICarBust::ApplyEMPEffect() {
    GotEMPHit = true;
    Show(EMPHitEffect, true);
    Show(ImpoundHitEffect, false);
    if (auto* car = GetComponent<VehicleController>()) car->SetMaxEngineTorque(kEMPTorque);
}

void AICarBust::ResetSpeed() {
    GotEMPHit = false;
    Show(EMPHitEffect, false);
    Show(ImpoundHitEffect, false);
    // DefaultTorque is still 0 if Awake found no controller; the check keeps that 0 from becoming
    // the engine's torque.
    if (auto* car = GetComponent<VehicleController>(); car && DefaultTorque > 0.0f) car->SetMaxEngineTorque(DefaultTorque);
}

}  // namespace sl
