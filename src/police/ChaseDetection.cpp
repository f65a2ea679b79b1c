/*
 * Turns an AI driver's detection hooks into the start and end of a chase. Awake hangs three
 * callbacks on the driver; they set the flags and the countdown, and Update runs that countdown
 * and closes the chase.
 */
#include "police/ChaseDetection.h"

#include "platform/GameObject.h"
#include "platform/ReferenceCheck.h"
#include "platform/World.h"
#include "platform/vehicles/AIDriver.h"

namespace sl {

void ChaseDetection::Awake() {
    if (!aiCarController) aiCarController = GetComponent<AIDriver>();
    AIDriver* driver = aiCarController.Get();
    if (!driver) return;
    driver->onTargetInRadius = [this](GameObject& target) {
        // Remembered in every navigation mode, so Update has a target to give back.
        lastTarget_ = &target;
        TargetInRadius();
    };
    driver->onZoneEmptied = [this] { ZoneEmptied(); };
    driver->onReset = [this] { DriverReset(); };
}

void ChaseDetection::OnDestroy() {
    // The hooks capture this, so they must not outlive the component.
    if (AIDriver* driver = aiCarController.Get()) {
        driver->onTargetInRadius = nullptr;
        driver->onZoneEmptied = nullptr;
        driver->onReset = nullptr;
    }
}

void ChaseDetection::CheckReferences(ReferenceCheck& check) const { check.Require(aiCarController, "aiCarController"); }

bool ChaseDetection::Chases() const {
    const AIDriver* driver = aiCarController.Get();
    return driver && (driver->navigationMode == AINavigationMode::ChaseTarget ||
                      driver->navigationMode == AINavigationMode::FollowTarget);
}

void ChaseDetection::TargetInRadius() {
    if (!Chases()) return;
    if (!once) {
        once = true;
        GetWorld().SendMessage(&GetGameObject(), "ChaseStarted");
    }
    chaseEndTimer = chaseEndTimerDuration;
    chaseEnded = false;
    timerActive = false;
}

void ChaseDetection::ZoneEmptied() {
    // Starts the countdown in any mode, but Update only counts it down while the driver chases or
    // follows.
    timerActive = true;
    chaseEndTimer = chaseEndTimerDuration;
}

void ChaseDetection::DriverReset() {
    chaseEndTimer = 0.0f;
    timerActive = false;
    chaseEndTimerDuration = kDefaultChaseEnd;
    chaseEnded = false;
    once = false;
    lastTarget_.Reset();
}

void ChaseDetection::Update() {
    if (!Chases() || !timerActive) return;
    chaseEndTimer -= GetTime().deltaTime;
    if (chaseEndTimer > 0.0f) {
        // Gives the driver its lost target back if it has dropped it; a target it already has is
        // left alone.
        if (AIDriver* driver = aiCarController.Get(); driver && !driver->chaseTarget) driver->chaseTarget = lastTarget_;
        return;
    }
    timerActive = false;
    lastTarget_.Reset();
    if (AIDriver* driver = aiCarController.Get()) driver->chaseTarget.Reset();
    chaseEnded = true;
    // Lets the next sighting send "ChaseStarted" again. The state is closed before the message
    // goes out, so a receiver finds the chase over.
    once = false;
    GetWorld().SendMessage(&GetGameObject(), "ChaseEnded");
}

}  // namespace sl
