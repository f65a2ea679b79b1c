#pragma once
// What the city builder made: handles to every object the hub and the mission code hold, in the
// order and under the names their fields expect. Lists of places sit under a container object
// named after the field ("PlayerStartSpawns/StartSpawn0"); single objects carry the field's name
// ("GarageSpawn", "Garagepoint", "SphereFollow").
//
// Authored state: the garage set, both set cameras, every mission point, the repair point, the
// drop-offs and pick-up zones, the race paths, indicators and checkpoints, and every player car
// start hidden; the hub and the mission flows show them. Everything else is live.

#include <vector>

#include "missions/RaceData.h"
#include "platform/Handle.h"
#include "platform/World.h"

namespace sl {
class Animation;
class RoadNetwork;
class SplineFollower;
class Text3D;
class VehicleController;
}  // namespace sl

namespace sl::content {

struct CityLayout {
    ObjectRef root;  // "City"

    // ---- Geometry --------------------------------------------------------------------------
    ObjectRef ground;
    std::vector<ObjectRef> roads;   // tagged "Road"
    std::vector<ObjectRef> blocks;  // pavement and park slabs, tagged "City"; buildings under them
    std::vector<ObjectRef> walls;   // the boundary: colliders that only cars need
    // The roofs on the buildings: mesh colliders that only the helicopter needs, off at first.
    std::vector<ObjectRef> helicopterColliders;
    Ref<RoadNetwork> roadNetwork;
    int cityLayer = 0;  // buildings, walls, trees, barriers: what the camera keeps out of

    // ---- World start -----------------------------------------------------------------------
    std::vector<ObjectRef> PlayerStartSpawns;
    ObjectRef GarageSpawn;
    ObjectRef Garage;
    ObjectRef GarageCamera;
    ObjectRef MenuCamera;
    Ref<Text3D> GarageText;
    Ref<Animation> GarageAnim;  // holds the "TextAnim" clip
    Ref<SplineFollower> SphereFollow;
    ObjectRef FlyOverPath;
    // A child of SphereFollow that looks down over the city: the camera's seat in the fly-over.
    ObjectRef FlyOverCameraMount;

    // ---- Mission points --------------------------------------------------------------------
    ObjectRef Garagepoint;
    std::vector<ObjectRef> SideMissionPoints;  // race, delivery, cop smash
    ObjectRef RepairPoint;
    std::vector<ObjectRef> MissionRacePonts;  // campaign race points

    // ---- Courses, deliveries, police -------------------------------------------------------
    std::vector<RaceData> raceData;
    std::vector<ObjectRef> DeliveryPickups;
    std::vector<ObjectRef> DeliveryDropOff;
    std::vector<ObjectRef> DeliveryCopsPoints;  // tagged "CopSpawn"
    std::vector<ObjectRef> DeliveryCopTrigger;
    std::vector<ObjectRef> CopSmashSpawnPoints;
    // The undercover landing point: the first object tagged "CopSpawn", which the target's
    // position tracker moves along behind the target.
    ObjectRef PlayerCopSpawnPoint;
    std::vector<ObjectRef> Cargo;  // tagged "Cargo"

    // ---- Cars ------------------------------------------------------------------------------
    std::vector<Ref<VehicleController>> PlayerCars;  // roster order, parked at GarageSpawn
    std::vector<Template> AICars;                    // roster order; an AI racer each
};

// Logs one line for every handle of the layout that is missing ("City: missing reference
// GarageSpawn") and returns how many there were.
int CheckCityLayout(World& world, const CityLayout& layout);

}  // namespace sl::content
