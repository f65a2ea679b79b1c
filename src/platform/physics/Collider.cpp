/*
 * Keeps a collider's settings and passes changes on to the physics code. A setter stores its
 * value, in some cases clamped, and calls ColliderChanged, which detaches a registered collider at
 * once; its new shape or role is made in the next Physics::Sync. Enabling registers the collider
 * and disabling unregisters it.
 */
#include "platform/physics/Collider.h"

#include <algorithm>

#include "platform/World.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/detail/BulletState.h"

namespace sl {

using namespace physics_detail;

Collider::Collider(Kind kind) : state_(std::make_unique<ColliderState>()), kind_(kind) {
    state_->owner = this;
    // ColliderOf casts this untyped pointer back to a Collider when a Bullet object has to be
    // traced to its owner.
    state_->tag.owner = this;
}

Collider::~Collider() = default;

void Collider::SetTrigger(bool trigger) {
    // Without this test an unchanged value would still detach the collider and force a
    // re-attachment.
    if (trigger == trigger_) return;
    trigger_ = trigger;
    ColliderChanged(*this, false);
}

void Collider::SetCenter(const Vec3& c) {
    if (c == center_) return;
    center_ = c;
    ColliderChanged(*this, true);
}

void Collider::SetFriction(float f) {
    friction_ = std::max(f, 0.0f);
    ColliderChanged(*this, false);
}

void Collider::SetBounciness(float b) {
    bounciness_ = Clamp01(b);
    ColliderChanged(*this, false);
}

RigidBody* Collider::GetAttachedRigidBody() const {
    return GetGameObject().GetComponentInParent<RigidBody>();
}

bool Collider::IsSimulated() const {
    if (!state_->physics) return false;
    // A collider inside a body's compound has no world object of its own and its inWorld stays
    // false, so its body answers.
    if (state_->role == Role::BodyChild) return state_->body && state_->body->State().inWorld;
    return state_->inWorld;
}

void Collider::MarkShapeDirty() {
    ColliderChanged(*this, true);
}

void Collider::OnEnable() {
    RegisterCollider(GetPhysics(GetWorld()), *this);
}

void Collider::OnDisable() {
    if (state_->physics) UnregisterCollider(*state_->physics, *this);
}

void BoxCollider::SetSize(const Vec3& s) {
    size_ = glm::max(s, Vec3(0.001f));
    MarkShapeDirty();
}

void SphereCollider::SetRadius(float r) {
    radius_ = std::max(r, 0.001f);
    MarkShapeDirty();
}

void CapsuleCollider::SetRadius(float r) {
    radius_ = std::max(r, 0.001f);
    MarkShapeDirty();
}

void CapsuleCollider::SetHeight(float h) {
    height_ = std::max(h, 0.0f);
    MarkShapeDirty();
}

void CapsuleCollider::SetAxis(int axis) {
    axis_ = std::clamp(axis, 0, 2);
    MarkShapeDirty();
}

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    MarkShapeDirty();
}

}  // namespace sl
