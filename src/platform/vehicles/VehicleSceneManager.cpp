/*
 * Keeps one record of the player's car, reached through the world's static storage. Registering a
 * car first releases the previous one, then clears the new car's AI-driven flag, retags its
 * objects and points the cameras at its root. Releasing puts back the flag and the tags but leaves
 * the camera targets as they are. Transport works on its own and does not touch the record.
 */
#include "platform/vehicles/VehicleSceneManager.h"

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicles/CarCamera.h"
#include "platform/vehicles/VehicleController.h"

namespace sl {

namespace {

constexpr const char* kPlayerTag = "Player";
constexpr const char* kPlayerCarTag = "PlayerCar";

struct PlayerVehicle {
    Ref<VehicleController> car;
    bool wasAIDriven = false;
    // Tags the car's objects had before they were given the player's.
    std::vector<std::pair<ObjectRef, std::string>> savedTags;
};

// The old tag is saved before SetTag overwrites it, so RestoreTags can put it back.
void Retag(PlayerVehicle& state, GameObject& obj, const char* tag) {
    state.savedTags.emplace_back(ObjectRef(&obj), obj.GetTag());
    obj.SetTag(tag);
}

// The root is skipped because it already carries the "Player" tag, which a second Retag would
// replace with "PlayerCar".
void TagColliderObjects(PlayerVehicle& state, GameObject& obj, bool isRoot) {
    if (!isRoot && !obj.GetComponents<Collider>().empty()) Retag(state, obj, kPlayerCarTag);
    for (GameObject* child : obj.Children()) {
        // A child with its own body is another thing riding along (a trailer, a prop).
        if (child->GetComponent<RigidBody>()) continue;
        TagColliderObjects(state, *child, false);
    }
}

void RestoreTags(PlayerVehicle& state) {
    for (auto& [ref, tag] : state.savedTags) {
        GameObject* o = ref.Get();
        if (!o) continue;
        // A car that was already tagged "Player" before registration goes back to "Untagged", so
        // it no longer passes for the player's once released.
        const bool wasPlayers = tag == kPlayerTag || tag == kPlayerCarTag;
        o->SetTag(wasPlayers ? "Untagged" : tag);
    }
    state.savedTags.clear();
}

void Forget(PlayerVehicle& state) {
    RestoreTags(state);
    if (VehicleController* old = state.car.Get()) old->SetAIDriven(state.wasAIDriven);
    state.car.Reset();
    state.wasAIDriven = false;
}

}  // namespace

void VehicleSceneManager::RegisterPlayerVehicle(World& world, VehicleController& car) {
    PlayerVehicle& state = world.Static<PlayerVehicle>();
    // Registering the same car again changes nothing, cameras included.
    if (state.car.Get() == &car) return;
    // Must run before the record is filled below, since it clears the saved tags and flag.
    Forget(state);
    state.car = &car;
    // The player drives it now (an AI driver on it still drives while it is enabled).
    state.wasAIDriven = car.IsAIDriven();
    car.SetAIDriven(false);
    GameObject& root = car.GetGameObject();
    Retag(state, root, kPlayerTag);
    TagColliderObjects(state, root, true);
    for (GameObject* o : world.Objects()) {
        if (o->IsDestroyed()) continue;
        for (CarCamera* cam : o->GetComponents<CarCamera>()) cam->SetTarget(&root);
    }
}

void VehicleSceneManager::DeRegisterPlayerVehicle(World& world) {
    Forget(world.Static<PlayerVehicle>());
}

VehicleController* VehicleSceneManager::GetPlayerVehicle(World& world) {
    return world.Static<PlayerVehicle>().car.Get();
}

void VehicleSceneManager::Transport(VehicleController& car, const Vec3& position,
                                    const Quat& rotation) {
    car.PlaceAtRest(position, rotation);
}

void VehicleSceneManager::Transport(GameObject& car, const Vec3& position, const Quat& rotation) {
    // The controller comes first because its placing also settles the wheels and selects gear 1.
    if (auto* vc = car.GetComponent<VehicleController>()) {
        vc->PlaceAtRest(position, rotation);
    } else if (auto* rb = car.GetComponent<RigidBody>()) {
        rb->PlaceAtRest(position, rotation);
    } else {
        car.GetTransform().SetPositionAndRotation(position, rotation);
    }
}

}  // namespace sl
