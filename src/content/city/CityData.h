#pragma once
// Everything the city is built from, as read from data/city.json: the street grid, the look of
// roads, blocks and buildings, the parks, and every named place (start points, mission points,
// courses, delivery routes, police points, the garage set, the fly-over). The builder reads it
// once; no layout number lives in code beyond the defaults below.
//
// Places on the streets are given as junctions of the grid (see CityGrid.h): a street point is
// "from" one junction "to" another on the same road line, a share "at" of the way, in a "lane"
// ("right", the default, "left" or "center") or at an explicit sideways "offset" in metres.
// The loader checks every reference against the grid (junctions in range, streets open, a
// course's legs straight) and fails with one message naming the field:
//   city.json: courses[1].nodes[3]: [4, 6] is not on the same road as [2, 5]

#include <string>
#include <string_view>
#include <vector>

#include "content/city/CityGrid.h"
#include "platform/Math.h"
#include "platform/Render.h"

namespace sl::content {

struct StreetPoint {
    GridNode from, to{0, 1};
    float at = 0.5f;
    // Metres to the right of the direction of travel (left is negative).
    float offset = 0.0f;
};

struct GridData {
    int columns = 9, rows = 9;  // blocks
    float blockSize = 150.0f;
    float roadWidth = 18.0f;
    Vec3 origin{0, 0, 0};
};

// Physics layers of the city's colliders, and the names they get.
struct LayerData {
    int ground = 0, road = 0, city = 0, trigger = 0;
    std::string groundName, roadName, cityName, triggerName;
};

struct PaletteData {
    Color ground{0.37f, 0.42f, 0.31f, 1};
    Color asphalt{0.17f, 0.18f, 0.19f, 1};
    Color pavement{0.60f, 0.60f, 0.57f, 1};
    Color centerLine{0.91f, 0.76f, 0.23f, 1};
    Color laneLine{0.90f, 0.90f, 0.90f, 1};
    Color grass{0.31f, 0.54f, 0.24f, 1};
    Color wall{0.42f, 0.44f, 0.46f, 1};
    Color trunk{0.36f, 0.26f, 0.19f, 1};
    Color crown{0.24f, 0.48f, 0.20f, 1};
    Color roof{0.29f, 0.30f, 0.32f, 1};
};

struct RoadStyle {
    float thickness = 0.3f;  // of the road slabs
    float top = 0.02f;       // height of the road surface
    int lanesPerSide = 2;
    float centerLineWidth = 0.35f;
    float laneLineWidth = 0.18f;
    float markingLift = 0.04f;  // markings float this far over the surface
};

struct BlockStyle {
    float pavementHeight = 0.12f;  // kerb height over the ground
    float setback = 6.0f;          // pavement between the kerb and the buildings
    float lotGap = 5.0f;           // alleys between buildings
    int minLotsPerSide = 2, maxLotsPerSide = 3;
    float emptyLotChance = 0.1f;
};

struct BuildingStyle {
    float minHeight = 10.0f, maxHeight = 120.0f;
    Vec2 downtownCenter{0, 0};
    float downtownRadius = 650.0f;  // heights fall from maxHeight here to minHeight at the edge
    float minJitter = 0.55f, maxJitter = 1.0f;
    float roofChance = 0.35f;
    float minRoofShare = 0.3f, maxRoofShare = 0.5f;  // of the building's footprint
    float minRoofHeight = 2.0f, maxRoofHeight = 6.0f;
    float shadeJitter = 0.08f;  // colour brightness varies by this share
    std::vector<Color> palette;
};

struct ParkData {
    int c0 = 0, r0 = 0, c1 = 0, r1 = 0;  // blocks, inclusive
    int trees = 10;
};

struct TreeStyle {
    float trunkHeight = 3.0f, trunkRadius = 0.35f, crownRadius = 2.6f;
};

struct WallStyle {
    float margin = 14.0f;  // from the outer road edge
    float height = 3.0f, thickness = 1.2f;
    float groundMargin = 600.0f;  // ground beyond the walls (the garage stands out there)
    // The ground lies this far under the road: inside the walls every metre is road, block or
    // verge, and far surfaces this close together would flicker through each other.
    float groundDepth = 0.5f;
};

struct ZoneStyle {
    float size = 12.0f, height = 6.0f;  // trigger box, square on the ground
    float ringHeight = 0.06f;
    float markerHeight = 5.0f, markerSize = 1.6f;
    float alpha = 0.45f;
};

struct MarkerColors {
    Color garage{0.23f, 0.63f, 1.0f, 1}, race{1.0f, 0.25f, 0.25f, 1},
        delivery{0.24f, 0.86f, 0.43f, 1}, copSmash{0.25f, 0.38f, 1.0f, 1},
        repair{1.0f, 0.82f, 0.24f, 1}, dropOff{0.24f, 0.86f, 0.43f, 1},
        copTrigger{0.9f, 0.3f, 0.3f, 1};
};

struct CourseStyle {
    float startOffset = 30.0f;      // start line this far along the first leg
    float waypointSpacing = 60.0f;  // at most this far between waypoints on a straight
    float gateHeight = 6.0f, gateDepth = 3.0f, postRadius = 0.4f, bannerHeight = 0.8f;
    Color gateColor{1.0f, 0.55f, 0.1f, 1}, finishColor{1, 1, 1, 1};
    Color arrowColor{1.0f, 0.85f, 0.1f, 1}, barrierColor{0.85f, 0.15f, 0.12f, 1};
    Vec3 barrierSize{0, 1.1f, 0.6f};  // x 0: the road's width
    bool barrierColliders = true;
    float arrowHeight = 3.0f, arrowSize = 2.0f;
    float brakeZoneLength = 45.0f;  // before each corner
};

struct CourseData {
    std::string name;
    std::vector<GridNode> nodes;  // junctions in driving order; each leg straight along a road
    int checkpoints = 8;
};

struct DeliveryData {
    StreetPoint pickup, dropOff, copPoint;
};

struct CargoData {
    int c = 0, r = 0;  // the block they stand on
    int count = 4;
    Vec3 size{2.4f, 2.4f, 2.4f};
    Color color{0.75f, 0.5f, 0.2f, 1};
};

struct FlyOverData {
    struct Point {
        float i = 0, j = 0;  // in junction units: (1.5, 2) is half way between lines 1 and 2
        float height = 80.0f;
    };
    std::vector<Point> points;
    float speed = 25.0f;
    bool loop = true;
    float pitch = 25.0f;  // the camera mount looks down by this many degrees
};

struct CameraPlacement {
    Vec3 offset{0, 2, 6};  // in the garage's frame
    Vec3 lookAt{0, 0.6f, 0};
    float fieldOfView = 50.0f;
};

struct GarageData {
    Vec3 position{-880, 0, 0};
    float yaw = 90.0f;  // the open front faces along the garage's forward
    Vec3 size{22, 7, 18};
    float wallThickness = 0.4f;
    Color floorColor{0.23f, 0.24f, 0.26f, 1}, wallColor{0.14f, 0.15f, 0.17f, 1};
    Color turntableColor{0.75f, 0.77f, 0.8f, 1};
    float turntableRadius = 3.2f;
    Vec3 spawnOffset{0, 0.35f, 0};
    float spawnYaw = 210.0f;  // relative to the garage
    CameraPlacement garageCamera, menuCamera;
    int cameraDepth = 10;  // over the car camera
    Vec3 signOffset{0, 4.6f, -8.4f};
    float signSize = 1.2f;
    std::string signText = "GARAGE";
    Color signColor{1.0f, 0.69f, 0.0f, 1};
    float signAnimLength = 1.0f;
};

// The cars the city parks: the player's, one per roster car, and an AI racer template each.
struct CityCars {
    // AI racers look up the player's car so a catch-up rule can compare with it.
    bool aiCheckPlayerSpeed = true;
    std::string aiName = "AICar";  // the live racer is the hub's AICar
};

struct CityData {
    int seed = 1;  // the city's own generator: the same file always gives the same city
    GridData grid;
    LayerData layers;
    PaletteData colors;
    RoadStyle roads;
    BlockStyle blocks;
    BuildingStyle buildings;
    std::vector<ParkData> parks;
    TreeStyle trees;
    WallStyle walls;
    float pointLift = 0.35f;  // start and spawn points float this far over the road
    ZoneStyle zones;
    MarkerColors markers;

    std::vector<StreetPoint> startPoints;
    StreetPoint garagePoint;
    StreetPoint sideRace, sideDelivery, sideCopSmash;
    StreetPoint repairPoint;
    std::vector<StreetPoint> racePoints;
    std::vector<DeliveryData> deliveries;
    std::vector<StreetPoint> copSmashSpawns;
    StreetPoint playerCopSpawn;
    std::vector<CargoData> cargo;
    CourseStyle courseStyle;
    std::vector<CourseData> courses;
    FlyOverData flyOver;
    GarageData garage;
    CityCars cars;

    // The grid with the parks' streets closed.
    CityGrid Grid() const;
    // Lateral offset of a lane by name: "right" is the middle of the right-hand half.
    float LaneOffset(std::string_view lane) const;
};

// The result of reading a city file: the data, or the one message that says what is wrong.
struct CityLoad {
    CityData data;
    std::string error;
    bool Ok() const { return error.empty(); }
};

CityLoad ParseCityData(std::string_view jsonText);
CityLoad LoadCityData(const std::string& path);
// data/city.json of the data folder, read once per process and kept.
const CityLoad& DefaultCityData();

}  // namespace sl::content
