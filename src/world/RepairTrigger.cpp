/*
 * Pairs each stop of the player's car with a release; both handlers check the tag first, so other
 * colliders change nothing.
 */
#include "world/RepairTrigger.h"

#include "audio/AudioManager.h"
#include "platform/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Button.h"
#include "world/GameplayManager.h"

namespace sl {

namespace {

constexpr const char* kPlayerCarTag = "PlayerCar";

}  // namespace

void RepairTrigger::OnTriggerEnter(GameObject& other) {
    if (!HasTagInColliders(other, kPlayerCarTag)) return;
    GameplayManager* hub = gameplayManager.Get();
    if (hub) hub->StopCarAtRepair();
    // Without a hub the button stays usable; with one, a RepairCount of 1 turns it off while the
    // popup still opens.
    if (Button* paid = PaidRepairButton.Get()) paid->interactable = !hub || hub->RepairCount != 1;
    if (GameObject* popup = RepairPopup.Get()) popup->SetActive(true);
    if (AudioManager* audio = audioManager.Get()) audio->Play("Bounce");
}

void RepairTrigger::OnTriggerExit(GameObject& other) {
    if (!HasTagInColliders(other, kPlayerCarTag)) return;
    if (GameplayManager* hub = gameplayManager.Get()) hub->ResumeCarAtRepair();
    if (GameObject* popup = RepairPopup.Get()) popup->SetActive(false);
}

}  // namespace sl
