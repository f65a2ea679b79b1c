/*
 * Turns trigger volumes and damage messages from the physics scene into calls on the mission hub,
 * which is looked up again at each event and holds all the mission state these components consult.
 */
#include "missions/DeliveryZones.h"

#include "platform/GameObject.h"
#include "platform/ReferenceCheck.h"
#include "platform/SceneOps.h"
#include "platform/World.h"
#include "platform/physics/Physics.h"

namespace sl {

namespace {

constexpr const char* kPlayerCarTag = "PlayerCar";

}  // namespace

void DeliveryTrigger::CheckReferences(ReferenceCheck& check) const { check.Require(gameplayManager, "gameplayManager"); }

void DeliveryTrigger::OnTriggerEnter(GameObject& other) {
    MissionHost* host = gameplayManager.Get();
    if (!host) return;
    // The chase is tested before the tag, so a handover can only happen with no chase on.
    if (!host->Mission().CopChaseStarted) {
        if (HasTagInColliders(other, kPlayerCarTag)) host->CarDelivered();
        return;
    }
    host->ShowMiniNotice(Translate(GetWorld(), "LosetheCops"));
}

void DeliveryCopTrigger::CheckReferences(ReferenceCheck& check) const { check.Require(gameManager, "gameManager"); }

void DeliveryCopTrigger::OnTriggerExit(GameObject& other) {
    if (!HasTagInColliders(other, kPlayerCarTag)) return;
    if (MissionHost* host = gameManager.Get()) host->EnableCops();
    // Hides even when no hub is found; the delivery's objective step shows the zone again.
    GetGameObject().SetActive(false);
}

void DeliveryDamage::Awake() {
    OnMessage("GetDamage", [this](const MessageArg& arg) {
        // A message carrying anything but a float is ignored.
        if (const float* amount = std::get_if<float>(&arg)) GetDamage(*amount);
    });
}

void DeliveryDamage::GetDamage(float damage) {
    MissionHost* host = gameplayManager.Get();
    if (host && host->Mission().MissionActivated) host->GetDamage(damage);
}

}  // namespace sl
