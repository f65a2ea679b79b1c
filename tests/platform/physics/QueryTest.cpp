// Queries: overlap sphere and rays honour layer masks and triggers, return a fixed order, and
// measure exactly (also on very large shapes).
#include <gtest/gtest.h>

#include "platform/physics/PhysicsFixture.h"

namespace sl::test {
namespace {

// Joins the object names with single blanks in the order given, so one string comparison checks
// both what was found and in which order. The blank is added only when s already holds a name, and
// an empty list gives an empty string.
std::string Names(const std::vector<Collider*>& cs) {
    std::string s;
    for (Collider* c : cs) s += (s.empty() ? "" : " ") + c->GetGameObject().GetName();
    return s;
}

std::string Names(const std::vector<RaycastHit>& hs) {
    std::string s;
    for (const RaycastHit& h : hs) s += (s.empty() ? "" : " ") + h.GetGameObject()->GetName();
    return s;
}

// A row of boxes along +X on mixed layers, a trigger among them and a two-part body at the end.
struct Row {
    // Each test builds its own Row, so nothing a test does to this world reaches another one.
    World w;
    Row() {
        GetPhysics(w).SetGravity({0, 0, 0});
        // Created out of distance order, so serial order and distance order differ.
        StaticBox(w, "C", {6, 0, 0}, {1, 1, 1}, 0);
        // A unit box centred at x = 2 spans 1.5 to 2.5; the numbers in the tests below follow from
        // such faces.
        StaticBox(w, "A", {2, 0, 0}, {1, 1, 1}, 0);
        StaticBox(w, "B", {4, 0, 0}, {1, 1, 1}, 8);
        StaticBox(w, "T", {8, 0, 0}, {1, 1, 1}, 0, true);
        // The parts sit at 10.5 and 11.5, so Front spans 10 to 11 and Back 11 to 12. Their
        // colliders count for this one body, yet hits name the child object that carries the box.
        GameObject& body = w.CreateObject("Body");
        body.GetTransform().SetPosition({11, 0, 0});
        body.AddComponent<RigidBody>();
        for (float x : {-0.5f, 0.5f}) {
            GameObject& p = w.CreateObject(x < 0 ? "Front" : "Back", &body);
            p.GetTransform().SetLocalPosition({x, 0, 0});
            p.AddComponent<BoxCollider>(Vec3(1, 1, 1));
        }
    }
};

// One set of query arguments with the names each of the three queries must return, in order.
struct QueryCase {
    const char* name;
    LayerMask mask;
    bool triggers;
    const char* rays;     // RaycastAll from the origin along +X
    const char* nearest;  // Raycast
    const char* overlap;  // OverlapSphere at x = 6, radius 4.8
};

class Queries : public ::testing::TestWithParam<QueryCase> {};

TEST_P(Queries, HonourMasksInAFixedOrder) {
    Row row;
    Physics& p = GetPhysics(row.w);
    const QueryCase& c = GetParam();
    EXPECT_EQ(Names(p.RaycastAll({0, 0, 0}, {1, 0, 0}, 50, c.mask, c.triggers)), c.rays);
    // The direction is three units long on purpose: the result must be the same as for a unit
    // vector.
    auto nearest = p.Raycast({0, 0, 0}, {3, 0, 0}, 50, c.mask, c.triggers);
    // No hit becomes an empty string, which is what the NoLayers case expects.
    EXPECT_EQ(nearest ? nearest->GetGameObject()->GetName() : "", c.nearest);
    // The sphere spans x = 1.2 to 10.8, so it reaches A and Front but not Back, which begins at
    // 11. The names come in creation order, C before A, where RaycastAll sorts by distance.
    EXPECT_EQ(Names(p.OverlapSphere({6, 0, 0}, 4.8f, c.mask, c.triggers)), c.overlap);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, Queries,
    ::testing::Values(
        QueryCase{"AllLayers", kAllLayers, false, "A B C Front Back", "A", "C A B Front"},
        QueryCase{"WithoutLayer8", ~LayerBit(8), false, "A C Front Back", "A", "C A Front"},
        QueryCase{"OnlyLayer8", LayerBit(8), false, "B", "B", "B"},
        QueryCase{"WithTriggers", kAllLayers, true, "A B C T Front Back", "A", "C A B T Front"},
        QueryCase{"NoLayers", 0, true, "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Physics, RaycastHitsCarryPointNormalDistanceAndBody) {
    Row row;
    Physics& p = GetPhysics(row.w);
    // Coming from x = 20 towards -X, the first face is the far side of Back at 11 + 0.5 + 0.5 =
    // 12, so the distance is 8 and a reach of 7.9 below just misses.
    auto hit = p.Raycast({20, 0.25f, 0}, {-1, 0, 0}, 50);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->GetGameObject()->GetName(), "Back");
    EXPECT_NEAR(hit->distance, 20 - 12.0f, 1e-4f);
    EXPECT_NEAR(hit->point.x, 12.0f, 1e-4f);
    EXPECT_NEAR(hit->normal.x, 1.0f, 1e-5f);
    // The hit object is the child, but the body is the one on its parent.
    EXPECT_EQ(hit->rigidBody, row.w.Find("Body")->GetComponent<RigidBody>());
    // Out of reach, and a ray that starts inside a box does not hit it.
    EXPECT_FALSE(p.Raycast({20, 0, 0}, {-1, 0, 0}, 7.9f));
    // The start is the centre of A, and the ray ends at x = 5: B's face at 3.5 is within reach,
    // C's at 5.5 is not.
    EXPECT_EQ(Names(p.RaycastAll({2, 0, 0}, {1, 0, 0}, 3)), "B");
}

TEST(Physics, TiesAtOneDistanceGoBySerial) {
    World w;
    // Both boxes fill the same space, so distance cannot order them and only the order of creation
    // is left.
    StaticBox(w, "First", {0, 0, 5}, {2, 1, 1});
    StaticBox(w, "Second", {0, 0, 5}, {2, 1, 1});
    EXPECT_EQ(Names(GetPhysics(w).RaycastAll({0, 0, 0}, {0, 0, 1}, 10)), "First Second");
    EXPECT_EQ(Names(GetPhysics(w).OverlapSphere({0, 0, 5}, 1)), "First Second");
}

TEST(Physics, RaysAreExactOnHugeShapes) {
    // An iterative cast misses by centimetres here; wheels stand on such grounds.
    World w;
    // The top face is at -2 + 4 / 2 = 0, so a ray straight down must measure exactly the height it
    // starts from.
    StaticBox(w, "Ground", {0, -2, 0}, {4000, 4, 4000});
    Physics& p = GetPhysics(w);
    for (const Vec3& from : {Vec3(0, 0.1f, 0), Vec3(-0.8f, 3, 1.4f), Vec3(1500, 0.53f, -1200)}) {
        auto hit = p.Raycast(from, {0, -1, 0}, 10);
        ASSERT_TRUE(hit) << from.x;
        EXPECT_NEAR(hit->distance, from.y, 1e-4f) << from.x;
    }
    GameObject& ball = w.CreateObject("Ball");
    ball.GetTransform().SetPosition({0, 5, 0});
    ball.AddComponent<SphereCollider>(1.0f);
    GameObject& pill = w.CreateObject("Pill");
    pill.GetTransform().SetPosition({10, 5, 0});
    // Radius 0.5 and height 3 along Y, caps included: the pill reaches from y = 3.5 to 6.5 and its
    // straight part from 4 to 6.
    pill.AddComponent<CapsuleCollider>(0.5f, 3.0f, 1);
    auto top = p.Raycast({0, 10, 0}, {0, -1, 0}, 10);
    ASSERT_TRUE(top);
    // The ball's top is at 5 + 1 = 6, four below the start.
    EXPECT_NEAR(top->distance, 4.0f, 1e-4f);
    auto side = p.Raycast({10, 5.5f, -5}, {0, 0, 1}, 10);  // onto the cylinder part
    ASSERT_TRUE(side);
    EXPECT_NEAR(side->distance, 4.5f, 1e-4f);
    auto cap = p.Raycast({10, 10, 0}, {0, -1, 0}, 10);
    ASSERT_TRUE(cap);
    EXPECT_NEAR(cap->distance, 3.5f, 1e-4f);
}

TEST(Physics, QueriesSeeTransformsMovedSinceTheLastStep) {
    World w;
    GameObject& box = StaticBox(w, "Box", {0, 0, 0}, {1, 1, 1});
    Physics& p = GetPhysics(w);
    EXPECT_EQ(p.OverlapSphere({0, 0, 0}, 0.2f).size(), 1u);
    // The world is not stepped anywhere in this test, so the queries themselves must pick up the
    // move and the hiding.
    box.GetTransform().SetPosition({50, 0, 0});
    EXPECT_TRUE(p.OverlapSphere({0, 0, 0}, 0.2f).empty());
    EXPECT_EQ(p.OverlapSphere({50, 0, 0}, 0.2f).size(), 1u);
    box.SetActive(false);
    EXPECT_TRUE(p.OverlapSphere({50, 0, 0}, 0.2f).empty());
}

TEST(Physics, TagsOnColliderObjectsCountForTheirBody) {
    World w;
    GameObject& car = w.CreateObject("Car");
    car.AddComponent<RigidBody>();
    GameObject& body = w.CreateObject("Body", &car);
    body.AddComponent<BoxCollider>();
    body.SetTag("PlayerCar");
    // The trailer hangs under the car but has a body of its own, so a search from the car must
    // stop here.
    GameObject& trailer = w.CreateObject("Trailer", &car);
    trailer.AddComponent<RigidBody>();
    GameObject& tbody = w.CreateObject("TBody", &trailer);
    tbody.AddComponent<BoxCollider>();
    tbody.SetTag("Cargo");
    EXPECT_TRUE(HasTagInColliders(car, "PlayerCar"));
    EXPECT_FALSE(HasTagInColliders(car, "Cargo"));  // belongs to the trailer's own body
    EXPECT_TRUE(HasTagInColliders(trailer, "Cargo"));
}

}  // namespace
}  // namespace sl::test
