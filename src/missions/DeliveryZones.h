#pragma once
// The places of a delivery and the delivery car's hits:
//   DeliveryTrigger on each drop-off: the player's car driving in hands the car over, unless
//     a chase is on, when any collider driving in shows "LosetheCops" instead;
//   DeliveryCopTrigger on each pick-up zone: the player's car leaving it brings in the police,
//     then the zone hides, so it fires once per delivery;
//   DeliveryDamage on each car that can be delivered: the vehicle's "GetDamage" of a hit,
//     passed on to the hub while a mission runs (the hub acts only in a delivery).

#include "missions/MissionHost.h"
#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class DeliveryTrigger : public Component {
public:
    InterfaceRef<MissionHost> gameplayManager;  // its mini notice shows the refusal

    void OnTriggerEnter(GameObject& other) override;
    void CheckReferences(ReferenceCheck& check) const override;
};

class DeliveryCopTrigger : public Component {
public:
    InterfaceRef<MissionHost> gameManager;

    void OnTriggerExit(GameObject& other) override;
    void CheckReferences(ReferenceCheck& check) const override;
};

class DeliveryDamage : public Component {
public:
    int32_t Damage = 100;  // not read: the health is the hub's
    InterfaceRef<MissionHost> gameplayManager;

    void Awake() override;
    void GetDamage(float damage);
};

}  // namespace sl
