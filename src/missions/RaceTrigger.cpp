/*
 * Shows and hides the accept box as the player's car enters and leaves the zone.
 */
#include "missions/RaceTrigger.h"

#include "audio/AudioManager.h"
#include "platform/GameObject.h"
#include "platform/physics/Physics.h"

namespace sl {

namespace {

constexpr const char* kPlayerCarTag = "PlayerCar";

}  // namespace

void RaceTrigger::OnTriggerEnter(GameObject& other) {
    // Tested before anything else, so another car entering neither opens the box nor plays the
    // cue.
    if (!HasTagInColliders(other, kPlayerCarTag)) return;
    if (GameObject* box = AcceptButton.Get()) box->SetActive(true);
    if (AudioManager* audio = audioManager.Get()) audio->Play("Bounce");
}

void RaceTrigger::OnTriggerExit(GameObject& other) {
    if (!HasTagInColliders(other, kPlayerCarTag)) return;
    if (GameObject* box = AcceptButton.Get()) box->SetActive(false);
}

}  // namespace sl
