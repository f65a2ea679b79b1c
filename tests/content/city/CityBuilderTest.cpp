// The city built from data/city.json: references, roads under every place, courses that can be
// driven in order, a connected road graph, the garage set and the cars.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <queue>
#include <set>
#include <tuple>

#include "FrameStep.h"
#include "content/city/CityBuilder.h"
#include "garage/CarRoster.h"
#include "garage/GetCustomizeData.h"
#include "platform/media/Animation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Text3D.h"
#include "platform/vehicles/AIDriver.h"
#include "platform/vehicles/Camera.h"
#include "platform/vehicles/RoadNetwork.h"
#include "platform/vehicles/SplineFollower.h"
#include "platform/vehicles/TrackWaypoints.h"
#include "platform/vehicles/VehicleController.h"

namespace sl::test {
namespace {

using content::CityLayout;

const content::CityData& Data() {
    return content::DefaultCityData().data;
}

// One city for the suite: building it is the expensive part, and these tests only read it.
class CityBuilt : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        world_ = new World(7);
        layout_ = new CityLayout(content::BuildCity(*world_));
    }
    static void TearDownTestSuite() {
        delete layout_;
        delete world_;
        layout_ = nullptr;
        world_ = nullptr;
    }

    static World& W() { return *world_; }
    static const CityLayout& L() { return *layout_; }

    // The object straight under p (within 20 m), solid colliders only.
    static GameObject* Under(const Vec3& p) {
        auto hit = GetPhysics(W()).Raycast(p + Vec3(0, 5, 0), Vec3(0, -1, 0), 20.0f);
        return hit ? hit->GetGameObject() : nullptr;
    }
    static bool OnRoad(const Vec3& p) {
        GameObject* o = Under(p);
        return o && o->CompareTag("Road");
    }
    // Direction of the road graph's edge nearest to p.
    static Vec3 NearestLane(const Vec3& p) {
        const RoadGraph& g = L().roadNetwork->graph;
        const int e = g.NearestEdge(p);
        if (e < 0) return Vec3(0);
        const auto& edge = g.GetEdge(e);
        return glm::normalize(g.Node(edge.b) - g.Node(edge.a));
    }

    static World* world_;
    static CityLayout* layout_;
};

World* CityBuilt::world_ = nullptr;
CityLayout* CityBuilt::layout_ = nullptr;

TEST_F(CityBuilt, WakesWithoutMissingReferences) {
    W().RunFor(0.25f, kFrame);
    for (const std::string& line : W().GetLog().Lines()) ADD_FAILURE() << "log: " << line;

    EXPECT_EQ(L().PlayerCars.size(), GetCarRoster(W()).Count());
    EXPECT_EQ(L().PlayerCars.size(), 13u);
    EXPECT_EQ(L().AICars.size(), L().PlayerCars.size());
    EXPECT_EQ(L().raceData.size(), 3u);
    EXPECT_EQ(L().SideMissionPoints.size(), 3u);
    EXPECT_EQ(L().DeliveryPickups.size(), 3u);
    EXPECT_EQ(L().DeliveryDropOff.size(), 3u);
    EXPECT_EQ(L().DeliveryCopTrigger.size(), 3u);
    EXPECT_GE(L().CopSmashSpawnPoints.size(), 3u);
    // The undercover landing point is the one a search by tag finds; the police points share it.
    EXPECT_EQ(W().FindWithTag("CopSpawn"), L().PlayerCopSpawnPoint.Get());
    EXPECT_GE(W().FindAllWithTag("CopSpawn").size(), 4u);
    EXPECT_FALSE(W().FindAllWithTag("Cargo").empty());

    // Objects the hub holds by field carry the field's name.
    const std::pair<ObjectRef, const char*> named[] = {{L().GarageSpawn, "GarageSpawn"},
                                                       {L().Garage, "Garage"},
                                                       {L().GarageCamera, "GarageCamera"},
                                                       {L().MenuCamera, "MenuCamera"},
                                                       {L().Garagepoint, "Garagepoint"},
                                                       {L().RepairPoint, "RepairPoint"},
                                                       {L().SphereFollow.Object(), "SphereFollow"},
                                                       {L().GarageText.Object(), "GarageText"},
                                                       {L().GarageAnim.Object(), "GarageAnim"}};
    for (const auto& [ref, name] : named) {
        ASSERT_TRUE(ref) << name;
        EXPECT_EQ(ref->GetName(), name);
    }
    for (const RaceData& race : L().raceData) {
        EXPECT_EQ(race.PlayerSpawn->GetName(), "PlayerSpawn");
        EXPECT_EQ(race.WaypointContainer->GetName(), "WaypointContainer");
        EXPECT_TRUE(race.MissingReferences().empty());
    }
}

