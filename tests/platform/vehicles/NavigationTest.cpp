// The road graph's routes and the navigation agent that drives them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/Recorder.h"
#include "platform/vehicles/NavAgent.h"
#include "platform/vehicles/RoadNetwork.h"

namespace sl::test {
namespace {

// A 4 x 4 street grid, 100 m blocks: node i sits at (100 * (i % 4), 0, 100 * (i / 4)).
RoadGraph Grid4() {
    return RoadGraph::Grid({0, 0, 0}, 4, 4, 100.0f);
}

// The straight-line distance between the ends is the expected length when found is false, so a
// failed search still has a length to check.
struct RouteCase {
    const char* name;
    // A factory rather than a ready graph, so each case builds its own when the test runs and no
    // case can alter the graph of another.
    std::function<RoadGraph()> graph;
    Vec3 from, to;
    bool found;
    float length;
    std::vector<int> nodes;  // empty: not checked
};

class RoadGraphRoute : public ::testing::TestWithParam<RouteCase> {};

// Points are checked even when no route is found: they must still start at from and end at to, so
// a caller always has a line to follow.
TEST_P(RoadGraphRoute, Shortest) {
    const RouteCase& c = GetParam();
    const RoadGraph g = c.graph();
    const Route r = g.FindRoute(c.from, c.to);
    EXPECT_EQ(r.found, c.found);
    EXPECT_NEAR(r.length, c.length, 1e-2f);
    if (!c.nodes.empty()) {
        EXPECT_EQ(r.nodes, c.nodes);
    }
    // An assertion, because front() and back() on an empty vector are undefined behaviour.
    ASSERT_FALSE(r.points.empty());
    EXPECT_LT(Distance(r.points.front(), c.from), 1e-3f);
    EXPECT_LT(Distance(r.points.back(), c.to), 1e-3f);
}

// On the grid the expected lengths are sums of street legs. MidBlockToMidBlock goes 50 m to the
// junction at x = 100, then 100 m more along x, 300 m along z and a last 50 m, which makes 500.
INSTANTIATE_TEST_SUITE_P(
    RoadGraph, RoadGraphRoute,
    ::testing::Values(
        RouteCase{"CornerToCorner", Grid4, {0, 0, 0}, {300, 0, 300}, true, 600, {}},
        // Mid-block ends join their own edge: no detour to a junction behind the car.
        RouteCase{"MidBlockToMidBlock", Grid4, {50, 0, 0}, {250, 0, 300}, true, 500, {}},
        RouteCase{"SameEdgeGoesStraight", Grid4, {20, 0, 0}, {80, 0, 0}, true, 60, {}},
        // Off the road: the legs to and from the nearest lane count too.
        RouteCase{
            "OffRoadEnds", Grid4, {50, 0, -10}, {50, 0, 110}, true, 10 + 50 + 100 + 50 + 10, {}},
        RouteCase{
            "SlowRoadAvoided",
            [] {
                RoadGraph g;
                // Ids are handed out in the order of the calls, so the edges below and the
                // expected node lists depend on the order of these points.
                for (Vec3 p : {Vec3{0, 0, 0}, Vec3{100, 0, 0}, Vec3{0, 0, 60}, Vec3{100, 0, 60}})
                    g.AddNode(p);
                // The weight multiplies the length to give the cost: 100 m times 3 is 300, so the
                // search prefers 60 + 100 + 60 = 220 over the direct road.
                g.AddEdge(0, 1, false, 3.0f);  // 300 by cost
                g.AddEdge(0, 2);
                g.AddEdge(2, 3);
                g.AddEdge(3, 1);  // 220 around
                return g;
            },
            {0, 0, 0},
            {100, 0, 0},
            true,
            220,
            {0, 2, 3, 1}},
        RouteCase{
            "OneWayForcesTheLongWay",
            [] {
                RoadGraph g;
                for (Vec3 p : {Vec3{0, 0, 0}, Vec3{100, 0, 0}, Vec3{100, 0, 100}, Vec3{0, 0, 100}})
                    g.AddNode(p);
                // The first argument is the start of a one-way edge. A trip from node 0 to node 1
                // may not use it and has to go round three sides of the square, 300 m instead of
                // 100.
                g.AddEdge(1, 0, true);  // only towards node 0
                g.AddEdge(1, 2);
                g.AddEdge(2, 3);
                g.AddEdge(3, 0);
                return g;
            },
            {0, 0, 0},
            {100, 0, 0},
            true,
            300,
            {0, 3, 2, 1}},
        RouteCase{"OneWayDeadEndIsNotFound",
                  [] {
                      RoadGraph g;
                      g.AddNode({0, 0, 0});
                      g.AddNode({100, 0, 0});
                      g.AddNode({200, 0, 0});
                      g.AddEdge(0, 1);
                      // This edge only leads away from node 2, so node 2 can be left but not
                      // entered. The expected 200 is the straight line between the ends, not a
                      // drive along roads.
                      g.AddEdge(2, 1, true);
                      return g;
                  },
                  {0, 0, 0},
                  {200, 0, 0},
                  false,
                  200,
                  {}},
        RouteCase{"NoRoadsIsTheStraightLine",
                  [] { return RoadGraph(); },
                  {0, 0, 0},
                  {30, 0, 40},
                  false,
                  50,
                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks the route search against an independent answer, the Floyd-Warshall table d, built from
// the same edges. The fixed seed keeps a failure repeatable.
TEST(RoadGraph, AgreesWithAllPairsShortestPathsOnARandomNetwork) {
    Random rng(7);
    RoadGraph g;
    const int n = 40;
    for (int i = 0; i < n; ++i)
        g.AddNode({rng.Range(0.0f, 1000.0f), 0.0f, rng.Range(0.0f, 1000.0f)});
    // Large enough to mean unreachable, yet inf + inf is 2e30 and still fits a float. Adding a
    // real distance rounds back to 1e30, so unreachable pairs stay exactly equal to inf and the
    // test d < inf below holds.
    const float inf = 1e30f;
    std::vector<std::vector<float>> d(n, std::vector<float>(n, inf));
    for (int i = 0; i < n; ++i) d[i][i] = 0;
    for (int k = 0; k < 120; ++k) {
        const int a = rng.Range(0, n), b = rng.Range(0, n);
        const bool oneWay = rng.Range(0, 4) == 0;
        const float w = rng.Range(0, 3) == 0 ? 2.0f : 1.0f;
        // A refused edge must be left out of the table as well, or the two sides would describe
        // different networks. The two draws are independent, so a and b can be equal.
        if (g.AddEdge(a, b, oneWay, w) < 0) continue;
        const float c = Distance(g.Node(a), g.Node(b)) * w;
        // The same pair can be drawn more than once; the table keeps the cheapest of the parallel
        // edges, as a shortest route would.
        d[a][b] = std::min(d[a][b], c);
        if (!oneWay) d[b][a] = std::min(d[b][a], c);
    }
    // The intermediate node k has to be the outermost loop: after its pass, d[i][j] is the best
    // cost using only nodes 0 to k in between. Another order would leave some pairs too long.
    for (int k = 0; k < n; ++k)
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) d[i][j] = std::min(d[i][j], d[i][k] + d[k][j]);
    int compared = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            if (i == j) continue;
            const Route r = g.FindRoute(g.Node(i), g.Node(j));
            ASSERT_EQ(r.found, d[i][j] < inf) << i << "->" << j;
            if (!r.found) continue;
            // The ends sit on nodes, so the lanes are the whole route.
            EXPECT_NEAR(r.cost, d[i][j], d[i][j] * 1e-5f + 0.01f) << i << "->" << j;
            ++compared;
        }
    // Unreachable pairs skip the cost check, so without this count a network that is mostly
    // disconnected would pass while proving little. There are 40 * 39 = 1560 ordered pairs in
    // total.
    EXPECT_GT(compared, 200);
}

TEST(RoadGraph, LoadsDataAndRejectsBadData) {
    RoadGraph g;
    std::string err;
    // An edge may be written as a pair of node indices or as an object with direction and weight;
    // the data uses one of each so that both forms are parsed.
    ASSERT_TRUE(g.Load(nlohmann::json::parse(
                           R"({"nodes": [[0,0,0],[10,0,0],[10,0,10]],
                               "edges": [[0,1], {"a":1,"b":2,"oneWay":true,"weight":2}]})"),
                       &err))
        << err;
    EXPECT_EQ(g.NodeCount(), 3u);
    EXPECT_EQ(g.EdgeCount(), 2u);
    EXPECT_TRUE(g.GetEdge(1).oneWay);
    EXPECT_FLOAT_EQ(g.GetEdge(1).weight, 2.0f);

    // In order: no nodes at all, a point with two coordinates, an edge to a node that does not
    // exist, an edge from a node to itself, and indices that are not numbers.
    for (const char* bad : {R"({"edges": []})", R"({"nodes": [[0,0]]})",
                            R"({"nodes": [[0,0,0],[1,0,0]], "edges": [[0,5]]})",
                            R"({"nodes": [[0,0,0]], "edges": [[0,0]]})",
                            R"({"nodes": [[0,0,0],[1,0,0]], "edges": [["a","b"]]})"}) {
        // Cleared each time, so a message left by the previous document cannot satisfy the check.
        err.clear();
        EXPECT_FALSE(g.Load(nlohmann::json::parse(bad), &err)) << bad;
        EXPECT_FALSE(err.empty()) << bad;
        // On the first pass g still holds the three nodes loaded above, so this shows that a
        // failed load leaves an empty graph and not the old one.
        EXPECT_TRUE(g.Empty()) << bad;
    }
}

// ---- Agents -------------------------------------------------------------------------------

struct City {
    World world;
    City() {
        GameObject& roads = world.CreateObject("Roads");
        roads.AddComponent<RoadNetwork>().graph = Grid4();
    }
    NavAgent& Agent(const char* name, const Vec3& at) {
        GameObject& o = world.CreateObject(name);
        o.GetTransform().SetPosition(at);
        return o.AddComponent<NavAgent>();
    }
    // Distance from p to the nearest street.
    float OffRoad(const Vec3& p) const {
        Vec3 q;
        // Find takes a non-const World, hence the cast; nothing is changed here. The network
        // always exists because the constructor adds it. NearestEdge writes the closest point on
        // the street to q.
        RoadNetwork::Find(const_cast<World&>(world))->NearestEdge(p, &q);
        return Distance(p, q);
    }
};

TEST(NavAgent, DrivesTheShortestRouteAndStopsAtTheStoppingDistance) {
    struct Case {
        float stoppingDistance;
        bool autoBraking;
    };
    for (const Case c : {Case{0.0f, true}, Case{10.0f, true}, Case{10.0f, false}}) {
        City city;
        NavAgent& a = city.Agent("Cop", {0, 0, 0});
        a.speed = 12.0f;
        a.stoppingDistance = c.stoppingDistance;
        a.autoBraking = c.autoBraking;
        const Vec3 goal{250, 0, 300};
        ASSERT_TRUE(a.SetDestination(goal));
        // 250 m along x plus 300 m along z. The stopping distance is not subtracted: the figure
        // runs to the goal itself.
        EXPECT_NEAR(a.RemainingDistance(), 550.0f, 0.01f);
        EXPECT_FALSE(a.Arrived());
        float worstOffRoad = 0.0f;
        int frames = 0;
        // The frame cap turns an agent that never arrives into a failed assertion instead of an
        // endless loop.
        while (!a.Arrived() && frames < 64 * 120) {
            city.world.Step(kFrame);
            worstOffRoad = std::max(worstOffRoad, city.OffRoad(a.GetTransform().GetPosition()));
            ++frames;
        }
        ASSERT_TRUE(a.Arrived()) << c.stoppingDistance;
        // 550 m at 12 m/s is under 46 s, plus the acceleration and braking.
        EXPECT_LT(frames, 64 * 50);
        EXPECT_LT(worstOffRoad, 0.01f);
        // Holds for the case without automatic braking too: it must end at 10 m and not roll past.
        EXPECT_NEAR(a.RemainingDistance(), c.stoppingDistance, 0.01f);
        const Vec3 stopped = a.GetTransform().GetPosition();
        city.world.RunFor(2.0f, kFrame);
        EXPECT_LT(Distance(a.GetTransform().GetPosition(), stopped), 1e-4f) << "it stays put";
        EXPECT_TRUE(a.Arrived());
        // Facing the way it last drove: east along the final block.
        EXPECT_GT(glm::dot(a.GetTransform().Forward(), kRight), 0.99f);
    }
}

TEST(NavAgent, HeadOnAgentsPassEachOtherAndAQueueKeepsItsGaps) {
    {
        City city;
        NavAgent& a = city.Agent("A", {0, 0, 0});
        NavAgent& b = city.Agent("B", {300, 0, 0});
        for (NavAgent* x : {&a, &b}) {
            // Two radii of 1.5 touch at 3 m between centres, so the limit of 1.5 m below allows
            // some squeezing but no driving through each other.
            x->radius = 1.5f;
            x->speed = 8.0f;
        }
        a.SetDestination({300, 0, 0});
        b.SetDestination({0, 0, 0});
        float closest = 1e9f;
        for (int i = 0; i < 64 * 60 && !(a.Arrived() && b.Arrived()); ++i) {
            city.world.Step(kFrame);
            closest = std::min(
                closest, Distance(a.GetTransform().GetPosition(), b.GetTransform().GetPosition()));
        }
        EXPECT_TRUE(a.Arrived());
        EXPECT_TRUE(b.Arrived());
        EXPECT_GT(closest, 1.5f) << "they overlapped by more than half";
    }
    {
        // A faster agent behind a slower one of the same priority waits behind it.
        City city;
        // The slow agent has a 20 m lead and the fast one gains 6 m/s, so it closes up in a little
        // over 3 s of the 20. By then the slow one has covered at most 80 m and is still far from
        // the goal.
        NavAgent& slow = city.Agent("Slow", {20, 0, 0});
        NavAgent& fast = city.Agent("Fast", {0, 0, 0});
        slow.speed = 4.0f;
        fast.speed = 10.0f;
        slow.SetDestination({300, 0, 0});
        fast.SetDestination({300, 0, 0});
        float closest = 1e9f;
        for (int i = 0; i < 64 * 20; ++i) {
            city.world.Step(kFrame);
            const Vec3 d = slow.GetTransform().GetPosition() - fast.GetTransform().GetPosition();
            // The signed gap along x, not the distance: overtaking would make it negative, while a
            // distance would grow again and hide it.
            closest = std::min(closest, d.x);
        }
        EXPECT_GT(closest, slow.radius + fast.radius) << "it never ran into or past the slow one";
        EXPECT_LT(closest, 4.0f) << "it did catch up";
    }
}

TEST(NavAgent, WithoutPositionUpdatesItTracksItsObjectAlongTheRoute) {
    City city;
    NavAgent& a = city.Agent("Driven", {0, 0, 0});
    a.updatePosition = false;
    ASSERT_TRUE(a.SetDestination({250, 0, 0}));
    // The next corner is known as soon as the destination is set, before any step.
    EXPECT_LT(Distance(a.SteeringTarget(), {100, 0, 0}), 1e-3f);
    city.world.Step(kFrame);
    EXPECT_EQ(a.GetTransform().GetPosition(), Vec3(0, 0, 0)) << "it moves nothing";
    // Something else drives the object past the first junction.
    a.GetTransform().SetPosition({101, 0, 2});
    city.world.Step(kFrame);
    EXPECT_LT(Distance(a.SteeringTarget(), {200, 0, 0}), 1e-3f);
    // About 99.02 m straight from the object to the next corner, then 50 m of street to the goal.
    EXPECT_NEAR(a.RemainingDistance(), Distance(Vec3(101, 0, 2), Vec3(200, 0, 0)) + 50.0f, 0.01f);
    EXPECT_FALSE(a.Arrived());
    a.GetTransform().SetPosition({250, 0, 0});
    city.world.Step(kFrame);
    EXPECT_TRUE(a.Arrived());
}

}  // namespace
}  // namespace sl::test
