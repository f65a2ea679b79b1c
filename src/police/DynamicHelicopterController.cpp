/*
 * Flies the helicopter by recomputing a wanted point every frame and smoothing its position toward
 * it. Update eases the wander offset, picks speed and smoothing from the distance, then either
 * follows or climbs, and turns last. Following and climbing share velocity, so a switch between
 * them carries the motion over. EndHeliChase only changes the target and two flags; the same
 * Update then flies it out until DisableHeli hides it.
 */
#include "police/DynamicHelicopterController.h"

#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/Random.h"
#include "platform/ReferenceCheck.h"
#include "platform/SceneOps.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/physics/Physics.h"
#include "platform/vehicles/VehicleController.h"
#include "police/PlayerLookup.h"
#include "world/HudNotice.h"

namespace sl {

void DynamicHelicopterController::CheckReferences(ReferenceCheck& check) const { check.Require(Endtarget, "Endtarget"); }

// Looks the controller up when the player's object changes or the handle is empty, not every
// frame. False means there is no car to watch, and Update then leaves the helicopter where it is.
bool DynamicHelicopterController::FindPlayer() {
    const GameObject* before = player.Get();
    GameObject* p = LivePlayer(GetWorld(), player);
    // Another car is driven now: its controller is the one to watch.
    if (p != before || !playerCarController) playerCarController = p ? p->GetComponent<VehicleController>() : nullptr;
    return p && playerCarController;
}

void DynamicHelicopterController::OnEnable() {
    facePlayer = true;
    endSpeed = false;
    // Brought in afresh where the hub placed it: no speed left from an earlier chase.
    velocity = Vec3(0);
    // Emptying the handle makes whatever player FindPlayer finds count as a change, so the
    // controller is looked up afresh too.
    player = nullptr;
    FindPlayer();
    target = GetWorld().Find(kTargetName);
    UpdateRandomOffset();
    lastRandomMoveTime = static_cast<float>(GetTime().time);
}

// The two axes are drawn separately, which gives a square: with a radius of 5 a corner lies about
// 7.1 m from the centre. The height is not varied.
void DynamicHelicopterController::UpdateRandomOffset() {
    Random& random = GetRandom();
    const float x = random.Range(-randomMovementRadius, randomMovementRadius);
    const float z = random.Range(-randomMovementRadius, randomMovementRadius);
    targetOffset = {x, 0.0f, z};
}

void DynamicHelicopterController::Update() {
    const GameObject* aim = target.Get();
    if (!FindPlayer() || !aim) return;
    const float dt = GetTime().deltaTime;
    const float now = static_cast<float>(GetTime().time);
    if (now - lastRandomMoveTime > recheckInterval) {
        UpdateRandomOffset();
        lastRandomMoveTime = now;
    }
    // Closes part of the remaining gap each frame, 4% at a dt of 0.02. The clamp keeps a frame
    // longer than 0.5 s from overshooting.
    currentOffset += (targetOffset - currentOffset) * Clamp01(2.0f * dt);
    const Vec3 wanted = aim->GetTransform().GetPosition() +
                        Vec3(currentOffset.x, followHeight + currentOffset.y, currentOffset.z);

    Transform& self = GetTransform();
    isPlayerFar = Distance(self.GetPosition(), wanted) > distanceThreshold;
    if (!isPlayerFar) {
        movementSmoothness = kNearSmoothness;
        maxSpeed_ = followSpeed;
    } else if (!endSpeed) {
        movementSmoothness = kFarSmoothness;
        maxSpeed_ = followSpeed + additionalSpeed;
    } else {
        // On the way out movementSmoothness is not touched here, so it keeps the value the last
        // near or hurrying frame gave it.
        maxSpeed_ = followSpeed;
    }

    if (DetectObstacles())
        AvoidObstacle(*lastHit_);
    else
        self.SetPosition(SmoothDamp(self.GetPosition(), wanted, velocity, movementSmoothness, maxSpeed_, dt));

    // While leaving, the helicopter keeps the heading it had, and with it the direction of the
    // forward probe.
    if (!facePlayer) return;
    const VehicleController* car = playerCarController.Get();
    // FindPlayer has returned true this frame, so the controller is there.
    if (car->GetSpeed() > playerSpeedThreshold) {
        self.SetRotation(TurnToward(self.GetRotation(), wanted - self.GetPosition(), maxSpeed_ * dt));
    } else {
        const Vec3 toCar = car->GetTransform().GetPosition() - self.GetPosition();
        self.SetRotation(TurnTowardFlat(self.GetRotation(), toCar, rotationSpeed * dt));
    }
}

bool DynamicHelicopterController::DetectObstacles() {
    const Transform& self = GetTransform();
    lastHit_ = GetPhysics(GetWorld()).Raycast(self.GetPosition(), self.Forward(), raycastDistance, obstacleMask);
    return lastHit_.has_value();
}

void DynamicHelicopterController::AvoidObstacle(const RaycastHit& hit) {
    (void)hit;  // straight up, whatever was met
    Transform& self = GetTransform();
    // The goal is set anew from the current height each frame, so it stays ahead of the climb and
    // is not reached. The same number serves as the distance above and as the speed cap.
    const Vec3 above = self.GetPosition() + Vec3(0, obstacleAvoidanceSpeed, 0);
    self.SetPosition(SmoothDamp(self.GetPosition(), above, velocity, movementSmoothness, obstacleAvoidanceSpeed,
                                GetTime().deltaTime));
}

void DynamicHelicopterController::EndHeliChase() {
    facePlayer = false;
    endSpeed = true;
    // Without an Endtarget, Update returns early and the helicopter stays in place until it is
    // hidden.
    target = Endtarget;
    const std::string text = Translate(GetWorld(), "HeliChaseEnded");
    // A panel with a HudNotice shows the text itself; otherwise the text is set first and the
    // panel shown after.
    if (GameObject* notice = CopNotification.Get(); notice && notice->GetComponent<HudNotice>()) {
        notice->GetComponent<HudNotice>()->Show(text);
    } else {
        SetText(CopNotificationText, text);
        Show(CopNotification, true);
    }
    Show(HeliStatus, false);
    GetLog().Write("DynamicHelicopterController: leaving");
    StartSequence(DisableHeli());
}

Sequence DynamicHelicopterController::DisableHeli() {
    co_await WaitSeconds(kDisableDelay);
    GetGameObject().SetActive(false);
}

}  // namespace sl
