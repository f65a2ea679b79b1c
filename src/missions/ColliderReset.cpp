/*
 * Swaps two collider sets so that one is on while the other is off. The car set is switched as
 * whole objects, the helicopter set only by its mesh colliders, which leaves those objects
 * themselves active.
 */
#include "missions/ColliderReset.h"

#include "platform/GameObject.h"
#include "platform/physics/Collider.h"

namespace sl {

void ColliderReset::Awake() {
    // Emptied first so that a repeated call does not list the same collider twice.
    helicopterColliders.clear();
    for (const ObjectRef& ref : CollidersForHelicopter)
        if (const GameObject* obj = ref.Get())
            for (MeshCollider* mesh : obj->GetComponentsInChildren<MeshCollider>(true)) helicopterColliders.push_back(mesh);
}

void ColliderReset::CarColliders() { Switch(true); }
void ColliderReset::HeliColliders() { Switch(false); }

void ColliderReset::Switch(bool forCar) {
    for (const ObjectRef& ref : CollidersForCar)
        if (GameObject* obj = ref.Get()) obj->SetActive(forCar);
    for (const Ref<MeshCollider>& mesh : helicopterColliders)
        if (MeshCollider* m = mesh.Get()) m->SetEnabled(!forCar);
}

}  // namespace sl
