/*
 * Runs the bust meter shared by a world's cop cars. Enter and exit calls keep a count of cars,
 * UpdateBustTimer moves the meter by that count's sign and not its size, and a full meter leads to
 * BustPlayer. From then on the timer stands still until ResetBust.
 */
#include "police/BustManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/ui/Image.h"
#include "police/CopCarBust.h"

namespace sl {

BustManager* BustManager::Instance(World& world) {
    if (BustManager* shared = world.GetSingleton<BustManager>(); shared && shared->GetGameObject().IsLive())
        return shared;
    BustManager* found = world.FindComponent<BustManager>();
    if (found) world.SetSingleton(found);
    return found;
}

void BustManager::Awake() {
    World& world = GetWorld();
    // Instance may have made this very object the shared one before its Awake ran, hence the test
    // against this. A duplicate returns before ResetBust, which would clear the cop cars' flags.
    if (BustManager* shared = world.GetSingleton<BustManager>(); shared && shared != this) {
        world.Destroy(&GetGameObject());
        return;
    }
    world.SetSingleton(this);
    ResetBust();
}

float BustManager::Fill() const {
    if (!(bustTime > 0.0f) || !std::isfinite(bustTime)) return 0.0f;
    return std::clamp(currentBustTime / bustTime, 0.0f, 1.0f);
}

void BustManager::UpdateFillBar() {
    if (Image* image = bustTimerImage.Get()) image->SetFillAmount(Fill());
}

void BustManager::ResetBust() {
    isPlayerBusted = false;
    currentBustTime = 0.0f;
    copCarsInRange = 0;
    isBustingPaused = false;
    for (CopCarBust* cop : GetWorld().FindComponents<CopCarBust>()) cop->ForgetPlayerInRadius();
    UpdateFillBar();
}

void BustManager::StartBusting(float bustDuration) {
    if (std::isfinite(bustDuration) && bustDuration > 0.0f) {
        bustTime = bustDuration;
        initialBustTime = bustDuration;
    } else {
        GetWorld().GetLog().Write("BustManager: bust time " + std::to_string(bustDuration) +
                                  " is not a positive number; keeping " + std::to_string(bustTime));
    }
    // Runs for a refused duration too, so the meter starts over with the old bust time.
    ResetBust();
}

void BustManager::UpdateBustTimer(float dt) {
    if (isPlayerBusted) return;
    if (!(bustTime > 0.0f) || !std::isfinite(bustTime)) {
        currentBustTime = 0.0f;
        UpdateFillBar();
        return;
    }
    // Each call adds its own dt: two cars calling every frame fill the default 5 seconds in 2.5.
    if (isBustingPaused || copCarsInRange <= 0)
        currentBustTime -= decreaseRate * dt;
    else
        currentBustTime += increaseRate * dt;
    currentBustTime = std::clamp(currentBustTime, 0.0f, bustTime);
    UpdateFillBar();
    if (currentBustTime >= bustTime) BustPlayer();
}

void BustManager::BustPlayer() {
    isPlayerBusted = true;
    GetWorld().GetLog().Write("Player Busted!");
    currentBustTime = 0.0f;
    UpdateFillBar();
}

void BustManager::CopCarEnteredRadius() { ++copCarsInRange; }

// A car that leaves after a reset was already dropped from the count; the floor stops it at 0.
void BustManager::CopCarExitedRadius() { copCarsInRange = std::max(0, copCarsInRange - 1); }

}  // namespace sl
