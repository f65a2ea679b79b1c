// The city builder: shared helpers, the order of the sections, and the check of what was built.
#include "content/city/CityBuilder.h"

#include "content/city/CityBuild.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/vehicles/IndicatorTarget.h"

namespace sl::content {

namespace city_detail {

// Holds world, data and layout by reference, so all three must outlive the build. The grid is
// derived from the data, and the random sequence starts from the data's seed.
CityBuild::CityBuild(World& w, const CityData& d, CityLayout& l)
    : world(w), data(d), layout(l), grid(d.Grid()), random(static_cast<uint64_t>(d.seed)) {}

// The grid is asked for height 0 and y is then overwritten, so lift counts from the road surface
// whatever the grid returns.
GroundPose CityBuild::Street(const StreetPoint& p, float lift) const {
    GroundPose pose = grid.StreetPose(p.from, p.to, p.at, p.offset, 0.0f);
    pose.position.y = RoadTop() + lift;
    return pose;
}

// The name alone is the key: the first call fixes the colour, and a later call with the same name
// and another colour gets the first material back. Callers that need several colours in one role
// ask for white and set each renderer's tint, as Zone does with "Marker".
std::shared_ptr<Material> CityBuild::MaterialFor(const std::string& name, const Color& color) {
    auto& slot = materials_[name];
    if (!slot) {
        slot = std::make_shared<Material>(name);
        slot->SetColor("_Color", color);
    }
    return slot;
}

// The pose is in world space even under a parent, so a caller placing something relative to a
// turned parent must convert with TransformPoint first, as Zone does for its ring and marker.
GameObject& CityBuild::Object(std::string name, GameObject* parent, const Vec3& position,
                              const Quat& rotation) {
    GameObject& o = world.CreateObject(std::move(name), parent ? parent : root);
    o.GetTransform().SetPositionAndRotation(position, rotation);
    return o;
}

GameObject& CityBuild::Group(std::string name, GameObject* parent) {
    return Object(std::move(name), parent, Vec3(0));
}

// layer takes effect only with solid; an undrivable box and its layer go together, while a box
// without a collider keeps the layer it was created with.
GameObject& CityBuild::Box(std::string name, GameObject* parent, const Vec3& position,
                           const Vec3& size, const std::shared_ptr<Material>& material, bool solid,
                           int layer, const Color& tint) {
    GameObject& o = Object(std::move(name), parent, position);
    auto& r = o.AddComponent<MeshRenderer>(Shape::Box, size, material);
    r.tint = tint;
    if (solid) {
        o.AddComponent<BoxCollider>(size);
        o.SetLayer(layer);
    }
    return o;
}

GameObject& CityBuild::Point(std::string name, GameObject* parent, const GroundPose& pose) {
    return Object(std::move(name), parent, pose.position, pose.Rotation());
}

GameObject& CityBuild::Zone(std::string name, GameObject* parent, const GroundPose& pose,
                            const Color& color, const std::string& icon, bool plain) {
    const ZoneStyle& z = data.zones;
    // Only x, z and the facing come from the pose; a lift in its height is dropped so that every
    // zone stands on the road surface.
    GameObject& zone = Object(std::move(name), parent,
                              {pose.position.x, RoadTop(), pose.position.z}, pose.Rotation());
    auto& trigger = zone.AddComponent<BoxCollider>(Vec3(z.size, z.height, z.size));
    // Raised by half its height so the trigger stands on the road: a height of 4 spans 0 to 4
    // instead of -2 to 2.
    trigger.SetCenter({0, z.height * 0.5f, 0});
    trigger.SetTrigger(true);
    zone.SetLayer(data.layers.trigger);
    // The zone's alpha applies to the ring alone; the marker below keeps the alpha of the colour
    // passed in.
    Color tint = color;
    tint.a = z.alpha;
    const auto mat = MaterialFor("Marker", Color::White());
    // The extra 0.01 keeps the ring's underside off the road surface, where two coinciding faces
    // would flicker.
    GameObject& ring = Object(
        "Ring", &zone, zone.GetTransform().TransformPoint({0, z.ringHeight * 0.5f + 0.01f, 0}));
    ring.AddComponent<MeshRenderer>(Shape::Cylinder, Vec3(z.size, z.ringHeight, z.size), mat).tint =
        tint;
    if (!plain) {
        // A cone hanging point down over the zone, seen from down the street.
        GameObject& marker =
            Object("Marker", &zone, zone.GetTransform().TransformPoint({0, z.markerHeight, 0}),
                   Euler(180, 0, 0));
        auto& r = marker.AddComponent<MeshRenderer>(
            Shape::Cone, Vec3(z.markerSize, z.markerSize * 1.4f, z.markerSize), mat);
        r.tint = color;
        auto& mark = zone.AddComponent<IndicatorTarget>();
        mark.onScreen.icon = icon;
        // Alpha is forced to 1, so the HUD mark is opaque even for a translucent zone colour.
        mark.onScreen.color = {color.r, color.g, color.b, 1};
        mark.offScreen.color = mark.onScreen.color;
        mark.offset = {0, z.markerHeight + z.markerSize, 0};
    }
    return zone;
}

}  // namespace city_detail

namespace {

// A layer with an empty name in the data is skipped and keeps whatever name physics has for it.
void NameLayers(World& world, const LayerData& l) {
    Physics& physics = GetPhysics(world);
    const std::pair<int, const std::string*> named[] = {{l.ground, &l.groundName},
                                                        {l.road, &l.roadName},
                                                        {l.city, &l.cityName},
                                                        {l.trigger, &l.triggerName}};
    for (const auto& [index, name] : named)
        if (!name->empty()) physics.SetLayerName(index, *name);
}

}  // namespace

CityLayout BuildCity(World& world, const CityData& data) {
    using namespace city_detail;
    CityLayout layout;
    NameLayers(world, data.layers);
    // One build, so nothing wakes before every reference is wired.
    world.BeginBuild();
    CityBuild b(world, data, layout);
    GameObject& root = world.CreateObject("City");
    // Must be set before the first section runs, since Object falls back to it for a null parent.
    b.root = &root;
    layout.root = &root;
    layout.cityLayer = data.layers.city;
    // The sections share b and its one random sequence, so a section that draws more or fewer
    // numbers changes what later ones get.
    BuildGeometry(b);
    BuildRoadGraph(b);
    BuildPoints(b);
    BuildCourses(b);
    BuildGarage(b);
    BuildFlyOver(b);
    // Needs layout.GarageSpawn filled by then: BuildCars parks the cars there, and falls back to
    // the origin when it is empty.
    BuildCars(b);
    world.EndBuild();
    // Gaps are only logged; the layout is returned either way, so a caller may still meet empty
    // references.
    CheckCityLayout(world, layout);
    return layout;
}

CityLayout BuildCity(World& world) {
    const CityLoad& load = DefaultCityData();
    if (!load.Ok()) {
        // Leaves before CheckCityLayout, so a failed load does not also log every reference as
        // missing.
        world.GetLog().Write(load.error);
        return {};
    }
    return BuildCity(world, load.data);
}

// Returns the number of reports, 0 for a complete layout. It changes nothing in the layout.
int CheckCityLayout(World& world, const CityLayout& layout) {
    int missing = 0;
    auto report = [&](const std::string& name) {
        world.GetLog().Write("City: missing reference " + name);
        ++missing;
    };
    auto one = [&](bool present, const char* name) {
        if (!present) report(name);
    };
    // An empty list counts once; otherwise each empty entry counts by index. Three walls with the
    // second unset log "Walls[1]" and add 1.
    auto list = [&](const std::vector<ObjectRef>& refs, const char* name) {
        if (refs.empty()) report(std::string(name) + " (empty)");
        for (size_t i = 0; i < refs.size(); ++i)
            if (!refs[i]) report(std::string(name) + "[" + std::to_string(i) + "]");
    };
    one(static_cast<bool>(layout.root), "City");
    one(static_cast<bool>(layout.ground), "Ground");
    list(layout.roads, "Roads");
    list(layout.walls, "Walls");
    one(static_cast<bool>(layout.roadNetwork), "RoadNetwork");
    list(layout.PlayerStartSpawns, "PlayerStartSpawns");
    one(static_cast<bool>(layout.GarageSpawn), "GarageSpawn");
    one(static_cast<bool>(layout.Garage), "Garage");
    one(static_cast<bool>(layout.GarageCamera), "GarageCamera");
    one(static_cast<bool>(layout.MenuCamera), "MenuCamera");
    one(static_cast<bool>(layout.GarageText), "GarageText");
    one(static_cast<bool>(layout.GarageAnim), "GarageAnim");
    one(static_cast<bool>(layout.SphereFollow), "SphereFollow");
    one(static_cast<bool>(layout.FlyOverPath), "FlyOverPath");
    one(static_cast<bool>(layout.FlyOverCameraMount), "FlyOverCameraMount");
    one(static_cast<bool>(layout.Garagepoint), "Garagepoint");
    list(layout.SideMissionPoints, "SideMissionPoints");
    one(static_cast<bool>(layout.RepairPoint), "RepairPoint");
    list(layout.MissionRacePonts, "MissionRacePonts");
    if (layout.raceData.empty()) report("raceData (empty)");
    // Each field a course reports counts separately, under the course's index: those of the third
    // course start with "raceData[2].".
    for (size_t i = 0; i < layout.raceData.size(); ++i)
        for (const std::string& field : layout.raceData[i].MissingReferences())
            report("raceData[" + std::to_string(i) + "]." + field);
    list(layout.DeliveryPickups, "DeliveryPickups");
    list(layout.DeliveryDropOff, "DeliveryDropOff");
    list(layout.DeliveryCopsPoints, "DeliveryCopsPoints");
    list(layout.DeliveryCopTrigger, "DeliveryCopTrigger");
    list(layout.CopSmashSpawnPoints, "CopSmashSpawnPoints");
    one(static_cast<bool>(layout.PlayerCopSpawnPoint), "PlayerCopSpawnPoint");
    // Written out because the entries are vehicle controllers, which list does not take. BuildCars
    // stores what GetComponent returns, so a car without a controller shows up here.
    if (layout.PlayerCars.empty()) report("PlayerCars (empty)");
    for (size_t i = 0; i < layout.PlayerCars.size(); ++i)
        if (!layout.PlayerCars[i]) report("PlayerCars[" + std::to_string(i) + "]");
    // Compares the two lists with each other, not with the roster: a roster entry that BuildCars
    // skips is absent from both, and the sizes still agree.
    if (layout.AICars.size() != layout.PlayerCars.size()) report("AICars (one per roster car)");
    return missing;
}

}  // namespace sl::content
