// Keeping Bullet in step with the objects: a step looks only at what moved (static colliders
// that never move cost nothing), a collider under a moved parent is pushed once however often
// the parent moved, and layer changes and re-parenting reach the Bullet world without a walk.
#include <gtest/gtest.h>

#include "platform/physics/PhysicsFixture.h"

namespace sl::test {
namespace sync_test {

// What the physics looked at and pushed since the last call.
struct SyncDelta {
    Physics& physics;
    Physics::Counters last = physics.GetCounters();
    std::pair<uint64_t, uint64_t> Take() {
        const Physics::Counters now = physics.GetCounters();
        const std::pair<uint64_t, uint64_t> d{now.looked - last.looked, now.pushed - last.pushed};
        last = now;
        return d;
    }
};

std::string HitName(World& w, const Vec3& above, LayerMask mask = kAllLayers) {
    const auto hit = GetPhysics(w).Raycast(above, -kUp, 20.0f, mask);
    return hit ? hit->GetGameObject()->GetName() : "nothing";
}

using LookedPushed = std::pair<uint64_t, uint64_t>;

TEST(PhysicsSync, StaticCollidersUnderAMovedParentArePushedOnceAndOtherwiseCostNothing) {
    World w;
    Ground(w);
    GameObject& block = w.CreateObject("Block");
    GameObject& row =
        w.CreateObject("Row", &block);  // two levels down: the walls' grandparent moves
    for (int i = 0; i < 40; ++i) {
        GameObject& wall = w.CreateObject("Wall" + std::to_string(i), &row);
        wall.GetTransform().SetLocalPosition({float(i) * 2.0f, 0.5f, 0.0f});
        wall.AddComponent<BoxCollider>(Vec3(1, 1, 1));
    }
    Ticks(w, 2);
    SyncDelta delta{GetPhysics(w)};
    Ticks(w, 20);
    EXPECT_EQ(delta.Take(), LookedPushed(0, 0)) << "nothing moved";

    // Moved twice before the next step: each wall is pushed once, to where it is now.
    block.GetTransform().SetPosition({0, 0, 50});
    block.GetTransform().SetPosition({0, 0, 100});
    Ticks(w, 1);
    EXPECT_EQ(delta.Take(), LookedPushed(40, 40));
    EXPECT_EQ(HitName(w, {6, 5, 100}), "Wall3");
    EXPECT_EQ(HitName(w, {6, 5, 0}), "Ground");

    // Set to where it already is: nothing to push.
    block.GetTransform().SetPosition(block.GetTransform().GetPosition());
    Ticks(w, 10);
    EXPECT_EQ(delta.Take(), LookedPushed(0, 0));

    // One wall of the row on its own.
    w.FindPath("Block/Row/Wall7")->GetTransform().SetLocalScale({1, 4, 1});
    Ticks(w, 1);
    EXPECT_LE(delta.Take().first, 2u) << "looked at before and after its shape was rebuilt";
    const auto top = GetPhysics(w).Raycast({14, 10, 100}, -kUp, 20.0f);
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->point.y, 2.5f, 1e-3f) << "rebuilt at its new scale";
}

TEST(PhysicsSync, ASleepingBodyIsNotLookedAtAndATeleportIsPushedOnce) {
    World w;
    Ground(w);
    GameObject& box = BodyBox(w, "Crate", {0, 0.5f, 0}, {1, 1, 1});
    auto& body = *box.GetComponent<RigidBody>();
    for (int i = 0; i < 600 && !body.IsSleeping(); ++i) Ticks(w, 1);
    ASSERT_TRUE(body.IsSleeping());
    SyncDelta delta{GetPhysics(w)};
    Ticks(w, 30);
    EXPECT_EQ(delta.Take(), LookedPushed(0, 0)) << "its pose is written back unchanged";

    box.GetTransform().SetPosition({30, 0.5f, 0});
    GetPhysics(w).Sync(w);
    EXPECT_EQ(delta.Take(), LookedPushed(1, 1)) << "its box moves with it as part of it";
    GetPhysics(w).Sync(w);
    EXPECT_EQ(delta.Take(), LookedPushed(0, 0));
    EXPECT_EQ(HitName(w, {30, 5, 0}), "Crate");
}

TEST(PhysicsSync, LayerChangesAndReparentingReachBullet) {
    World w;
    Ground(w);
    GameObject& sign = StaticBox(w, "Sign", {0, 0.5f, 0}, {4, 1, 4});
    GameObject& crate = BodyBox(w, "Crate", {0, 2.0f, 0}, {1, 1, 1});
    Ticks(w, 60);
    EXPECT_NEAR(crate.GetTransform().GetPosition().y, 1.5f, 0.05f) << "resting on the sign";

    // The sign moves to a layer the crate's does not collide with: the crate drops through.
    GetPhysics(w).SetLayerCollision(5, 0, false);
    Ticks(w, 1);
    sign.SetLayer(5);
    crate.GetComponent<RigidBody>()->WakeUp();
    Ticks(w, 60);
    EXPECT_NEAR(crate.GetTransform().GetPosition().y, 0.5f, 0.05f) << "down on the ground";

    // Under a body it stops being static and rides along.
    GameObject& cart = BodyBox(w, "Cart", {20, 0.5f, 0}, {1, 1, 1});
    Ticks(w, 1);
    sign.SetParent(&cart, false);
    sign.GetTransform().SetLocalPosition({0, 1, 0});
    Ticks(w, 1);
    const auto hit = GetPhysics(w).Raycast({20, 5, 0}, -kUp, 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->GetGameObject()->GetName(), "Sign");
    EXPECT_EQ(hit->rigidBody, cart.GetComponent<RigidBody>());
    EXPECT_EQ(HitName(w, {1.5f, 5, 1.5f}), "Ground") << "gone from where it stood";
}

}  // namespace sync_test
}  // namespace sl::test
