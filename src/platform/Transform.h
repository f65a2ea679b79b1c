#pragma once
// Position, rotation and scale of an object relative to its parent. The world pose is cached:
// a change of local values or of the parent marks the transform and everything below it stale,
// and the next read recomputes it from the parent's (cached) pose with the same operations as
// a walk up the chain would, so a cached value is bit for bit the computed one. Reading a deep
// child's pose when nothing moved costs nothing.

#include "platform/Math.h"

namespace sl {

class GameObject;
class World;

// Hears that a transform's world pose may have changed: its own local values, an ancestor's,
// or a parent changed. Told once per change after the pose was last read, so a watcher that
// wants every change reads the pose when it catches up (never inside the call). A new parent of
// the watched object itself is told every time, read or not.
class TransformWatcher {
public:
    virtual ~TransformWatcher() = default;
    virtual void OnWorldPoseChanged() = 0;
    virtual void OnParentChanged() {}

private:
    friend class Transform;
    TransformWatcher* nextWatcher_ = nullptr;
};

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    const Vec3& GetLocalPosition() const { return localPosition_; }
    const Quat& GetLocalRotation() const { return localRotation_; }
    const Vec3& GetLocalScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& r);
    void SetLocalScale(const Vec3& s);
    void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(Euler(e)); }
    Vec3 GetLocalEulerAngles() const { return EulerAngles(localRotation_); }

    Vec3 GetPosition() const {
        Fresh();
        return worldPosition_;
    }
    Quat GetRotation() const {
        Fresh();
        return worldRotation_;
    }
    Vec3 GetLossyScale() const {
        Fresh();
        return worldScale_;
    }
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

    // Watchers are not owned; remove one before it goes away.
    void AddWatcher(TransformWatcher& w);
    void RemoveWatcher(TransformWatcher& w);

private:
    friend class GameObject;
    friend class World;

    void Fresh() const {
        if (stale_) Refresh();
    }
    void Refresh() const;
    // The world pose of this transform and all below it is to be recomputed. A stale transform
    // has stale children and has told its watchers already, so the walk stops there.
    void Invalidate();
    // The object was given another parent (or none).
    void ParentChanged();

    GameObject& owner_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    mutable Vec3 worldPosition_{0, 0, 0};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable Vec3 worldScale_{1, 1, 1};
    mutable bool stale_ = true;
    TransformWatcher* watchers_ = nullptr;
};

}  // namespace sl
