#pragma once
// Colliders: the shapes of an object for contacts and queries. A collider on an object with a
// RigidBody, or on a child of one (without a body of its own), is part of that body's compound
// shape; otherwise it is static. Each can be switched between solid and trigger at run time.
// Sizes are in the object's local frame and scale with the object's scale.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace sl {

class RigidBody;

namespace physics_detail {
struct ColliderState;
}

class Collider : public Component {
public:
    enum class Kind : int { Box, Sphere, Capsule, Mesh };

    ~Collider() override;

    Kind GetKind() const { return kind_; }
    // A trigger reports overlaps and never pushes.
    void SetTrigger(bool trigger);
    bool IsTrigger() const { return trigger_; }
    // Offset of the shape's centre from the object origin (local).
    void SetCenter(const Vec3& c);
    const Vec3& GetCenter() const { return center_; }
    // Surface: friction coefficient and bounciness (restitution 0..1).
    void SetFriction(float f);
    float GetFriction() const { return friction_; }
    void SetBounciness(float b);
    float GetBounciness() const { return bounciness_; }

    // The body this collider moves with (the nearest up the parents), or null for a static one.
    RigidBody* GetAttachedRigidBody() const;
    // Whether it takes part in the simulation now.
    bool IsSimulated() const;

    void OnEnable() override;
    void OnDisable() override;

    physics_detail::ColliderState& State() const { return *state_; }

protected:
    explicit Collider(Kind kind);
    // A size or shape parameter changed: rebuild before the next step.
    void MarkShapeDirty();

private:
    std::unique_ptr<physics_detail::ColliderState> state_;
    Kind kind_;
    bool trigger_ = false;
    Vec3 center_{0, 0, 0};
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;
};

class BoxCollider : public Collider {
public:
    explicit BoxCollider(const Vec3& size = {1, 1, 1}) : Collider(Kind::Box), size_(size) {}
    // Full edge lengths.
    void SetSize(const Vec3& s);
    const Vec3& GetSize() const { return size_; }

private:
    Vec3 size_;
};

class SphereCollider : public Collider {
public:
    explicit SphereCollider(float radius = 0.5f) : Collider(Kind::Sphere), radius_(radius) {}
    void SetRadius(float r);
    float GetRadius() const { return radius_; }

private:
    float radius_;
};

// A capsule along one local axis (0 = X, 1 = Y, 2 = Z); height includes both caps.
class CapsuleCollider : public Collider {
public:
    explicit CapsuleCollider(float radius = 0.5f, float height = 2.0f, int axis = 1)
        : Collider(Kind::Capsule), radius_(radius), height_(height), axis_(axis) {}
    void SetRadius(float r);
    float GetRadius() const { return radius_; }
    void SetHeight(float h);
    float GetHeight() const { return height_; }
    void SetAxis(int axis);
    int GetAxis() const { return axis_; }

private:
    float radius_;
    float height_;
    int axis_;
};

// A triangle mesh for static level geometry (city blocks, ramps). On a rigid body it is
// ignored with a log line: moving bodies need convex shapes.
class MeshCollider : public Collider {
public:
    MeshCollider() : Collider(Kind::Mesh) {}
    MeshCollider(std::vector<Vec3> vertices, std::vector<uint32_t> indices)
        : Collider(Kind::Mesh), vertices_(std::move(vertices)), indices_(std::move(indices)) {}
    void SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
    const std::vector<Vec3>& Vertices() const { return vertices_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }

private:
    std::vector<Vec3> vertices_;
    std::vector<uint32_t> indices_;  // three per triangle
};

}  // namespace sl
