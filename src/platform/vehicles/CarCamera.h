#pragma once
// The camera that follows a car. It moves its own object (give that object a Camera) after
// everything else has moved in the frame (LateUpdate), so it never lags a frame behind the car.
//
// Modes, as the game sets them by number:
//   0 Chase      behind the car at chaseDistance and chaseHeight; the yaw follows the car's
//                heading and the height eases toward it (rotationDamping, heightDamping), the
//                distance itself is held exactly. The field of view widens with speed from
//                minimumFieldOfView at rest to maximumFieldOfView at 150 km/h and more.
//                With orbitInChaseMode, dragging turns the view round the car (orbitX, yaw) and
//                over it (orbitY, pitch); once orbitResetDelay seconds pass without a drag
//                the view springs back behind the car.
//   1 Hood, 2 Wheel   fixed to the car at hoodOffset / wheelOffset, looking ahead.
//   3 Fixed      a still camera that watches the car from a point ahead of it, moved ahead
//                again when the car gets farther than fixedDistance; it zooms to keep the car
//                about the same size.
//   4 Cinematic  circles the car at cinematicRadius and cinematicHeight.
//   5 Top        high above the car, looking down.
// With a collisionMask the chase view never passes into what those layers hold (the city's
// buildings): a sphere of collisionRadius swept from the pivot above the car to the wanted
// position pulls the camera in to just before the first hit at once, and it eases back out at
// collisionReturnRate once the way is clear, so a wall never hides the car and the view never
// jumps outwards.
// Without a target it follows the player's registered car. Enabling the component (again)
// snaps the view into place: re-initialising the camera is disabling and enabling it.
// AttachTo parents the camera to a carrier (the fly-over object) and stops all following
// until Detach.

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/physics/PhysicsTypes.h"

namespace sl {

class Camera;

enum class CarCameraMode : int {
    Chase = 0,
    Hood = 1,
    Wheel = 2,
    Fixed = 3,
    Cinematic = 4,
    Top = 5
};

class CarCamera : public Component {
public:
    ObjectRef target;
    int cameraMode = 0;
    // Modes offered by the cycle ChangeCamera().
    bool useHoodCameraMode = true, useWheelCameraMode = true, useFixedCameraMode = true,
         useCinematicCameraMode = true, useTopCameraMode = false;

    float chaseDistance = 6.5f;
    float chaseHeight = 2.0f;
    float lookAtHeight = 1.0f;  // the chase view aims this far above the car's origin
    float heightDamping = 5.0f;
    float rotationDamping = 3.0f;
    float minimumFieldOfView = 55.0f;
    float maximumFieldOfView = 70.0f;

    bool orbitInChaseMode = true;
    // Orbit offsets in drag units: one unit turns the view orbitXDegrees round the car and
    // orbitYDegrees over it. The drag handler adds to them and zeroes orbitResetTimer.
    float orbitX = 0.0f, orbitY = 0.0f;
    float orbitXDegrees = 180.0f, orbitYDegrees = 90.0f;
    float minOrbitPitch = -10.0f, maxOrbitPitch = 60.0f;  // degrees
    float orbitResetTimer = 0.0f;
    float orbitResetDelay = 2.0f;
    float orbitReturnRate = 4.0f;  // 1/s, how fast it springs back

    LayerMask collisionMask = 0;  // none: the chase view goes where it likes
    float collisionRadius = 0.35f;
    float collisionReturnRate = 2.0f;  // 1/s, easing back out once clear
    float minimumPullIn = 0.8f;        // the camera never comes closer to the pivot than this

    Vec3 hoodOffset{0.0f, 1.25f, 0.3f};
    Vec3 wheelOffset{1.15f, 0.45f, 1.0f};
    float fixedDistance = 30.0f;
    float cinematicRadius = 8.0f, cinematicHeight = 2.5f, cinematicSpeed = 25.0f;  // deg/s
    float topHeight = 25.0f;

    void SetTarget(GameObject* car);
    GameObject* GetTarget() const { return target.Get(); }
    // Switches mode and resets its state; the next late update places the view.
    void ChangeCamera(int mode);
    // The mode cycle: chase, then each offered mode in order, then chase again.
    void ChangeCamera();
    // A drag on the screen, in drag units (adds to the orbit and restarts the reset timer).
    void Orbit(float dx, float dy);

    void AttachTo(GameObject* carrier);
    void Detach();
    bool IsAttached() const { return attached_; }

    // The car's speed as the camera sees it (km/h, from its motion; negative backing up).
    float TargetSpeedKmh() const { return speedKmh_; }
    // Where the chase view wants to be this frame, and the current orbit angles in degrees.
    float OrbitYaw() const { return orbitX * orbitXDegrees; }
    float OrbitPitch() const;
    // How far the chase view stands from its pivot now: chaseDistance unless pulled in.
    float ChaseReach() const { return reach_; }

    void OnEnable() override;
    void LateUpdate() override;

private:
    void Chase(GameObject& car, float dt, bool snap);
    void UpdateOrbit(float dt);
    void SetFieldOfView(float fov, float dt, bool snap);
    void PlaceFixedPoint(GameObject& car);
    // The wanted position pulled in before the colliders of collisionMask.
    Vec3 KeepOutOfWalls(const Vec3& pivot, const Vec3& wanted, float dt, bool snap);
    Camera* GetCamera() const;

    bool attached_ = false;
    bool snapNext_ = true;
    float yaw_ = 0.0f;     // chase yaw, degrees
    float height_ = 0.0f;  // chase height, world
    float speedKmh_ = 0.0f;
    Vec3 lastTargetPos_{0};
    bool haveLast_ = false;
    Vec3 fixedPoint_{0};
    float cinematicAngle_ = 0.0f;
    float reach_ = -1.0f;  // distance from the pivot the chase view may use; < 0 before the first
};

}  // namespace sl