TEST_F(CityBuilt, AuthoredHiddenUntilTheGameShowsThem) {
    std::vector<ObjectRef> hidden = {L().Garage, L().GarageCamera, L().MenuCamera, L().Garagepoint,
                                     L().RepairPoint};
    for (const auto* list : {&L().SideMissionPoints, &L().MissionRacePonts, &L().DeliveryDropOff,
                             &L().DeliveryCopTrigger})
        hidden.insert(hidden.end(), list->begin(), list->end());
    for (const RaceData& race : L().raceData) {
        hidden.push_back(race.WaypointContainer);
        hidden.push_back(race.RaceIndicators);
        hidden.insert(hidden.end(), race.CheckpointTriggers.begin(), race.CheckpointTriggers.end());
    }
    for (const auto& car : L().PlayerCars) hidden.push_back(car.Object());
    for (const ObjectRef& r : hidden) {
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->IsLive()) << r->Path();
    }
    EXPECT_TRUE(L().GarageSpawn->IsLive());
    EXPECT_TRUE(L().SphereFollow->GetGameObject().IsLive());
}

TEST_F(CityBuilt, EveryPlaceStandsOnARoadFacingAlongIt) {
    struct Place {
        std::string what;
        ObjectRef obj;
    };
    std::vector<Place> places;
    for (size_t i = 0; i < L().PlayerStartSpawns.size(); ++i)
        places.push_back({"start " + std::to_string(i), L().PlayerStartSpawns[i]});
    for (size_t i = 0; i < L().raceData.size(); ++i) {
        places.push_back({"player spawn " + std::to_string(i), L().raceData[i].PlayerSpawn});
        places.push_back({"AI spawn " + std::to_string(i), L().raceData[i].AISpawn});
    }
    for (const auto* list :
         {&L().DeliveryPickups, &L().DeliveryCopsPoints, &L().CopSmashSpawnPoints,
          &L().SideMissionPoints, &L().DeliveryDropOff, &L().MissionRacePonts})
        for (const ObjectRef& r : *list) places.push_back({r->GetName(), r});
    places.push_back({"garage point", L().Garagepoint});
    places.push_back({"repair point", L().RepairPoint});
    places.push_back({"cop landing", L().PlayerCopSpawnPoint});
    ASSERT_GE(L().PlayerStartSpawns.size(), 8u);

    for (const Place& p : places) {
        const Transform& t = p.obj->GetTransform();
        const Vec3 at = t.GetPosition(), fwd = t.Forward();
        EXPECT_TRUE(OnRoad(at)) << p.what;
        // Along the road: the nearest lane runs the same way, and the road goes on ahead and
        // behind.
        EXPECT_GT(std::fabs(glm::dot(fwd, NearestLane(at))), 0.999f) << p.what;
        EXPECT_NEAR(fwd.y, 0.0f, 1e-4f) << p.what;
        EXPECT_TRUE(OnRoad(at + fwd * 15.0f) && OnRoad(at - fwd * 15.0f)) << p.what;
    }
    // A car spawned into the city never lands inside a mission zone (its prompt would pop up).
    std::vector<ObjectRef> zones = {L().Garagepoint, L().RepairPoint};
    for (const auto* list : {&L().SideMissionPoints, &L().MissionRacePonts, &L().DeliveryDropOff})
        zones.insert(zones.end(), list->begin(), list->end());
    for (const ObjectRef& start : L().PlayerStartSpawns)
        for (const ObjectRef& zone : zones)
            EXPECT_GT(Distance(start->GetTransform().GetPosition() * Vec3(1, 0, 1),
                               zone->GetTransform().GetPosition() * Vec3(1, 0, 1)),
                      Data().zones.size)
                << start->GetName() << " lies in " << zone->GetName();
    // Spawn points float just over the surface, so a car set down there lands on its wheels.
    const float lift = L().PlayerStartSpawns[0]->GetTransform().GetPosition().y -
                       (Data().grid.origin.y + Data().roads.top);
    EXPECT_NEAR(lift, Data().pointLift, 1e-4f);
}

