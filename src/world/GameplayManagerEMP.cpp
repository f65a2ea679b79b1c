// The hub's side of the player's EMP: the cop-mode press, the EMP message and the end of a
// running stun when a mission ends.

#include "audio/AudioManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/SceneOps.h"
#include "platform/World.h"
#include "platform/vehicles/VehicleController.h"
#include "police/GetBoostEffect.h"
#include "profile/ProfileKeys.h"
#include "world/GameplayManager.h"

namespace sl {

namespace {

constexpr float kEMPMessageDelay = 1.2f;

}  // namespace

void GameplayManager::CopEMPActivated() {
    if (!Prefs().HasKey(keys::UndercoverTutorial)) {
        if (ImpoundTutorialSubtitle)
            ImpoundTutorialSubtitle();
        else
            GetLog().WriteOnce("GameplayManager.impoundSubtitle",
                               "GameplayManager: no undercover tutorial to show the impound line");
        return;
    }
    Show(ImpoundButton, true);
    Show(EMPAnim, false);
}

Sequence GameplayManager::PlayEMPMsg() {
    co_await WaitSeconds(kEMPMessageDelay);
    if (AudioManager* audio = audioManager.Get()) audio->Play("EMP");
}

void GameplayManager::CancelPlayerStuns() {
    for (const auto* cars : {&PlayerCars, &PlayerCopCars})
        for (const Ref<VehicleController>& ref : *cars)
            if (VehicleController* car = ref.Get())
                if (auto* effects = car->GetComponent<GetBoostEffect>()) effects->CancelStun();
}

}  // namespace sl
