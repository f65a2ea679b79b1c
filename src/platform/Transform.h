#pragma once
// Position, rotation and scale of an object relative to its parent. World values are computed
// from the parent chain when asked for; nothing is cached, so re-parenting is cheap and exact.

#include "platform/Math.h"

namespace sl {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    const Vec3& GetLocalPosition() const { return localPosition_; }
    const Quat& GetLocalRotation() const { return localRotation_; }
    const Vec3& GetLocalScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p) { localPosition_ = p; }
    void SetLocalRotation(const Quat& r) { localRotation_ = glm::normalize(r); }
    void SetLocalScale(const Vec3& s) { localScale_ = s; }
    void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(Euler(e)); }
    Vec3 GetLocalEulerAngles() const { return EulerAngles(localRotation_); }

    Vec3 GetPosition() const;
    Quat GetRotation() const;
    Vec3 GetLossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& r);
    void SetPositionAndRotation(const Vec3& p, const Quat& r);
    Vec3 GetEulerAngles() const { return EulerAngles(GetRotation()); }
    void SetEulerAngles(const Vec3& e) { SetRotation(Euler(e)); }

    Vec3 Forward() const { return GetRotation() * kForward; }
    Vec3 Right() const { return GetRotation() * kRight; }
    Vec3 Up() const { return GetRotation() * kUp; }

    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return GetRotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const {
        return glm::inverse(GetRotation()) * world;
    }

    void Translate(const Vec3& worldDelta) { SetPosition(GetPosition() + worldDelta); }
    // Rotates by Euler degrees about the object's own axes.
    void Rotate(const Vec3& eulerDegrees) { SetLocalRotation(localRotation_ * Euler(eulerDegrees)); }
    void LookAt(const Vec3& target, const Vec3& up = kUp);

    GameObject& GetGameObject() const { return owner_; }

private:
    GameObject& owner_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
};

}  // namespace sl
