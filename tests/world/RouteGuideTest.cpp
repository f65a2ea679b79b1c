// The way-finding guide: the route follows the road graph and ends at the objective's road
// point, is searched again when the objective changes or the car strays (and only then), hides
// with its screen, and turns the objective's off-screen arrow toward the route's next turn.
#include <gtest/gtest.h>

#include "missions/OWMissionManager.h"
#include "platform/Render.h"
#include "platform/vehicles/Camera.h"
#include "platform/vehicles/IndicatorRenderer.h"
#include "platform/vehicles/RoadNetwork.h"
#include "world/CityFixture.h"
#include "world/RouteGuide.h"

namespace sl::testing {
namespace {

constexpr float kGuideFrame = 1.0f / 64.0f;

// Horizontal distance from p to the nearest edge of the graph.
float OffGraph(const RoadGraph& g, const Vec3& p) {
    Vec3 on;
    if (g.NearestEdge(p, &on) < 0) return 1e9f;
    return glm::length(Vec2(on.x - p.x, on.z - p.z));
}

struct GuideRig {
    World world;
    RoadNetwork& net = world.CreateObject("RoadNetwork").AddComponent<RoadNetwork>();
    GameObject& car = world.CreateObject("Car");
    GameObject& goalObj = world.CreateObject("Goal");
    GameObject& root = world.CreateObject("RouteGuide");
    RouteGuide& guide = root.AddComponent<RouteGuide>();
    bool hidden = false;
    explicit GuideRig(RoadGraph graph) {
        net.graph = std::move(graph);
        auto mat = std::make_shared<Material>();
        for (int i = 0; i < 30; ++i) {
            GameObject& m = world.CreateObject("RouteMarker", &root);
            m.AddComponent<MeshRenderer>(Shape::Box, Vec3(1, 0.04f, 3), mat);
            m.SetActive(false);
            guide.RouteMarkers.push_back(&m);
        }
        GameObject& beacon = world.CreateObject("RouteBeacon", &root);
        beacon.SetActive(false);
        guide.RouteBeacon = &beacon;
        guide.carSource = [this] { return &car; };
        guide.goalSource = [this] { return std::optional<RouteGoal>(RouteGoal{goalObj.GetTransform().GetPosition(), &goalObj}); };
        guide.hiddenSource = [this] { return hidden; };
    }
    void Place(GameObject& o, const Vec3& p, float yaw = 0.0f) {
        o.GetTransform().SetPosition(p);
        o.GetTransform().SetRotation(Euler(0, yaw, 0));
    }
    std::vector<GameObject*> LiveMarkers() {
        std::vector<GameObject*> out;
        for (const ObjectRef& r : guide.RouteMarkers)
            if (GameObject* m = r.Get(); m && m->IsLive()) out.push_back(m);
        return out;
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) world.Step(kGuideFrame);
    }
};

TEST(RouteGuide, FollowsTheRoadGraphToTheObjectivesRoadPoint) {
    GuideRig r(RoadGraph::Grid({0, 0, 0}, 5, 5, 100.0f));
    struct Case {
        Vec3 car, goal;
    } cases[] = {
        {{30, 0, 2}, {320, 0, 260}},    // across blocks: the goal stands beside a street
        {{400, 0, 150}, {10, 0, 390}},
        {{200, 0, 200}, {205, 0, 40}},  // same street
    };
    for (const Case& c : cases) {
        r.Place(r.car, c.car);
        r.Place(r.goalObj, c.goal);
        r.Step();
        const auto& pts = r.guide.RoutePoints();
        ASSERT_GE(pts.size(), 2u);
        // Every segment lies along one street: both ends and the middle on the graph, and it
        // runs along an axis of the grid.
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            const Vec3 mid = (pts[i] + pts[i + 1]) * 0.5f;
            EXPECT_LT(OffGraph(r.net.graph, pts[i]), 0.01f);
            EXPECT_LT(OffGraph(r.net.graph, mid), 0.01f);
            EXPECT_TRUE(std::fabs(pts[i].x - pts[i + 1].x) < 0.01f || std::fabs(pts[i].z - pts[i + 1].z) < 0.01f);
        }
        Vec3 goalRoad, carRoad;
        r.net.graph.NearestEdge(c.goal, &goalRoad);
        r.net.graph.NearestEdge(c.car, &carRoad);
        EXPECT_LT(Distance(pts.back(), goalRoad), 0.01f);
        EXPECT_LT(Distance(pts.front(), carRoad), 0.01f);
        // The markers lie on the road, ahead of the car, and the beacon stands on the goal.
        const auto markers = r.LiveMarkers();
        EXPECT_FALSE(markers.empty());
        for (GameObject* m : markers) EXPECT_LT(OffGraph(r.net.graph, m->GetTransform().GetPosition()), 0.01f);
        const Vec3 beacon = r.guide.RouteBeacon->GetTransform().GetPosition();
        EXPECT_NEAR(beacon.x, c.goal.x, 1e-3f);
        EXPECT_NEAR(beacon.z, c.goal.z, 1e-3f);
        EXPECT_TRUE(r.guide.RouteBeacon->IsLive());
    }
}

