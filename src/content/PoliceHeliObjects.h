#pragma once
// The police helicopter of the open world, for its scene builder to add: the helicopter itself
// ("HeliCop": "Body", "Tail", "Rotor", "TailRotor", "Skids", drawn from primitives, hidden until
// the hub brings it in) with its flight and its EMP, the point it follows ("HeliTarget", riding
// with the player's car), where it flies when sent away ("HeliEndTarget"), the blast's ground
// marker and effect ("HeliEMPPoint", "HeliEMPEffect"), and on the HUD its status panel
// ("HeliStatus" with "StockLebel") and the blast warning ("HeliEMPWarning"). Numbers come from
// the "helicopter" section of data/police.json.

#include "platform/Handle.h"
#include "platform/Math.h"

namespace sl {
class AudioManager;
class DataNode;
class GameObject;
class GameplayManager;
class Log;
class World;
}  // namespace sl

namespace sl::content {

struct PoliceHeliSettings {
    float followHeight = 20.0f;
    float followSpeed = 5.0f;
    float recheckInterval = 2.0f;
    float randomMovementRadius = 5.0f;
    float distanceThreshold = 50.0f;
    float additionalSpeed = 10.0f;
    float playerSpeedThreshold = 10.0f;  // km/h
    float raycastDistance = 50.0f;
    float obstacleAvoidanceSpeed = 20.0f;
    float rotationSpeed = 2.0f;
    int obstacleLayer = 8;  // the city's buildings
    float entryDistance = 60.0f;
    float entryHeight = 30.0f;
    Vec3 endTarget{675.0f, 120.0f, -900.0f};
    struct Emp {
        float cooldown = 5.0f;
        float speedThreshold = 10.0f;  // km/h
        float activationDelay = 3.0f;
        float shockDuration = 3.0f;
        float stayTime = 2.0f;
        float radius = 25.0f;  // must reach the car from followHeight up
        int playerLayer = 0;
        int stock = 3;
        bool checkOnSpeed = false;
    } emp;
};

// Reads the section; an empRadius that does not exceed the follow height (the distance test is
// measured from the helicopter, so such a blast could never be drawn) is reported and replaced
// by one that reaches.
PoliceHeliSettings ReadPoliceHeliSettings(const DataNode& section);
PoliceHeliSettings LoadPoliceHeliSettings(World& world);

// Builds the helicopter and its HUD pieces and wires them to the hub.
GameObject& AddPoliceHeli(World& world, GameObject& canvas, GameplayManager& hub, const PoliceHeliSettings& s,
                          const Ref<AudioManager>& audio);

}  // namespace sl::content