TEST_F(CityBuilt, CoursesRunInOrderAlongTheirPaths) {
    const float half = Data().grid.roadWidth * 0.5f;
    for (size_t ci = 0; ci < L().raceData.size(); ++ci) {
        SCOPED_TRACE("course " + std::to_string(ci));
        const RaceData& race = L().raceData[ci];
        const auto* wp = race.WaypointContainer->GetComponent<TrackWaypoints>();
        ASSERT_NE(wp, nullptr);
        EXPECT_FALSE(wp->loop);
        const std::vector<Vec3> path = wp->Points();
        ASSERT_GE(path.size(), 2u);
        const float length = wp->Length();
        EXPECT_GT(length, 1000.0f);
        EXPECT_LT(length, 5000.0f);

        // Every leg runs on the road: sample it.
        for (size_t k = 1; k < path.size(); ++k)
            for (float t : {0.25f, 0.5f, 0.75f})
                EXPECT_TRUE(OnRoad(path[k - 1] + (path[k] - path[k - 1]) * t)) << "leg " << k;

        // Checkpoints: distance along the path strictly rising, each across the road it stands on,
        // the last at the very end.
        ASSERT_GE(race.CheckpointTriggers.size(), 8u);
        float last = -1.0f;
        for (size_t k = 0; k < race.CheckpointTriggers.size(); ++k) {
            const GameObject& cp = *race.CheckpointTriggers[k];
            const Vec3 at = cp.GetTransform().GetPosition();
            float best = 1e9f, along = 0.0f, acc = 0.0f;
            Vec3 legDir(0);
            for (size_t s = 1; s < path.size(); ++s) {
                const Vec3 a = path[s - 1], d = path[s] - path[s - 1];
                const float len = glm::length(d);
                const float u = Clamp(glm::dot(at - a, d) / (len * len), 0.0f, 1.0f);
                const float off = Distance(a + d * u, at);
                if (off < best - 1e-3f) best = off, along = acc + u * len, legDir = d / len;
                acc += len;
            }
            EXPECT_LT(best, 0.5f) << "checkpoint " << k << " is off the path";
            EXPECT_GT(along, last) << "checkpoint " << k << " is out of order";
            last = along;
            EXPECT_GT(std::fabs(glm::dot(cp.GetTransform().Forward(), legDir)), 0.999f);
            auto* box = cp.GetComponent<BoxCollider>();
            ASSERT_TRUE(box && box->IsTrigger());
            EXPECT_GE(box->GetSize().x, Data().grid.roadWidth);  // spans the road
            EXPECT_GE(box->GetSize().y, 2.0f);                   // reaches chassis height
        }
        EXPECT_NEAR(last, length, 0.5f);
        EXPECT_EQ(race.LastCheckpoint(), race.CheckpointTriggers.back().Get());

        // Both cars start on the first leg, side by side, facing along it.
        const Vec3 first = glm::normalize(path[1] - path[0]);
        for (const ObjectRef& s : {race.PlayerSpawn, race.AISpawn}) {
            EXPECT_GT(glm::dot(s->GetTransform().Forward(), first), 0.999f);
            EXPECT_LT(
                Distance(s->GetTransform().GetPosition() * Vec3(1, 0, 1), path[0] * Vec3(1, 0, 1)),
                half);
        }

        // No barrier stands on the course: every one keeps clear of the path.
        for (GameObject* barrier : race.RaceIndicators->Children()) {
            if (barrier->GetName() != "Barrier") continue;
            const Vec3 c = barrier->GetTransform().GetPosition();
            for (size_t s = 1; s < path.size(); ++s) {
                const Vec3 a = path[s - 1], d = path[s] - path[s - 1];
                const float u = Clamp01(glm::dot(c - a, d) / glm::dot(d, d));
                EXPECT_GT(Distance((a + d * u) * Vec3(1, 0, 1), c * Vec3(1, 0, 1)), half)
                    << "a barrier blocks leg " << s;
            }
        }
    }
}

