/*
 * Connects a game object's component to the Bullet rigid body held in its BodyState. Settings are
 * kept in members, and those that alter the simulated body are followed by BodyChanged, while
 * velocities are read from and written to the Bullet body directly. The Bullet body is used even
 * outside the simulation, so InWorld guards only what needs a running world, such as waking,
 * sleeping and forces that last a step. Kinematic bodies ignore velocities, forces and torques and
 * take their motion as targets from MovePosition and MoveRotation. Enabling the component
 * registers the body and disabling it unregisters it.
 */
#include "platform/physics/RigidBody.h"

#include <algorithm>
#include <cmath>

#include "platform/World.h"
#include "platform/physics/detail/BulletState.h"

namespace sl {

using namespace physics_detail;

namespace {

// True only with a physics link as well as the in-world flag; PlaceAtRest relies on this when it
// goes through the physics pointer.
bool InWorld(const BodyState& s) {
    return s.physics && s.inWorld;
}

}  // namespace

// state_ is declared first in the class, so mass_ and the other settings are not yet initialised
// when BodyState receives this pointer. Its constructor may keep the pointer but must not read
// them.
RigidBody::RigidBody() : state_(std::make_unique<BodyState>(this)) {}

RigidBody::RigidBody(float mass) : RigidBody() {
    // The floor keeps the mass above zero, which Bullet would take to mean a static body.
    mass_ = std::max(mass, 0.001f);
}

// Defined here because the header only forward-declares BodyState, and unique_ptr needs the
// complete type to delete it.
RigidBody::~RigidBody() = default;

// ---- Settings ------------------------------------------------------------------------------

void RigidBody::SetMass(float kg) {
    // Clamped before the comparison, so that a repeated SetMass(0) matches the stored 0.001 and
    // returns early.
    kg = std::max(kg, 0.001f);
    if (kg == mass_) return;
    mass_ = kg;
    BodyChanged(*this);
}

void RigidBody::SetKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    BodyChanged(*this);
}

void RigidBody::SetUseGravity(bool use) {
    if (use == useGravity_) return;
    useGravity_ = use;
    BodyChanged(*this);
}

void RigidBody::SetCenterOfMass(const Vec3& local) {
    if (local == centerOfMass_) return;
    // The body keeps its object pose; only the frame it turns about moves.
    centerOfMass_ = local;
    // Bullet's body origin is its centre of mass, so moving the centre shifts the shapes relative
    // to it. The flag is set first so that BodyChanged already finds it.
    state_->compoundDirty = true;
    BodyChanged(*this);
}

Vec3 RigidBody::GetWorldCenterOfMass() const {
    const Transform& t = GetTransform();
    // The offset is rotated but not scaled, so it stays in metres whatever the object's scale.
    return t.GetPosition() + t.GetRotation() * centerOfMass_;
}

Vec3 RigidBody::GetInertiaTensor() const {
    const btVector3 inv = state_->body->getInvInertiaDiagLocal();
    // Bullet stores inverse moments, where 0 stands for an axis that cannot be turned or has no
    // inertia set. That reads as 0 here instead of dividing by zero; an inverse of 0.5 gives 2.
    auto moment = [](btScalar i) { return i > 0 ? float(1 / i) : 0.0f; };
    return {moment(inv.x()), moment(inv.y()), moment(inv.z())};
}

// Bullet's own damping stays 0: the physics step applies the drag itself (SteppedWorld).
void RigidBody::SetDrag(float drag) {
    // Needs its own test, because std::max with NaN as first argument returns NaN.
    if (std::isnan(drag)) return;
    drag_ = std::max(drag, 0.0f);
}

void RigidBody::SetAngularDrag(float drag) {
    if (std::isnan(drag)) return;
    angularDrag_ = std::max(drag, 0.0f);
}

void RigidBody::SetConstraints(uint32_t flags) {
    // Bits that name no axis are dropped, so GetConstraints may return less than was passed in.
    constraints_ = flags & kFreezeAll;
    BodyChanged(*this);
}

