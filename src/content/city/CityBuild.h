#pragma once
// The city builder's shared state and small definitions, used by its section files:
//   CityGeometry.cpp  ground, roads and markings, blocks and buildings, parks, walls, road graph
//   CityPoints.cpp    start points, mission points, repair point, deliveries, police, cargo
//   CityCourses.cpp   race courses: waypoints, checkpoints, indicators, brake zones, spawns
//   CityGarage.cpp    the garage set, its cameras and sign, the fly-over
//   CityCars.cpp      player cars and AI car templates

#include <map>
#include <memory>
#include <string>

#include "content/city/CityData.h"
#include "content/city/CityGrid.h"
#include "content/city/CityLayout.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/World.h"

namespace sl {
class BoxCollider;
}

namespace sl::content::city_detail {

class CityBuild {
public:
    CityBuild(World& world, const CityData& data, CityLayout& layout);

    World& world;
    const CityData& data;
    CityLayout& layout;
    CityGrid grid;
    Random random;  // the city's own: the same data gives the same city in every world
    GameObject* root = nullptr;

    // Height of the road surface.
    float RoadTop() const { return data.grid.origin.y + data.roads.top; }
    float PavementTop() const { return data.grid.origin.y + data.blocks.pavementHeight; }
    // A street point as a pose on the road surface, lifted by lift.
    GroundPose Street(const StreetPoint& p, float lift) const;

    // One material per colour role, shared by every renderer of that role.
    std::shared_ptr<Material> MaterialFor(const std::string& name, const Color& color);

    // An object at a world pose under parent (the city root when null).
    GameObject& Object(std::string name, GameObject* parent, const Vec3& position,
                       const Quat& rotation = Identity());
    // A container at the origin.
    GameObject& Group(std::string name, GameObject* parent = nullptr);
    // A drawn box centred at position; solid adds a static box collider of the same size.
    GameObject& Box(std::string name, GameObject* parent, const Vec3& position, const Vec3& size,
                    const std::shared_ptr<Material>& material, bool solid, int layer,
                    const Color& tint = Color::White());
    // A place: an empty object at a pose.
    GameObject& Point(std::string name, GameObject* parent, const GroundPose& pose);
    // A trigger zone on the road with a ring on the ground; a floating marker and a HUD mark
    // unless marked plain.
    GameObject& Zone(std::string name, GameObject* parent, const GroundPose& pose,
                     const Color& color, const std::string& icon, bool plain = false);

private:
    std::map<std::string, std::shared_ptr<Material>> materials_;
};

void BuildGeometry(CityBuild& b);
void BuildRoadGraph(CityBuild& b);
void BuildPoints(CityBuild& b);
void BuildCourses(CityBuild& b);
void BuildGarage(CityBuild& b);
void BuildFlyOver(CityBuild& b);
void BuildCars(CityBuild& b);

}  // namespace sl::content::city_detail
