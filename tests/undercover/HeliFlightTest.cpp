// The helicopter over the real city: the target routes are clear at the start hover, and the
// flying verb takes it across the city along the streets without touching a building.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "content/HeliObjects.h"
#include "content/city/CityBuilder.h"
#include "missions/ColliderReset.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/script/ScriptRunner.h"
#include "platform/vehicles/RoadNetwork.h"
#include "platform/vehicles/TrackWaypoints.h"
#include "undercover/HeliPilot.h"
#include "undercover/HeliScript.h"
#include "undercover/HelicopterController.h"

namespace sl::test {
namespace heli_flight_test {

// What a body of the helicopter's reach (the rotor's radius and a margin) at p would touch.
std::vector<Collider*> SolidAround(World& w, const Vec3& p, float reach) {
    std::vector<Collider*> solid;
    for (Collider* c : GetPhysics(w).OverlapSphere(p, reach))
        if (!c->GetAttachedRigidBody()) solid.push_back(c);
    return solid;
}

// The helicopter's set of the collider switch: the roofs, which only it can reach. The cars'
// set (the boundary walls) is on at creation and the roofs off; flight swaps them.
TEST(HeliFlight, TheColliderSwitchPutsTheRoofsOnForTheHelicopterOnly) {
    World w{1};
    content::CityLayout city = content::BuildCity(w);
    ASSERT_GT(city.helicopterColliders.size(), 100u);
    GameObject& o = w.CreateObject("ColliderReset");
    auto& sw = o.AddComponent<ColliderReset>();
    sw.CollidersForCar = city.walls;
    sw.CollidersForHelicopter = city.helicopterColliders;
    sw.Awake();
    ASSERT_EQ(sw.helicopterColliders.size(), city.helicopterColliders.size());
    const GameObject& roof = *city.helicopterColliders.front().Get();
    const Vec3 top = roof.GetTransform().GetPosition() + Vec3(0, 50, 0);
    auto hitY = [&] {
        w.Step(1.0f / 64);
        const auto hit = GetPhysics(w).Raycast(top, {0, -1, 0}, 200.0f);
        return hit ? hit->point.y : -1.0f;
    };
    const float carTop = hitY();  // the building under the roof
    sw.HeliColliders();
    const float heliTop = hitY();
    EXPECT_GT(heliTop, carTop + 1.0f);
    EXPECT_FALSE(city.walls.front()->IsLive());
    sw.CarColliders();
    EXPECT_FLOAT_EQ(hitY(), carTop);
    EXPECT_TRUE(city.walls.front()->IsLive());
}

// Every course a target drives runs along streets, so over it the start hover (34.6 m) meets
// nothing, though many buildings of the city stand taller: the start power stays 15.
TEST(HeliFlight, EveryTargetRouteIsClearAtTheStartHover) {
    World w{1};
    content::CityLayout city = content::BuildCity(w);
    for (const ObjectRef& roof : city.helicopterColliders) roof->GetComponent<MeshCollider>()->SetEnabled(true);
    w.Step(1.0f / 64);
    const content::HeliSettings s = content::LoadHeliSettings(w);
    const float hover = s.HeightLimit * (1.0f - 9.81f / s.startEngineForce);
    ASSERT_NEAR(hover, 34.6f, 0.05f);
    const float reach = 7.0f;  // the 11 m rotor's half and a metre and a half

    // The probe sees a tall building where there is one: the highest of the city.
    const Collider* tallest = nullptr;
    float top = 0;
    int taller = 0;
    for (Collider* c : w.FindComponents<Collider>()) {
        if (c->GetGameObject().GetName() != "Building") continue;
        const auto* box = dynamic_cast<const BoxCollider*>(c);
        const float h = c->GetTransform().GetPosition().y + box->GetSize().y * 0.5f;
        taller += h > hover;
        if (h > top) top = h, tallest = c;
    }
    ASSERT_NE(tallest, nullptr);
    EXPECT_GT(taller, 50);
    Vec3 probe = tallest->GetTransform().GetPosition();
    probe.y = hover;
    EXPECT_FALSE(SolidAround(w, probe, reach).empty());

    ASSERT_GE(city.raceData.size(), 3u);
    for (size_t r = 0; r < 3; ++r) {
        const GameObject* route = city.raceData[r].WaypointContainer.Get();
        ASSERT_NE(route, nullptr);
        const std::vector<Vec3> pts = route->GetComponent<TrackWaypoints>()->Points();
        ASSERT_GE(pts.size(), 2u);
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            const float len = Distance(pts[i], pts[i + 1]);
            for (float d = 0; d <= len; d += 3.0f) {
                Vec3 p = pts[i] + (pts[i + 1] - pts[i]) * (d / len);
                p.y = hover;
                const auto hit = SolidAround(w, p, reach);
                EXPECT_TRUE(hit.empty()) << "course " << r << " at (" << p.x << ", " << p.z << ") meets "
                                         << hit.front()->GetGameObject().GetName();
            }
        }
    }
}

// From the south-west corner of the street grid to the north-east one, at the start hover:
// the verb flies the street route, ends hovering over the goal, and nothing was hit.
TEST(HeliFlight, TheFlyVerbCrossesTheCityAlongTheStreetsWithoutAHit) {
    World w{1};
    content::CityLayout city = content::BuildCity(w);
    const RoadGraph& g = city.roadNetwork->graph;
    int sw = 0, ne = 0;
    for (int i = 0; i < static_cast<int>(g.NodeCount()); ++i) {
        if (g.Node(i).x + g.Node(i).z < g.Node(sw).x + g.Node(sw).z) sw = i;
        if (g.Node(i).x + g.Node(i).z > g.Node(ne).x + g.Node(ne).z) ne = i;
    }
    const Vec3 from = g.Node(sw), to = g.Node(ne);
    const content::HeliObjects heli = content::AddPlayerHelicopter(w, nullptr, from, 0.0f, content::LoadHeliSettings(w));
    ScriptRunner runner(w);
    runner.SetOutput(nullptr, nullptr);
    RegisterHeliScriptCommands(runner);
    const std::string script = "wait 2\nfly point " + std::to_string(to.x) + " " + std::to_string(to.z) + "\n";
    ASSERT_TRUE(runner.Load(script));
    EXPECT_EQ(runner.Run(), ScriptRunner::kPassed) << (runner.Messages().empty() ? "" : runner.Messages().back());
    const Vec3 at = heli.PlayerHeli->GetTransform().GetPosition();
    EXPECT_LT(std::hypot(at.x - to.x, at.z - to.z), 6.0f);
    EXPECT_NEAR(at.y, 34.6f, 3.0f);
    EXPECT_GT(Distance(from, to), 1500.0f);
    EXPECT_EQ(heli.pilot->hits, 0);
    EXPECT_FALSE(w.GetLog().Contains("HeliPilot: hit"));
    EXPECT_TRUE(w.GetLog().Contains("0 hits"));
}

}  // namespace heli_flight_test
}  // namespace sl::test
