#pragma once
// The police helicopter's flight: it hangs followHeight above the point it follows ("HeliTarget",
// which rides with the player's car), wandering within a small square around it that it picks
// anew every recheckInterval seconds, and hurries (a shorter smoothing time, additionalSpeed more)
// while it is farther than distanceThreshold from where it wants to be. A ray forward along its
// nose on obstacleMask makes it climb instead of pressing on into a building. It faces the
// player's car: its flight direction while the car is fast, the car itself (turning about the
// vertical axis only) while it is slow.
//
// EndHeliChase sends it away: it stops facing the player, heads for Endtarget without hurrying,
// says so in the hub's police notice, hides its status panel, and is hidden 2.5 s later
// (DisableHeli). Showing it again (OnEnable) starts the chase afresh.

#include <optional>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Sequence.h"
#include "platform/physics/PhysicsTypes.h"

namespace sl {

class Text;
class VehicleController;

class DynamicHelicopterController : public Component {
public:
    ObjectRef player;  // found: the object tagged "Player"
    ObjectRef target;  // found: the object named "HeliTarget"; Endtarget after the chase
    float followHeight = 20.0f;        // m above the target
    float followSpeed = 5.0f;          // m/s, the approach's top speed
    float movementSmoothness = 0.1f;   // s, set every frame (0.9 near, 0.5 hurrying)
    float recheckInterval = 2.0f;      // s between new wander offsets
    float randomMovementRadius = 5.0f; // m, half the wander square's side
    float distanceThreshold = 50.0f;   // m: farther than this it hurries
    float additionalSpeed = 10.0f;     // m/s added while hurrying
    float stopThreshold = 2.0f;        // not read
    float playerSpeedThreshold = 10.0f;  // km/h: faster, it faces its flight direction
    LayerMask obstacleMask = 0;        // what the forward probe sees
    float raycastDistance = 50.0f;     // m
    float obstacleAvoidanceSpeed = 20.0f;  // m/s climb over an obstacle
    bool isPlayerFar = false;          // state
    bool drawRaycastDebug = true;      // a development aid: nothing draws the probe yet
    Vec3 velocity{0};                  // state: the smoothing's
    Vec3 currentOffset{0};             // state
    Vec3 targetOffset{0};              // state
    float lastRandomMoveTime = 0.0f;   // state, s
    Ref<VehicleController> playerCarController;  // found: the player's car
    float rotationSpeed = 2.0f;
    bool facePlayer = true;            // state
    ObjectRef Endtarget;               // where it flies when the chase ends
    bool endSpeed = false;             // state: leaving
    Ref<Text> CopNotificationText;     // optional: the hub's police notice
    ObjectRef CopNotification;         // optional
    ObjectRef HeliStatus;              // optional: the HUD status panel

    static constexpr const char* kTargetName = "HeliTarget";
    static constexpr float kDisableDelay = 2.5f;
    static constexpr float kNearSmoothness = 0.9f;
    static constexpr float kFarSmoothness = 0.5f;

    void OnEnable() override;
    void Update() override;
    void CheckReferences(ReferenceCheck& check) const override;

    void EndHeliChase();
    void UpdateRandomOffset();
    // The forward probe; a hit is kept for AvoidObstacle.
    bool DetectObstacles();
    void AvoidObstacle(const RaycastHit& hit);
    bool IsLeaving() const { return endSpeed; }
    // The probe's last hit this frame, for drawing it.
    const std::optional<RaycastHit>& LastProbeHit() const { return lastHit_; }
    // The approach's top speed this frame (step 4 of the flight).
    float CurrentMaxSpeed() const { return maxSpeed_; }

private:
    Sequence DisableHeli();
    bool FindPlayer();

    std::optional<RaycastHit> lastHit_;
    float maxSpeed_ = 5.0f;
};

}  // namespace sl