TEST(RouteGuide, SearchesAgainOnlyWhenTheObjectiveChangesOrTheCarStrays) {
    GuideRig r(RoadGraph::Grid({0, 0, 0}, 5, 5, 100.0f));
    r.Place(r.car, {0, 0, 10});
    r.Place(r.goalObj, {300, 0, 300});
    r.Step();
    ASSERT_EQ(r.guide.Searches(), 1);
    const Vec3 end = r.guide.RoutePoints().back();

    // Driving along the route: no search, and the markers move on with the car.
    const Vec3 firstMarker = r.LiveMarkers().front()->GetTransform().GetPosition();
    const Vec3 along = r.guide.RoutePoints()[1];
    for (int i = 1; i <= 10; ++i) {
        r.Place(r.car, Vec3(0, 0, 10) + (along - Vec3(0, 0, 10)) * (i * 0.05f));
        r.Step();
    }
    EXPECT_EQ(r.guide.Searches(), 1);
    EXPECT_GT(Distance(r.LiveMarkers().front()->GetTransform().GetPosition(), firstMarker), 1.0f);
    // A small drift of the objective is the same objective.
    r.Place(r.goalObj, {300.5f, 0, 300});
    r.Step(5);
    EXPECT_EQ(r.guide.Searches(), 1);

    // A new objective: searched again, ending there.
    r.Place(r.goalObj, {100, 0, 400});
    r.Step();
    EXPECT_EQ(r.guide.Searches(), 2);
    EXPECT_GT(Distance(r.guide.RoutePoints().back(), end), 50.0f);

    // Straying off the route (a turn into another street): searched again from the car.
    r.Place(r.car, {300, 0, 50});
    r.Step();
    EXPECT_EQ(r.guide.Searches(), 3);
    EXPECT_LT(Distance(r.guide.RoutePoints().front(), Vec3(300, 0, 50)), 0.01f);
}

TEST(RouteGuide, HiddenWithItsScreenAndShownAgainAfter) {
    GuideRig r(RoadGraph::Grid({0, 0, 0}, 5, 5, 100.0f));
    auto& target = r.goalObj.AddComponent<IndicatorTarget>();
    r.Place(r.car, {0, 0, 10});
    r.Place(r.goalObj, {300, 0, 300});
    r.Step();
    ASSERT_FALSE(r.LiveMarkers().empty());
    ASSERT_TRUE(target.offScreenAim);

    r.hidden = true;
    r.Step();
    EXPECT_TRUE(r.LiveMarkers().empty());
    EXPECT_FALSE(r.guide.RouteBeacon->IsLive());
    EXPECT_FALSE(target.offScreenAim);  // the arrow points straight at it again

    r.hidden = false;
    r.Step();
    EXPECT_FALSE(r.LiveMarkers().empty());
    EXPECT_TRUE(r.guide.RouteBeacon->IsLive());
    EXPECT_TRUE(target.offScreenAim);
}

// Three sides of a square: A (0,0) - B (0,200) - C (200,200) - D (200,0), no street from D
// back to A, so the way from the A-B street to a goal beside D runs round by B and C.
RoadGraph ThreeSides() {
    RoadGraph g;
    const int a = g.AddNode({0, 0, 0}), b = g.AddNode({0, 0, 200}), c = g.AddNode({200, 0, 200}),
              d = g.AddNode({200, 0, 0});
    g.AddEdge(a, b);
    g.AddEdge(b, c);
    g.AddEdge(c, d);
    return g;
}

