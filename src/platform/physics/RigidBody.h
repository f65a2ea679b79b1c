#pragma once
// A rigid body: makes its object (and the colliders on it and on children without a body of
// their own) move under physics. Dynamic by default; kinematic bodies move only where game code
// puts them (MovePosition / MoveRotation or the transform) and push dynamic ones aside.
//
// The object's transform follows the body after each step. A transform set by game code
// between steps teleports the body (velocity kept). Values set before the body is first live
// are kept and applied when it enters the simulation. Forces added between steps act on the
// next step; Force and Acceleration last that one step.

#include <cstdint>
#include <memory>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/physics/PhysicsTypes.h"

namespace sl {

namespace physics_detail {
struct BodyState;
}

class RigidBody : public Component {
public:
    RigidBody();
    explicit RigidBody(float mass);
    ~RigidBody() override;

    // ---- Settings ----------------------------------------------------------------------
    void SetMass(float kg);
    float GetMass() const { return mass_; }
    void SetKinematic(bool kinematic);
    bool IsKinematic() const { return kinematic_; }
    void SetUseGravity(bool use);
    bool GetUseGravity() const { return useGravity_; }
    // Centre of mass in the object's local frame (metres); the object origin by default.
    void SetCenterOfMass(const Vec3& local);
    const Vec3& GetCenterOfMass() const { return centerOfMass_; }
    Vec3 GetWorldCenterOfMass() const;
    // Moments of inertia about the body's own axes (kg m2), from its colliders once it is in
    // the simulation; zero before.
    Vec3 GetInertiaTensor() const;
    // Drag and angular drag, any value of 0 or more: every physics step of length dt divides the
    // velocity (angular velocity) by 1 + drag * dt, so 0 keeps it and a large value nearly stops
    // the body in one step. A negative value reads as 0; NaN is refused and the old value kept.
    void SetDrag(float drag);
    float GetDrag() const { return drag_; }
    void SetAngularDrag(float drag);
    float GetAngularDrag() const { return angularDrag_; }
    // Axes frozen (RigidBodyConstraints flags).
    void SetConstraints(uint32_t flags);
    uint32_t GetConstraints() const { return constraints_; }
    // Continuous collision: a sphere of the given radius is swept along each step's motion so
    // a fast body cannot pass through thin walls. 0 turns it off.
    void SetContinuousCollision(float sweptSphereRadius);
    float GetContinuousCollision() const { return ccdRadius_; }
    // Bullet's maximum angular speed clamp is off; this caps it (rad/s), 0 for none.
    void SetMaxAngularVelocity(float radPerSecond);

    // ---- Velocities (world axes unless named Local) --------------------------------------
    Vec3 GetVelocity() const;
    void SetVelocity(const Vec3& v);
    Vec3 GetAngularVelocity() const;  // rad/s
    void SetAngularVelocity(const Vec3& w);
    Vec3 GetLocalVelocity() const;  // in the object's axes
    void SetLocalVelocity(const Vec3& v);
    Vec3 GetLocalAngularVelocity() const;
    void SetLocalAngularVelocity(const Vec3& w);
    // Velocity of a world point moving with the body.
    Vec3 GetPointVelocity(const Vec3& worldPoint) const;

    // ---- Forces ------------------------------------------------------------------------
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vec3& localTorque, ForceMode mode = ForceMode::Force);

    // ---- Kinematic motion --------------------------------------------------------------
    // Where a kinematic body will be after the next step (it sweeps there, pushing dynamic
    // bodies). On a dynamic body these teleport.
    void MovePosition(const Vec3& p);
    void MoveRotation(const Quat& r);

    // ---- Sleeping ----------------------------------------------------------------------
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    // Pose and velocity at once: placed, still, awake (a car set down at rest).
    void PlaceAtRest(const Vec3& position, const Quat& rotation);

    // Whether the body is in the simulation now (live, enabled, in a world with physics).
    bool IsSimulated() const;

    // ---- Component ---------------------------------------------------------------------
    void OnEnable() override;
    void OnDisable() override;

    // Engine use (physics and vehicles).
    physics_detail::BodyState& State() const { return *state_; }

private:
    std::unique_ptr<physics_detail::BodyState> state_;
    float mass_ = 1.0f;
    bool kinematic_ = false;
    bool useGravity_ = true;
    Vec3 centerOfMass_{0, 0, 0};
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    uint32_t constraints_ = kFreezeNone;
    float ccdRadius_ = 0.0f;
};

}  // namespace sl