TEST_F(CityBuilt, RoadGraphIsConnectedAndRoutesEveryDelivery) {
    const RoadGraph& g = L().roadNetwork->graph;
    ASSERT_GT(g.NodeCount(), 50u);
    std::vector<std::vector<int>> next(g.NodeCount());
    for (size_t e = 0; e < g.EdgeCount(); ++e) {
        next[static_cast<size_t>(g.GetEdge(static_cast<int>(e)).a)].push_back(
            g.GetEdge(static_cast<int>(e)).b);
        next[static_cast<size_t>(g.GetEdge(static_cast<int>(e)).b)].push_back(
            g.GetEdge(static_cast<int>(e)).a);
    }
    std::vector<bool> seen(g.NodeCount(), false);
    std::queue<int> open;
    open.push(0);
    seen[0] = true;
    size_t reached = 1;
    while (!open.empty()) {
        const int n = open.front();
        open.pop();
        for (int m : next[static_cast<size_t>(n)])
            if (!seen[static_cast<size_t>(m)])
                seen[static_cast<size_t>(m)] = true, ++reached, open.push(m);
    }
    EXPECT_EQ(reached, g.NodeCount());
    // Every node is a junction on a road, every edge a street between two of them.
    for (size_t i = 0; i < g.NodeCount(); ++i) EXPECT_TRUE(OnRoad(g.Node(static_cast<int>(i))));
    for (size_t e = 0; e < g.EdgeCount(); ++e) {
        const auto& edge = g.GetEdge(static_cast<int>(e));
        EXPECT_TRUE(OnRoad((g.Node(edge.a) + g.Node(edge.b)) * 0.5f)) << "edge " << e;
    }
    // The park's interior has no junction: a merged park really closes its streets.
    EXPECT_LT(g.NodeCount(),
              static_cast<size_t>((Data().grid.columns + 1) * (Data().grid.rows + 1)));

    for (size_t i = 0; i < L().DeliveryPickups.size(); ++i) {
        const Route r =
            RoadNetwork::RouteBetween(W(), L().DeliveryPickups[i]->GetTransform().GetPosition(),
                                      L().DeliveryDropOff[i]->GetTransform().GetPosition());
        EXPECT_TRUE(r.found) << "delivery " << i;
        EXPECT_GT(r.length, 500.0f) << "delivery " << i << " is too short to be a job";
    }
}

