#include "police/CopCarAIController.h"

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/ReferenceCheck.h"
#include "platform/World.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicles/AIDriver.h"

namespace sl {

void CopCarAIController::Awake() {
    if (!aiCarController) aiCarController = GetComponent<AIDriver>();
    if (AIDriver* driver = aiCarController.Get(); driver && !carRigidbody)
        carRigidbody = driver->GetGameObject().GetComponent<RigidBody>();
}

void CopCarAIController::CheckReferences(ReferenceCheck& check) const {
    check.Require(aiCarController, "aiCarController");
    check.Require(carRigidbody, "carRigidbody");
}

void CopCarAIController::OnEnable() {
    if (AIDriver* driver = aiCarController.Get()) {
        driverRecovery_ = driver->stuckRecovery;
        driver->stuckRecovery = false;
    }
}

void CopCarAIController::OnDisable() {
    // Hiding the car stops the reverse sequence where it waits: the driver must not be left
    // backing up for good.
    AIDriver* driver = aiCarController.Get();
    if (isReversing && driver) driver->SetThrottleInput(1.0f);
    isReversing = false;
    stuckTime = 0.0f;
    if (driver) driver->stuckRecovery = driverRecovery_;
}

void CopCarAIController::Update() {
    const RigidBody* body = carRigidbody.Get();
    const AIDriver* driver = aiCarController.Get();
    if (!body) return;
    // A cop with nowhere to drive (no one to chase, no route) waits where it stands: waiting
    // is not being stuck, and backing up every few seconds would walk it off its post.
    const bool driving = driver && driver->IsEnabled() && (driver->chaseTarget.Get() || driver->HasPath());
    if (driving && glm::length(body->GetVelocity()) < kStuckSpeed) {
        stuckTime += GetTime().deltaTime;
        if (stuckTime > stuckThreshold && !isReversing) StartSequence(Reverse());
    } else {
        stuckTime = 0.0f;
    }
}

Sequence CopCarAIController::Reverse() {
    isReversing = true;
    if (AIDriver* driver = aiCarController.Get()) driver->SetThrottleInput(-1.0f);
    co_await WaitSeconds(reverseTime);
    if (AIDriver* driver = aiCarController.Get()) driver->SetThrottleInput(1.0f);
    isReversing = false;
}

}  // namespace sl
