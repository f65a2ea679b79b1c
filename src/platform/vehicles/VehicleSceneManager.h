#pragma once
// Which car is the player's, per world. Registering a car moves the player tags to it: its root
// object carries "Player" (cop cars chase that tag, the busting and EMP code find it), and every
// object of the car that holds a collider carries "PlayerCar" (what checkpoints and trigger
// zones test with HasTagInColliders). The previous car gets its own tags back; a car never
// keeps a player tag it was not registered with. The player's car takes the player's input
// (it is no longer marked AI-driven until it is forgotten), and every car camera of the world,
// hidden ones included, is pointed at it.
//
// Transport places any car at a pose at rest (the vehicle package's "place a car" operation).

#include "platform/Math.h"

namespace sl {

class GameObject;
class VehicleController;
class World;

class VehicleSceneManager {
public:
    static void RegisterPlayerVehicle(World& world, VehicleController& car);
    // Forgets the player's car (its tags go back); no car is the player's until the next one.
    static void DeRegisterPlayerVehicle(World& world);
    // The registered car, if it still exists.
    static VehicleController* GetPlayerVehicle(World& world);
    static void Transport(VehicleController& car, const Vec3& position, const Quat& rotation);
    static void Transport(GameObject& car, const Vec3& position, const Quat& rotation);
};

}  // namespace sl