TEST_F(CityBuilt, GarageSetFacesTheCarFromOutsideTheCity) {
    const Vec3 spawn = L().GarageSpawn->GetTransform().GetPosition();
    for (const ObjectRef& cam : {L().GarageCamera, L().MenuCamera}) {
        auto* c = cam->GetComponent<Camera>();
        ASSERT_NE(c, nullptr) << cam->GetName();
        EXPECT_GT(c->depth, 0) << "a set camera must take over from the car camera";
        const Vec3 to = glm::normalize(spawn - c->Position());
        EXPECT_GT(glm::dot(c->Forward(), to), 0.97f) << cam->GetName();
        EXPECT_LT(Distance(c->Position(), spawn), 15.0f) << cam->GetName();
    }
    // Outside the walls: no city car can drive into the set.
    Vec2 mn, mx;
    Data().Grid().RoadBounds(mn, mx);
    EXPECT_TRUE(spawn.x < mn.x - Data().walls.margin || spawn.x > mx.x + Data().walls.margin ||
                spawn.z < mn.y - Data().walls.margin || spawn.z > mx.y + Data().walls.margin);
    ASSERT_NE(L().GarageAnim->GetState("TextAnim"), nullptr);
    EXPECT_EQ(L().GarageText->GetVisibleText(), "GARAGE");
    // The sign hangs in the set, above and behind the car, where both cameras see it.
    bool inSet = false;
    for (const GameObject* o = &L().GarageText->GetGameObject(); o; o = o->GetParent())
        inSet |= o == L().Garage.Get();
    EXPECT_TRUE(inSet);
    const Vec3 sign = L().GarageText->GetGameObject().GetTransform().GetPosition();
    EXPECT_GT(sign.y, spawn.y + 2.0f);
    for (const ObjectRef& cam : {L().GarageCamera, L().MenuCamera}) {
        auto* c = cam->GetComponent<Camera>();
        EXPECT_GT(glm::dot(c->Forward(), glm::normalize(sign - c->Position())), 0.5f)
            << cam->GetName();
    }
    // The menu shows the player's name on it, up to the name field's 16 letters: centred over
    // the car it stays clear of the menu's corners (the timer box top right) and of the edges,
    // on a narrow screen too.
    auto* menu = L().MenuCamera->GetComponent<Camera>();
    for (float aspect : {4.0f / 3.0f, 16.0f / 9.0f, 21.0f / 9.0f}) {
        menu->aspect = aspect;
        const Vec3 at = menu->WorldToViewportPoint(sign);
        EXPECT_NEAR(at.x, 0.5f, 0.15f) << aspect;
        EXPECT_GT(at.y, 0.7f) << aspect;
    }
}

TEST_F(CityBuilt, FlyOverClearsTheRooftops) {
    const Spline& s = L().SphereFollow->GetSpline();
    ASSERT_GT(s.Length(), 1000.0f);
    EXPECT_TRUE(s.Closed());
    Physics& physics = GetPhysics(W());
    const int samples = 100;
    for (int k = 0; k < samples; ++k) {
        const Vec3 a = s.PositionAt(s.Length() * static_cast<float>(k) / samples);
        const Vec3 b = s.PositionAt(s.Length() * static_cast<float>(k + 1) / samples);
        EXPECT_FALSE(physics.Raycast(a, b - a, Distance(a, b)).has_value())
            << "hits a building at " << k;
        // Nor does the camera look into one: some room below the carrier too.
        EXPECT_FALSE(physics.Raycast(a, Vec3(0, -1, 0), 20.0f).has_value())
            << "skims a roof at " << k;
    }
}