void RigidBody::SetContinuousCollision(float sweptSphereRadius) {
    ccdRadius_ = std::max(sweptSphereRadius, 0.0f);
    btRigidBody& b = *state_->body;
    b.setCcdSweptSphereRadius(ccdRadius_);
    // Sweep whenever a step moves the body by more than its radius.
    b.setCcdMotionThreshold(ccdRadius_ > 0 ? ccdRadius_ : 0.0f);
}

void RigidBody::SetMaxAngularVelocity(float radPerSecond) {
    state_->maxAngularVelocity = std::max(radPerSecond, 0.0f);
}

// ---- Velocities ----------------------------------------------------------------------------

Vec3 RigidBody::GetVelocity() const {
    return FromBt(state_->body->getLinearVelocity());
}

void RigidBody::SetVelocity(const Vec3& v) {
    if (kinematic_) return;
    state_->body->setLinearVelocity(ToBt(v));
    // Bullet does not wake a sleeping body when its velocity is set, so without this the new
    // velocity would have no effect until something else woke it.
    if (InWorld(*state_)) state_->body->activate(true);
}

Vec3 RigidBody::GetAngularVelocity() const {
    return FromBt(state_->body->getAngularVelocity());
}

void RigidBody::SetAngularVelocity(const Vec3& w) {
    if (kinematic_) return;
    state_->body->setAngularVelocity(ToBt(w));
    if (InWorld(*state_)) state_->body->activate(true);
}

Vec3 RigidBody::GetLocalVelocity() const {
    return GetTransform().InverseTransformDirection(GetVelocity());
}

void RigidBody::SetLocalVelocity(const Vec3& v) {
    SetVelocity(GetTransform().TransformDirection(v));
}

Vec3 RigidBody::GetLocalAngularVelocity() const {
    return GetTransform().InverseTransformDirection(GetAngularVelocity());
}

void RigidBody::SetLocalAngularVelocity(const Vec3& w) {
    SetAngularVelocity(GetTransform().TransformDirection(w));
}

Vec3 RigidBody::GetPointVelocity(const Vec3& worldPoint) const {
    // Velocity of the centre plus w x r, with r measured in world axes from the centre of mass,
    // not from the object's origin.
    return GetVelocity() + glm::cross(GetAngularVelocity(), worldPoint - GetWorldCenterOfMass());
}

// ---- Forces --------------------------------------------------------------------------------

void RigidBody::AddForce(const Vec3& force, ForceMode mode) {
    if (kinematic_) return;
    btRigidBody& b = *state_->body;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            // Force and Acceleration act over a step, so they are dropped while the body is
            // outside the simulation instead of piling up for later.
            if (!InWorld(*state_)) return;
            b.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            if (!InWorld(*state_)) return;
            // Bullet divides by the mass again, so 3 m/s² on a 2 kg body is passed as 6 N.
            b.applyCentralForce(f * btScalar(mass_));
            break;
        case ForceMode::Impulse:
            b.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // Written straight to the velocity, so the linear factor must be applied here to keep
            // frozen axes still; Bullet's force and impulse calls apply it themselves.
            b.setLinearVelocity(b.getLinearVelocity() + f * b.getLinearFactor());
            break;
    }
    if (InWorld(*state_)) b.activate(true);
}

void RigidBody::AddRelativeForce(const Vec3& localForce, ForceMode mode) {
    AddForce(GetTransform().TransformDirection(localForce), mode);
}

void RigidBody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    if (kinematic_) return;
    btRigidBody& b = *state_->body;
    // Bullet takes the lever arm from the centre of mass in world axes. A force whose line passes
    // through the centre adds no spin.
    const btVector3 rel = ToBt(worldPoint - GetWorldCenterOfMass());
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            if (!InWorld(*state_)) return;
            b.applyForce(f, rel);
            break;
        case ForceMode::Acceleration:
            if (!InWorld(*state_)) return;
            b.applyForce(f * btScalar(mass_), rel);
            break;
        case ForceMode::Impulse:
            b.applyImpulse(f, rel);
            break;
        case ForceMode::VelocityChange:
            // The mass cancels in the impulse, so the centre gains f on its free axes, and the
            // lever arm adds spin on top.
            b.applyImpulse(f * btScalar(mass_), rel);
            break;
    }
    if (InWorld(*state_)) b.activate(true);
}

