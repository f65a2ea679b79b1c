/*
 * Times, sets off and cleans up a helicopter's EMP blast against the player's car. Update keeps
 * the marker on the ground below and starts a blast when the car is too slow or has stayed too
 * near. The blast runs as a sequence that talks to Update through shared flags: empOnCooldown bars
 * a second start from the warning to the end of the rest, and empActivated freezes the stay timer
 * for the same time. OnEnable refills the stock, and OnDisable clears what a blast cut short would
 * leave behind.
 */
#include "police/HeliEMPSystem.h"

#include <algorithm>
#include <string>

#include "audio/AudioManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ReferenceCheck.h"
#include "platform/SceneOps.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/vehicles/VehicleController.h"
#include "police/DynamicHelicopterController.h"
#include "police/PlayerLookup.h"

namespace sl {

namespace {

constexpr const char* kPlayerCarTag = "PlayerCar";

}  // namespace

void HeliEMPSystem::CheckReferences(ReferenceCheck& check) const { check.Require(empPoint, "empPoint"); }

GameObject* HeliEMPSystem::FindPlayer() { return LivePlayer(GetWorld(), player); }

bool HeliEMPSystem::Leaving() const {
    const auto* flight = GetComponent<DynamicHelicopterController>();
    return flight && flight->IsLeaving();
}

void HeliEMPSystem::Awake() {
    if (const GameObject* point = empPoint.Get()) pointRotation_ = point->GetTransform().GetLocalRotation();
}

void HeliEMPSystem::OnEnable() {
    empStock = DefaultempStock;
    empActivated = false;
    empOnCooldown = false;
    playerShocked = false;
    playerStayTimer = 0.0f;
    Show(HeliStatus, true);
    RefreshStock();
}

void HeliEMPSystem::OnDisable() {
    // The helicopter went (refuelled, sent away, the mission over): what it put up goes with it.
    Show(empNotificationUI, false);
    Show(empPoint, false);
    Show(empEffect, false);
    empActivated = false;
    empOnCooldown = false;
}

void HeliEMPSystem::RefreshStock() { SetText(StockLebel, std::to_string(empStock) + "x"); }

void HeliEMPSystem::Update() {
    const GameObject* target = FindPlayer();
    if (!target) return;
    const float dt = GetTime().deltaTime;
    const Vec3 at = GetTransform().GetPosition();
    if (GameObject* point = empPoint.Get()) {
        // The marker sits at height 0 whatever the helicopter's altitude: from (40, 30, 12) it
        // lands at (40, 0, 12). DetectPlayerWithEMP searches around this point.
        point->GetTransform().SetPosition({at.x, 0.0f, at.z});
        point->GetTransform().SetLocalRotation(pointRotation_);
    }
    const bool mayStart = !empOnCooldown && empStock > 0 && !Leaving();
    if (CheckOnSpeed) {
        const auto* car = target->GetComponent<VehicleController>();
        const float speed = car ? car->GetSpeed() : 0.0f;
        if (speed < playerSpeedThreshold && !playerShocked && mayStart) StartBlast();
    } else {
        // Measured from the helicopter itself, height included: at 4 m above the car, an empRadius
        // of 5 reaches 3 m sideways.
        distanceToPlayer = Distance(at, target->GetTransform().GetPosition());
        playerInRadius = distanceToPlayer <= empRadius;
        if (playerInRadius) {
            if (!empActivated) {
                playerStayTimer += dt;
                Show(empPoint, true);
            }
            if (playerStayTimer >= playerStayTime && mayStart) StartBlast();
        } else if (!empActivated) {
            // Leaving the radius starts the count again, but not during a blast; there ActivateEMP
            // resets it after the rest.
            playerStayTimer = 0.0f;
            Show(empPoint, false);
        }
    }
    if (playerShocked && static_cast<float>(GetTime().time) - lastEmpActivationTime >= playerShockDuration)
        playerShocked = false;
}

void HeliEMPSystem::StartBlast() {
    // The sequence runs to its first wait at once, so a second start in the same frame sees the
    // cooldown it set.
    StartSequence(ActivateEMP());
}

Sequence HeliEMPSystem::ActivateEMP() {
    empOnCooldown = true;
    SetText(empNotificationText, Translate(GetWorld(), "EMP_INCOMING"));
    Show(empNotificationUI, true);
    empActivated = true;
    co_await WaitSeconds(empActivationDelay);

    Show(empNotificationUI, false);
    // The charge is spent whether or not the blast catches a car.
    empStock = std::max(0, empStock - 1);
    RefreshStock();
    // Runs beside this sequence, so the search below happens at once and not after the effect's
    // 1.2 s.
    StartSequence(ShowEffect());
    if (DetectPlayerWithEMP()) {
        GetLog().Write("EMP Activated on Player!");
        playerShocked = true;
        lastEmpActivationTime = static_cast<float>(GetTime().time);
    } else {
        GetLog().Write("No Player hit by EMP.");
    }
    co_await WaitSeconds(empCooldown);

    empOnCooldown = false;
    empActivated = false;
    playerStayTimer = 0.0f;
    // Checked after the rest, so with the default times the helicopter leaves about 8 s after its
    // last warning begins: 3 s of warning and 5 s of rest.
    if (empStock <= 0) RefuelHeli();
}

Sequence HeliEMPSystem::ShowEffect() {
    GameObject* point = empPoint.Get();
    if (GameObject* effect = empEffect.Get(); effect && point)
        effect->GetTransform().SetPosition(point->GetTransform().GetPosition());
    Show(empEffect, true);
    Show(empPoint, true);
    if (AudioManager* audio = audioManager.Get()) audio->Play(kBlastCue);
    co_await WaitSeconds(kEffectSeconds);
    Show(empEffect, false);
    Show(empPoint, false);
}

bool HeliEMPSystem::DetectPlayerWithEMP() {
    const GameObject* point = empPoint.Get();
    const Vec3 centre = point ? point->GetTransform().GetPosition() : GetTransform().GetPosition();
    for (Collider* collider : GetPhysics(GetWorld()).OverlapSphere(centre, empRadius, playerLayer)) {
        GameObject& obj = collider->GetGameObject();
        // The tag is read from the collider's own object, while PlayerHit gets its root. Returning
        // at the first match counts a car with several colliders once.
        if (obj.GetTag() != kPlayerCarTag) continue;
        ++hits_;
        if (PlayerHit) PlayerHit(obj.GetRoot());
        return true;
    }
    return false;
}

void HeliEMPSystem::RefuelHeli() {
    GetLog().Write("Heli Refueling");
    if (auto* flight = GetComponent<DynamicHelicopterController>()) flight->EndHeliChase();
    Show(HeliStatus, false);
}

}  // namespace sl