// Whatever a car can hit on a road or a pavement is drawn there: rays down onto every road and
// pavement cell, and across it at bumper and roof height, must only meet colliders inside a box
// their object draws (an invisible obstacle stops a car dead with nothing on screen).
TEST_F(CityBuilt, EveryColliderOnTheStreetsIsDrawnWhereItStands) {
    Physics& physics = GetPhysics(W());
    auto drawnAt = [](const GameObject& o, const Vec3& p) {
        const auto* r = o.GetComponent<MeshRenderer>();
        if (!r || !r->IsActiveAndEnabled()) return false;
        const Vec3 local = o.GetTransform().InverseTransformPoint(p);
        const Vec3 half = r->size * 0.5f + Vec3(0.05f);
        return std::fabs(local.x) <= half.x && std::fabs(local.y) <= half.y &&
               std::fabs(local.z) <= half.z;
    };
    std::set<std::string> undrawn;
    int probes = 0;
    auto probe = [&](const Vec3& from, const Vec3& dir, float length) {
        ++probes;
        for (const RaycastHit& hit : physics.RaycastAll(from, dir, length)) {
            GameObject* o = hit.GetGameObject();
            if (!o || hit.rigidBody) continue;  // cars, not the city
            if (!drawnAt(*o, hit.point)) undrawn.insert(o->Path());
        }
    };
    std::vector<ObjectRef> cells = L().roads;
    cells.insert(cells.end(), L().blocks.begin(), L().blocks.end());
    for (const ObjectRef& cell : cells) {
        const auto* box = cell->GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr) << cell->Path();
        const Vec3 c = cell->GetTransform().GetPosition(), half = box->GetSize() * 0.5f;
        const float top = c.y + half.y;
        for (float x = c.x - half.x + 1.0f; x < c.x + half.x; x += 12.0f)
            for (float z = c.z - half.z + 1.0f; z < c.z + half.z; z += 12.0f) {
                probe({x, top + 4.0f, z}, Vec3(0, -1, 0), 4.5f);
                for (float h : {0.5f, 1.4f}) {
                    probe({x, top + h, z}, Vec3(1, 0, 0), 3.0f);
                    probe({x, top + h, z}, Vec3(0, 0, 1), 3.0f);
                }
            }
    }
    EXPECT_GT(probes, 500);
    // And everywhere between the probes: every static collider of the city is drawn, by a
    // shape on its own object at least as large. (A sweep of the starter car over every 3 m of
    // road and pavement, in four headings, stopped only against drawn buildings, trees and
    // walls: the collider and the drawing are what must agree.)
    int colliders = 0;
    for (const Collider* c : L().root->GetComponentsInChildren<Collider>()) {
        const GameObject& o = c->GetGameObject();
        // The roofs' colliders are the helicopter's set, off while cars drive (the roof boxes
        // draw them).
        if (c->IsTrigger() || c->GetAttachedRigidBody() || !o.IsLive() || !c->IsEnabled()) continue;
        const auto* box = dynamic_cast<const BoxCollider*>(c);
        ASSERT_NE(box, nullptr) << o.Path();
        ++colliders;
        const Vec3 half = box->GetSize() * 0.5f;
        for (float x : {-1.0f, 1.0f})
            for (float y : {-1.0f, 1.0f})
                for (float z : {-1.0f, 1.0f}) {
                    const Vec3 corner = o.GetTransform().TransformPoint(box->GetCenter() + half * Vec3(x, y, z));
                    if (!drawnAt(o, corner)) undrawn.insert(o.Path() + " (a corner of its collider)");
                }
    }
    EXPECT_GT(colliders, 500);
    for (const std::string& path : undrawn) ADD_FAILURE() << "collider with nothing drawn: " << path;
}

// A city of its own: these tests move things.
class CityCars : public ::testing::Test {
protected:
    void SetUp() override { layout_ = content::BuildCity(world_); }
    World world_{11};
    CityLayout layout_;
};

TEST_F(CityCars, PlayerCarsParkInTheGarageDressedFromTheRoster) {
    const CarRoster& roster = GetCarRoster(world_);
    const Vec3 spawn = layout_.GarageSpawn->GetTransform().GetPosition();
    for (size_t i = 0; i < layout_.PlayerCars.size(); ++i) {
        VehicleController* car = layout_.PlayerCars[i].Get();
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->GetGameObject().GetName(), roster.Get(static_cast<int>(i))->CarName);
        EXPECT_LT(Distance(car->GetTransform().GetPosition(), spawn), 0.01f);
        auto* dress = car->GetComponent<GetCustomizeData>();
        ASSERT_NE(dress, nullptr);
        EXPECT_EQ(dress->carData, roster.Get(static_cast<int>(i)));
        EXPECT_FALSE(dress->isAI);
    }
    // Shown with the garage set, the car stands on the floor.
    layout_.Garage->SetActive(true);
    GameObject& car = layout_.PlayerCars[3]->GetGameObject();
    car.SetActive(true);
    world_.RunFor(1.5f, kFrame);
    EXPECT_LT(Distance(car.GetTransform().GetPosition() * Vec3(1, 0, 1), spawn * Vec3(1, 0, 1)),
              0.2f);
    EXPECT_NEAR(car.GetTransform().GetPosition().y, spawn.y, 0.45f);
}