void RigidBody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (kinematic_) return;
    btRigidBody& b = *state_->body;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            if (!InWorld(*state_)) return;
            b.applyTorque(t);
            break;
        case ForceMode::Acceleration: {
            if (!InWorld(*state_)) return;
            // Torque that gives this angular acceleration about the body's current axes.
            const btMatrix3x3& invI = b.getInvInertiaTensorWorld();
            // Inverting the inverse tensor gives the inertia itself: with a moment of 4 about an
            // axis, 2 rad/s² needs a torque of 8.
            b.applyTorque(invI.inverse() * t);
            break;
        }
        case ForceMode::Impulse:
            b.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            b.setAngularVelocity(b.getAngularVelocity() + t * b.getAngularFactor());
            break;
    }
    if (InWorld(*state_)) b.activate(true);
}

void RigidBody::AddRelativeTorque(const Vec3& localTorque, ForceMode mode) {
    AddTorque(GetTransform().TransformDirection(localTorque), mode);
}

// ---- Kinematic motion ----------------------------------------------------------------------

void RigidBody::MovePosition(const Vec3& p) {
    // Only the target is stored, so of several calls before it is used the last one counts.
    // Position and rotation targets are separate and can be set alone.
    if (kinematic_)
        state_->movePosition = p;
    else
        GetTransform().SetPosition(p);
}

void RigidBody::MoveRotation(const Quat& r) {
    if (kinematic_)
        state_->moveRotation = glm::normalize(r);
    else
        GetTransform().SetRotation(r);
}

// ---- Sleeping ------------------------------------------------------------------------------

bool RigidBody::IsSleeping() const {
    // A body outside the simulation never counts as sleeping.
    return InWorld(*state_) && !state_->body->isActive();
}

void RigidBody::Sleep() {
    if (kinematic_) return;
    btRigidBody& b = *state_->body;
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    // Forces already gathered are dropped too, or they would push the body when it wakes.
    b.clearForces();
    if (InWorld(*state_)) b.setActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
    if (InWorld(*state_)) state_->body->activate(true);
}

void RigidBody::PlaceAtRest(const Vec3& position, const Quat& rotation) {
    Transform& t = GetTransform();
    // Comes first, because the Bullet pose further down is built from what the transform then
    // reports.
    t.SetPositionAndRotation(position, rotation);
    btRigidBody& b = *state_->body;
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    b.clearForces();
    // A kinematic target still waiting would otherwise carry the body away from its new place.
    state_->movePosition.reset();
    state_->moveRotation.reset();
    if (InWorld(*state_)) {
        const btTransform bt = BodyTransformFromObject(*this, t.GetPosition(), t.GetRotation());
        b.setWorldTransform(bt);
        // Bullet keeps a second pose and velocity for interpolation; left alone, they would still
        // describe the motion before the placement.
        b.setInterpolationWorldTransform(bt);
        b.setInterpolationLinearVelocity(btVector3(0, 0, 0));
        b.setInterpolationAngularVelocity(btVector3(0, 0, 0));
        // Moves the broadphase box along at once, so queries made before the next step find the
        // body in its new place.
        state_->physics->State().world->updateSingleAabb(&b);
        // Keeps the remembered local pose in agreement with the one just given to Bullet.
        state_->lastLocalPosition = t.GetLocalPosition();
        state_->lastLocalRotation = t.GetLocalRotation();
        state_->hasPose = true;
        if (!kinematic_) b.activate(true);
    }
}

bool RigidBody::IsSimulated() const {
    return InWorld(*state_);
}

// ---- Component -----------------------------------------------------------------------------

void RigidBody::OnEnable() {
    RegisterBody(GetPhysics(GetWorld()), *this);
}

void RigidBody::OnDisable() {
    // The physics link is null when the body is not registered, and then there is nothing to undo.
    if (state_->physics) UnregisterBody(*state_->physics, *this);
}

}  // namespace sl
