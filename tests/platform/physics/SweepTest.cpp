// Sphere casts: the first solid collider in the way, by the colliders' layers, never triggers,
// never what the sphere starts inside.
#include <gtest/gtest.h>

#include "platform/physics/PhysicsFixture.h"

namespace sl::test {
namespace {

TEST(SphereCast, StopsAtTheFirstSolidColliderOfTheMask) {
    World w;
    StaticBox(w, "Near", {0, 1, 10}, {4, 2, 2}, 3);      // face at z = 9
    StaticBox(w, "Far", {0, 1, 20}, {4, 2, 2}, 3);       // face at z = 19
    StaticBox(w, "OtherLayer", {0, 1, 5}, {4, 2, 2}, 4); // face at z = 4
    StaticBox(w, "Trigger", {0, 1, 3}, {4, 2, 1}, 3, true);
    Physics& p = GetPhysics(w);
    struct Case {
        LayerMask mask;
        float radius, maxDistance;
        const char* hit;  // null: none
        float distance;   // of the centre when the sphere touches
    } cases[] = {
        {LayerBit(3), 0.5f, 50.0f, "Near", 8.5f},
        {LayerBit(3), 1.0f, 50.0f, "Near", 8.0f},
        {LayerBit(3) | LayerBit(4), 0.5f, 50.0f, "OtherLayer", 3.5f},
        {LayerBit(3), 0.5f, 8.0f, nullptr, 0.0f},  // stops short of the wall
        {LayerBit(5), 0.5f, 50.0f, nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        const auto hit = p.SphereCast({0, 1, 0}, {0, 0, 2}, c.maxDistance, c.radius, c.mask);
        if (!c.hit) {
            EXPECT_FALSE(hit) << c.maxDistance;
            continue;
        }
        ASSERT_TRUE(hit) << c.hit;
        EXPECT_EQ(hit->GetGameObject()->GetName(), c.hit);
        EXPECT_NEAR(hit->distance, c.distance, 0.05f) << c.hit;
        EXPECT_NEAR(hit->normal.z, -1.0f, 0.05f) << c.hit;
    }
}

TEST(SphereCast, IgnoresWhatItStartsInsideAndHitsBodiesByTheirCollidersLayers) {
    World w;
    StaticBox(w, "Around", {0, 1, 0}, {3, 3, 3}, 3);
    GameObject& body = BodyBox(w, "Body", {0, 1, 10}, {2, 2, 2});
    body.SetLayer(3);
    GetPhysics(w).SetGravity({0, 0, 0});
    const auto hit = GetPhysics(w).SphereCast({0, 1, 0}, {0, 0, 1}, 30.0f, 0.5f, LayerBit(3));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->GetGameObject(), &body);
    EXPECT_NEAR(hit->distance, 8.5f, 0.05f);
    EXPECT_FALSE(GetPhysics(w).SphereCast({0, 1, 0}, {0, 0, 1}, 30.0f, 0.5f, LayerBit(2)));
}

}  // namespace
}  // namespace sl::test
