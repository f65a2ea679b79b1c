#include "platform/Transform.h"

#include "platform/GameObject.h"

namespace sl {

Vec3 Transform::GetPosition() const {
    const GameObject* p = owner_.GetParent();
    if (!p) return localPosition_;
    return p->GetTransform().TransformPoint(localPosition_);
}

Quat Transform::GetRotation() const {
    const GameObject* p = owner_.GetParent();
    if (!p) return localRotation_;
    return p->GetTransform().GetRotation() * localRotation_;
}

Vec3 Transform::GetLossyScale() const {
    const GameObject* p = owner_.GetParent();
    if (!p) return localScale_;
    return p->GetTransform().GetLossyScale() * localScale_;
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return GetPosition() + GetRotation() * (GetLossyScale() * local);
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    const Vec3 s = GetLossyScale();
    const Vec3 r = glm::inverse(GetRotation()) * (world - GetPosition());
    auto safe = [](float v) { return std::fabs(v) < 1e-12f ? 1.0f : v; };
    return {r.x / safe(s.x), r.y / safe(s.y), r.z / safe(s.z)};
}

void Transform::SetPosition(const Vec3& p) {
    const GameObject* parent = owner_.GetParent();
    localPosition_ = parent ? parent->GetTransform().InverseTransformPoint(p) : p;
}

void Transform::SetRotation(const Quat& r) {
    const GameObject* parent = owner_.GetParent();
    localRotation_ = glm::normalize(parent ? glm::inverse(parent->GetTransform().GetRotation()) * r : r);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& r) {
    SetPosition(p);
    SetRotation(r);
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
    SetRotation(LookRotation(target - GetPosition(), up));
}

}  // namespace sl