TEST_F(CityCars, CheckNamesEveryMissingReference) {
    EXPECT_EQ(content::CheckCityLayout(world_, layout_), 0);
    world_.Destroy(layout_.GarageSpawn);
    world_.Destroy(layout_.raceData[1].CheckpointTriggers[2]);
    world_.GetLog().Clear();
    EXPECT_EQ(content::CheckCityLayout(world_, layout_), 2);
    EXPECT_TRUE(world_.GetLog().Contains("City: missing reference GarageSpawn"));
    EXPECT_TRUE(
        world_.GetLog().Contains("City: missing reference raceData[1].CheckpointTriggers[2]"));
}

// The city draws from its own generator: the world's seed must not move a single building.
TEST_F(CityCars, SameDataBuildsTheSameCityInAnyWorld) {
    World other(999);
    other.GetRandom().NextU32();
    const CityLayout second = content::BuildCity(other);
    auto shapes = [](const CityLayout& city) {
        std::vector<std::tuple<float, float, float, float, float, float, float>> out;
        for (const MeshRenderer* r : city.root->GetComponentsInChildren<MeshRenderer>(true)) {
            const Vec3 p = r->GetTransform().GetPosition();
            out.emplace_back(p.x, p.y, p.z, r->size.x, r->size.y, r->size.z, r->tint.r);
        }
        return out;
    };
    const auto a = shapes(layout_), b = shapes(second);
    EXPECT_GT(a.size(), 1000u);
    EXPECT_TRUE(a == b);
}

TEST_F(CityCars, AIRacerDrivesItsCourseThroughTheFirstCheckpoint) {
    // Course 2's first checkpoint: the shortest way to one.
    const RaceData& race = layout_.raceData[2];
    ASSERT_FALSE(layout_.AICars.empty());
    GameObject* ai =
        world_.Instantiate(layout_.AICars[0], race.AISpawn->GetTransform().GetPosition(),
                           race.AISpawn->GetTransform().GetRotation());
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(ai->GetName(), "AICar");
    EXPECT_TRUE(HasTagInColliders(*ai, "EnemyCar"));
    EXPECT_TRUE(ai->GetComponent<GetCustomizeData>()->isAI);
    race.WaypointContainer->SetActive(true);
    GameObject& cp = *race.CheckpointTriggers[0];
    cp.SetActive(true);

    struct Watch : Component {
        int* entered;
        explicit Watch(int* e) : entered(e) {}
        void OnTriggerEnter(GameObject& other) override {
            if (HasTagInColliders(other, "EnemyCar")) ++*entered;
        }
    };
    int entered = 0;
    cp.AddComponent<Watch>(&entered);
    auto* driver = ai->GetComponent<AIDriver>();
    driver->SetPath(race.WaypointContainer.Get());
    auto* vc = ai->GetComponent<VehicleController>();
    vc->StartEngine();
    vc->SetCanControl(true);
    for (int f = 0; f < 64 * 40 && entered == 0; ++f) world_.Step(kFrame);
    EXPECT_EQ(entered, 1);
    // Still on the road, wheels down.
    bool road = false;
    for (const RaycastHit& hit : GetPhysics(world_).RaycastAll(
             ai->GetTransform().GetPosition() + Vec3(0, 2, 0), Vec3(0, -1, 0), 5.0f))
        road |= hit.GetGameObject()->CompareTag("Road");
    EXPECT_TRUE(road);
    EXPECT_GT(ai->GetTransform().Up().y, 0.9f);
}

}  // namespace
}  // namespace sl::test