TEST(RouteGuide, TheOffScreenArrowPointsAlongTheRoutesFirstTurn) {
    GuideRig r(ThreeSides());
    auto& target = r.goalObj.AddComponent<IndicatorTarget>();
    r.Place(r.goalObj, {210, 0, 20});
    GameObject& camObj = r.world.CreateObject("Camera");
    Camera& cam = camObj.AddComponent<Camera>();
    cam.aspect = 16.0f / 9.0f;
    GameObject& hud = r.world.CreateObject("Hud");
    auto& ind = hud.AddComponent<IndicatorRenderer>();
    struct Case {
        Vec3 car;
        float yaw;    // the car's heading; the camera looks the same way from behind
        Vec3 turn;    // the route's first turn
        float arrow;  // degrees: 90 ahead, 0 right, 180 left, -90 behind
    } cases[] = {
        {{0, 0, 20}, 0, {0, 0, 200}, 90},       // ahead up the street, not right through the block
        {{0, 0, 100}, 180, {0, 0, 200}, -90},   // facing away: turn round
        {{100, 0, 200}, 90, {200, 0, 200}, 90}, // along B-C: on to C
        {{100, 0, 200}, -90, {200, 0, 200}, -90},
    };
    for (const Case& c : cases) {
        r.Place(r.car, c.car, c.yaw);
        const Vec3 fwd = r.car.GetTransform().Forward();
        r.Place(camObj, c.car - fwd * 6.0f + Vec3(0, 2, 0), c.yaw);
        r.Step();
        ASSERT_TRUE(r.guide.NextTurn());
        EXPECT_LT(Distance(*r.guide.NextTurn(), c.turn), 0.01f) << c.car.x << "," << c.car.z;
        const auto marks = ind.Marks();
        ASSERT_EQ(marks.size(), 1u);
        ASSERT_FALSE(marks[0].projection.onScreen);
        EXPECT_NEAR(marks[0].projection.arrowAngle, c.arrow, 8.0f) << c.car.x << "," << c.car.z;
        // And it is not the straight line's arrow, which points through the block.
        const auto straight = IndicatorRenderer::Project(cam, target.Point(), ind.screenSize, ind.edgeMargin);
        float apart = std::fabs(std::fmod(straight.arrowAngle - c.arrow + 540.0f, 360.0f) - 180.0f);
        EXPECT_GT(apart, 45.0f) << c.car.x << "," << c.car.z;
    }
}

// ---- In the open world ----------------------------------------------------------------------

class RouteGuideInTheCity : public CityFixture {
protected:
    RouteGuide& Guide() { return *W().FindComponent<RouteGuide>(); }
    int LiveMarkers() {
        int n = 0;
        for (const ObjectRef& m : Guide().RouteMarkers) n += m.Get() && m.Get()->IsLive();
        return n;
    }
};

TEST_F(RouteGuideInTheCity, LeadsToTheOfferedRacePointAndHidesInTheGarage) {
    EnterCity();
    EXPECT_EQ(LiveMarkers(), 0);  // nothing on offer yet
    // The campaign's first mission offers its race point, as its call does when it ends.
    Hub().missionManager->ShowRacePoint(true);
    GameObject* point = Hub().missionManager->CurrentRacePoint();
    ASSERT_NE(point, nullptr);
    ASSERT_TRUE(point->IsLive());
    Frames(2);
    ASSERT_FALSE(Guide().RoutePoints().empty());
    const RoadGraph* g = RoadNetwork::Find(W());
    ASSERT_NE(g, nullptr);
    Vec3 road;
    g->NearestEdge(point->GetTransform().GetPosition(), &road);
    EXPECT_LT(Distance(Guide().RoutePoints().back(), road), 0.01f);
    EXPECT_GT(LiveMarkers(), 0);
    EXPECT_TRUE(Live("RouteBeacon"));

    Hub().GoToGarage();
    Seconds(0.5f);
    ASSERT_TRUE(Live("GarageMainUI"));
    EXPECT_EQ(LiveMarkers(), 0);
    EXPECT_FALSE(Live("RouteBeacon"));
}

}  // namespace
}  // namespace sl::testing
