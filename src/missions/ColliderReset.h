#pragma once
// The switch between the colliders that only cars need (kerbs, boundary walls) and the mesh
// colliders that only the helicopter needs (roofs, tall buildings). Enabling it puts the car
// set on; the undercover run switches at landing and take-off.

#include <vector>

#include "platform/Component.h"

namespace sl {

class MeshCollider;

class ColliderReset : public Component {
public:
    std::vector<ObjectRef> CollidersForCar;
    std::vector<ObjectRef> CollidersForHelicopter;
    ObjectRef parentTransform;  // authored; nothing reads it
    // The mesh colliders on CollidersForHelicopter and their children, gathered at creation.
    std::vector<Ref<MeshCollider>> helicopterColliders;

    void CarColliders();
    void HeliColliders();

    void Awake() override;
    void OnEnable() override { CarColliders(); }

private:
    void Switch(bool forCar);
};

}  // namespace sl
