#pragma once
// Small value types shared by the physics components and queries.

#include <cstdint>

#include "platform/Math.h"

namespace sl {

class Collider;
class RigidBody;
class GameObject;

// A set of layers 0..31, one bit per layer.
using LayerMask = uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
inline constexpr LayerMask LayerBit(int layer) {
    return (layer >= 0 && layer < 32) ? (1u << layer) : 0u;
}

// How AddForce / AddTorque read their argument.
enum class ForceMode : int {
    Force,           // N (N·m), spread over the step: scaled by mass, applied for one step
    Acceleration,    // m/s² (rad/s²), mass ignored, for one step
    Impulse,         // N·s, at once
    VelocityChange,  // m/s (rad/s), at once, mass ignored
};

// Axes a body may not move along or turn about (bit flags).
enum RigidBodyConstraints : uint32_t {
    kFreezeNone = 0,
    kFreezePositionX = 1u << 0,
    kFreezePositionY = 1u << 1,
    kFreezePositionZ = 1u << 2,
    kFreezeRotationX = 1u << 3,
    kFreezeRotationY = 1u << 4,
    kFreezeRotationZ = 1u << 5,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

// One hit of a ray. Pointers are valid until the end of the frame in which the query ran.
struct RaycastHit {
    Collider* collider = nullptr;
    RigidBody* rigidBody = nullptr;  // the body the collider belongs to, if any
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 1, 0};
    float distance = 0.0f;
    // The collider's object.
    GameObject* GetGameObject() const;
};

}  // namespace sl
