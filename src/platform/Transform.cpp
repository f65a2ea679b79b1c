/*
 * Computes world poses on demand from local ones. The local setters store a value and call
 * Invalidate, which marks the transform stale and passes the news to watchers and children; the
 * world setters convert into the parent's space and end in the same local setters. Reads go
 * through Fresh, which runs Refresh only on a stale transform.
 */
#include "platform/Transform.h"

#include <cstring>

#include "platform/GameObject.h"

namespace sl {

namespace {

// Bitwise: writing back the pose a sleeping body already has must not wake every watcher, and
// a change from 0 to -0 is still a change.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

void Transform::SetLocalPosition(const Vec3& p) {
    if (SameBits(localPosition_, p)) return;
    localPosition_ = p;
    Invalidate();
}

void Transform::SetLocalRotation(const Quat& r) {
    // Normalised before the comparison, because the stored value is the normalised one; this also
    // stops repeated Rotate calls from letting the length drift.
    const Quat n = glm::normalize(r);
    if (SameBits(localRotation_, n)) return;
    localRotation_ = n;
    Invalidate();
}

void Transform::SetLocalScale(const Vec3& s) {
    if (SameBits(localScale_, s)) return;
    localScale_ = s;
    Invalidate();
}

void Transform::Refresh() const {
    const GameObject* p = owner_.GetParent();
    if (!p) {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    } else {
        // The parent's TransformPoint, rotation and scale, term for term.
        const Transform& pt = p->GetTransform();
        // Brings the whole chain of ancestors up to date by recursion; only then may the parent's
        // cached fields be read directly.
        pt.Fresh();
        worldPosition_ = pt.worldPosition_ + pt.worldRotation_ * (pt.worldScale_ * localPosition_);
        worldRotation_ = pt.worldRotation_ * localRotation_;
        worldScale_ = pt.worldScale_ * localScale_;
    }
    stale_ = false;
}

void Transform::Invalidate() {
    if (stale_) return;
    // Set before anyone is told, so an Invalidate that arrives here again during the walk returns
    // at once.
    stale_ = true;
    for (TransformWatcher* w = watchers_; w; w = w->nextWatcher_) w->OnWorldPoseChanged();
    for (GameObject* ch : owner_.Children()) ch->GetTransform().Invalidate();
}

void Transform::ParentChanged() {
    for (TransformWatcher* w = watchers_; w; w = w->nextWatcher_) w->OnParentChanged();
    Invalidate();
}

void Transform::AddWatcher(TransformWatcher& w) {
    w.nextWatcher_ = watchers_;
    watchers_ = &w;
}

void Transform::RemoveWatcher(TransformWatcher& w) {
    // Walks the links rather than the nodes, so removing the first watcher needs no special case.
    // A watcher that is not in the list changes nothing.
    for (TransformWatcher** p = &watchers_; *p; p = &(*p)->nextWatcher_) {
        if (*p == &w) {
            *p = w.nextWatcher_;
            w.nextWatcher_ = nullptr;
            return;
        }
    }
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    Fresh();
    return worldPosition_ + worldRotation_ * (worldScale_ * local);
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    const Vec3 s = GetLossyScale();
    const Vec3 r = glm::inverse(GetRotation()) * (world - GetPosition());
    // An axis scaled to almost nothing cannot be divided out; dividing by 1 instead avoids a
    // division by zero.
    auto safe = [](float v) { return std::fabs(v) < 1e-12f ? 1.0f : v; };
    return {r.x / safe(s.x), r.y / safe(s.y), r.z / safe(s.z)};
}

void Transform::SetPosition(const Vec3& p) {
    const GameObject* parent = owner_.GetParent();
    // With an unrotated parent at (1,0,0) and scale 2, the world point (5,0,0) becomes the local
    // point (2,0,0).
    SetLocalPosition(parent ? parent->GetTransform().InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quat& r) {
    const GameObject* parent = owner_.GetParent();
    SetLocalRotation(parent ? glm::inverse(parent->GetTransform().GetRotation()) * r : r);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& r) {
    SetPosition(p);
    SetRotation(r);
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
    SetRotation(LookRotation(target - GetPosition(), up));
}

}  // namespace sl
