// Rigid bodies: resting and sleeping, forces in every mode, constraints, the centre of mass,
// teleports, kinematic motion, values set before the body is live, colliders switched at run time.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/physics/PhysicsFixture.h"

namespace sl::test {
namespace {

TEST(RigidBody, FallsRestsOnTheGroundAndSleeps) {
    World w;
    Ground(w);
    // The underside starts 2.5 m above the ground, far enough that the box is still falling after
    // the first 25 steps.
    GameObject& box = BodyBox(w, "Box", {0, 3, 0}, {1, 1, 1});
    auto* rb = box.GetComponent<RigidBody>();
    Ticks(w, 25);
    EXPECT_LT(box.GetTransform().GetPosition().y, 3.0f);  // the transform follows the body
    EXPECT_LT(rb->GetVelocity().y, -1.0f);
    Ticks(w, 250);
    // At rest the centre is half the box's height above the ground face at y = 0.
    EXPECT_NEAR(box.GetTransform().GetPosition().y, 0.5f, 0.02f);
    EXPECT_TRUE(rb->IsSleeping());
    // A copy, so the pose after 50 more steps can be compared with it. The comparison is exact
    // because a sleeping body must not drift at all.
    const Vec3 rest = box.GetTransform().GetPosition();
    Ticks(w, 50);
    EXPECT_EQ(box.GetTransform().GetPosition(), rest);
    // 2000 on 10 kg gives 200 m/s upwards, so a single step is enough to see it rise. The body
    // must be awake at once, before any step.
    rb->AddForce({0, 2000, 0}, ForceMode::Impulse);  // wakes it
    EXPECT_FALSE(rb->IsSleeping());
    Ticks(w, 1);
    EXPECT_GT(box.GetTransform().GetPosition().y, rest.y);
}

struct ForceCase {
    const char* name;
    ForceMode mode;
    bool torque;
    float expected;  // change of speed (m/s or rad/s) after one step
};

class ForceModes : public ::testing::TestWithParam<ForceCase> {};

TEST_P(ForceModes, ChangeVelocityAsTheModeSays) {
    // A 4 kg cube of 1 m in zero gravity: inertia 4/12 * (1 + 1) about each axis.
    World w;
    GetPhysics(w).SetGravity({0, 0, 0});
    GameObject& box = BodyBox(w, "Box", {0, 0, 0}, {1, 1, 1}, 4.0f);
    auto* rb = box.GetComponent<RigidBody>();
    // Angular drag would shrink the spin in every step and push the torque cases out of their 0.1
    // % tolerance.
    rb->SetAngularDrag(0);
    // The box goes through one step first, so the force acts on a body that is already being
    // simulated.
    Ticks(w, 1);
    const ForceCase& c = GetParam();
    if (c.torque)
        rb->AddTorque({0, 10, 0}, c.mode);
    else
        rb->AddForce({10, 0, 0}, c.mode);
    // Force and Acceleration need a step to turn into speed, so all modes are read after one.
    Ticks(w, 1);
    const float got = c.torque ? rb->GetAngularVelocity().y : rb->GetVelocity().x;
    EXPECT_NEAR(got, c.expected, c.expected * 1e-3f);
    // Force and Acceleration last one step only.
    Ticks(w, 1);
    // The reading must not change. A Force that stayed on would take the first case from 0.05 to
    // 0.1 m/s here.
    const float after = c.torque ? rb->GetAngularVelocity().y : rb->GetVelocity().x;
    EXPECT_NEAR(after, c.expected, c.expected * 1e-3f);
}

// Force gives 10 * 0.02 / 4 = 0.05 m/s and Impulse 10 / 4 = 2.5 m/s; Acceleration and
// VelocityChange leave the mass out. For torques the inertia 4 / 6 takes the place of the mass:
// 0.3 rad/s for Force and 15 rad/s for Impulse.
INSTANTIATE_TEST_SUITE_P(
    RigidBody, ForceModes,
    ::testing::Values(ForceCase{"Force", ForceMode::Force, false, 10 * 0.02f / 4},
                      ForceCase{"Acceleration", ForceMode::Acceleration, false, 10 * 0.02f},
                      ForceCase{"Impulse", ForceMode::Impulse, false, 10.0f / 4},
                      ForceCase{"VelocityChange", ForceMode::VelocityChange, false, 10.0f},
                      ForceCase{"TorqueForce", ForceMode::Force, true, 10 * 0.02f / (4.0f / 6)},
                      ForceCase{"TorqueAcceleration", ForceMode::Acceleration, true, 10 * 0.02f},
                      ForceCase{"TorqueImpulse", ForceMode::Impulse, true, 10.0f / (4.0f / 6)},
                      ForceCase{"TorqueVelocityChange", ForceMode::VelocityChange, true, 10.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RigidBody, RelativeForcesUseTheObjectsAxes) {
    World w;
    GetPhysics(w).SetGravity({0, 0, 0});
    GameObject& box = BodyBox(w, "Box", {0, 0, 0}, {1, 1, 1}, 1.0f);
    box.GetTransform().SetRotation(Euler(0, 90, 0));  // forward is +X now
    auto* rb = box.GetComponent<RigidBody>();
    // No step runs in this test: the force must use the rotation set just above, and the velocity
    // must be readable straight away.
    rb->AddRelativeForce({0, 0, 5}, ForceMode::VelocityChange);
    EXPECT_NEAR(rb->GetVelocity().x, 5.0f, 1e-4f);
    // The same velocity in the object's own axes is along its forward again.
    EXPECT_NEAR(rb->GetLocalVelocity().z, 5.0f, 1e-4f);
}

TEST(RigidBody, FrozenAxesStayPut) {
    World w;
    GetPhysics(w).SetGravity({0, 0, 0});
    GameObject& box = BodyBox(w, "Box", {0, 0, 0}, {1, 1, 1});
    auto* rb = box.GetComponent<RigidBody>();
    // X and all rotation are locked while Y and Z stay free, so the same push shows both that the
    // locks hold and that the body does move.
    rb->SetConstraints(kFreezePositionX | kFreezeRotation);
    Ticks(w, 1);
    for (int i = 0; i < 20; ++i) {
        rb->AddForce({500, 0, 500});
        rb->AddTorque({50, 50, 50});
        Ticks(w, 1);
    }
    // Compared exactly: a locked axis takes no part of the motion, not even a rounding error. The
    // same goes for the rotation below.
    EXPECT_EQ(box.GetTransform().GetPosition().x, 0.0f);
    EXPECT_GT(box.GetTransform().GetPosition().z, 0.1f);
    EXPECT_EQ(box.GetTransform().GetRotation(), Identity());
}

TEST(RigidBody, CentreOfMassIsWhereForcesDoNotTurnIt) {
    World w;
    GetPhysics(w).SetGravity({0, 0, 0});
    GameObject& box = BodyBox(w, "Box", {0, 0, 0}, {1, 1, 4});
    auto* rb = box.GetComponent<RigidBody>();
    // The box is 4 m long, so this puts the centre of mass 1 m ahead of the object's origin and
    // still inside the box.
    rb->SetCenterOfMass({0, 0, 1});
    Ticks(w, 1);
    EXPECT_EQ(rb->GetWorldCenterOfMass(), Vec3(0, 0, 1));
    // The force passes through the centre of mass, so it has no lever arm and can only push.
    rb->AddForceAtPosition({0, 10, 0}, {0, 0, 1}, ForceMode::Impulse);
    EXPECT_NEAR(glm::length(rb->GetAngularVelocity()), 0.0f, 1e-5f);
    // The same impulse now acts 1 m behind the centre of mass: (0, 0, -1) x (0, 10, 0) = (10, 0,
    // 0), a turn about X.
    rb->AddForceAtPosition({0, 10, 0}, {0, 0, 0}, ForceMode::Impulse);  // the object origin
    EXPECT_GT(glm::length(rb->GetAngularVelocity()), 0.1f);
    // The object keeps its pose while it turns about the centre of mass.
    rb->SetAngularVelocity({0, 0, 0});
    // The two impulses left 20 / 10 = 2 m/s upwards and a spin; both are cleared so that the next
    // step should leave the object where it is.
    rb->SetVelocity({0, 0, 0});
    Ticks(w, 1);
    // The transform holds the object's origin, not the centre of mass; mixing the two up would
    // show as a z of about 1.
    EXPECT_NEAR(box.GetTransform().GetPosition().z, 0.0f, 1e-3f);
}

TEST(RigidBody, ATransformSetByCodeTeleportsAndKeepsTheVelocity) {
    World w;
    GetPhysics(w).SetGravity({0, 0, 0});
    GameObject& box = BodyBox(w, "Box", {0, 0, 0}, {1, 1, 1});
    auto* rb = box.GetComponent<RigidBody>();
    rb->SetVelocity({0, 0, 5});
    // Five steps of 0.02 s at 5 m/s take the box to z = 0.5, which the position set next replaces
    // by 0.
    Ticks(w, 5);
    box.GetTransform().SetPosition({100, 0, 0});
    Ticks(w, 1);
    EXPECT_NEAR(box.GetTransform().GetPosition().x, 100.0f, 1e-4f);
    // One step at 5 m/s counted from the new place: 5 * 0.02 = 0.1. A step that ignored the new
    // position would give 0.6.
    EXPECT_NEAR(box.GetTransform().GetPosition().z, 0.1f, 1e-4f);
    EXPECT_NEAR(rb->GetVelocity().z, 5.0f, 1e-4f);
    // Unlike setting the transform, this also clears the velocity, so the step that follows must
    // leave the box in place.
    rb->PlaceAtRest({5, 0, 5}, Euler(0, 45, 0));
    Ticks(w, 1);
    EXPECT_EQ(rb->GetVelocity(), Vec3(0));
    EXPECT_NEAR(Distance(box.GetTransform().GetPosition(), {5, 0, 5}), 0.0f, 1e-5f);
}

TEST(RigidBody, KinematicBodyGoesWhereToldAndPushesDynamicOnes) {
    World w;
    Ground(w);
    GameObject& pusher = w.CreateObject("Pusher");
    pusher.GetTransform().SetPosition({-3, 1, 0});
    auto& krb = pusher.AddComponent<RigidBody>();
    // A kinematic body is moved by MovePosition alone; gravity and the crate do not shift it,
    // which the exact height check at the end relies on.
    krb.SetKinematic(true);
    pusher.AddComponent<BoxCollider>(Vec3(1, 2, 2));
    GameObject& crate = BodyBox(w, "Crate", {0, 0.5f, 0}, {1, 1, 1}, 5.0f);
    // Lets the crate settle on the ground before the pusher sets off.
    Ticks(w, 20);
    for (int i = 1; i <= 100; ++i) {
        // The target is an absolute position, 0.05 m further each step and x = 2 after 100. The
        // pusher's front starts at -2.5 and the crate's near face is at -0.5, so they meet after
        // about 40 steps.
        krb.MovePosition({-3 + 0.05f * float(i), 1, 0});
        Ticks(w, 1);
    }
    EXPECT_NEAR(pusher.GetTransform().GetPosition().x, 2.0f, 1e-4f);
    EXPECT_EQ(pusher.GetTransform().GetPosition().y, 1.0f);  // no gravity on it
    // The pusher's front ends at 2.5, so a crate that was pushed all the way has its centre near
    // 3; the bound leaves room for overlap.
    EXPECT_GT(crate.GetTransform().GetPosition().x, 2.4f);   // pushed ahead of it
}

TEST(RigidBody, ValuesSetBeforeItIsLiveAreKept) {
    World w;
    GetPhysics(w).SetGravity({0, 0, 0});
    // The box is hidden before the build ends, so its body has not been live when the velocity is
    // set.
    w.BeginBuild();
    GameObject& box = BodyBox(w, "Box", {0, 0, 0}, {1, 1, 1});
    box.SetActive(false);
    w.EndBuild();
    auto* rb = box.GetComponent<RigidBody>();
    rb->SetVelocity({0, 0, 3});
    Ticks(w, 10);
    EXPECT_EQ(box.GetTransform().GetPosition(), Vec3(0));  // hidden: not simulated
    box.SetActive(true);
    Ticks(w, 10);
    // Ten steps of 0.02 s at 3 m/s give 0.6 m. Only steps after the box is shown count; the ten
    // hidden ones add nothing.
    EXPECT_NEAR(box.GetTransform().GetPosition().z, 0.6f, 1e-4f);
}

TEST(RigidBody, ColliderTurnedIntoATriggerLetsThingsThroughAndBack) {
    World w;
    // Half the floor's height above its centre is y = 0, so the box starts just touching it.
    GameObject& floor = StaticBox(w, "Floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject& box = BodyBox(w, "Box", {0, 0.5f, 0}, {1, 1, 1});
    Ticks(w, 50);
    EXPECT_NEAR(box.GetTransform().GetPosition().y, 0.5f, 0.02f);
    auto* col = floor.GetComponent<BoxCollider>();
    col->SetTrigger(true);
    // The box may have fallen asleep on the floor, and a sleeping body is not simulated: without
    // this it could stay hanging over the trigger.
    box.GetComponent<RigidBody>()->WakeUp();
    Ticks(w, 30);
    // The floor's underside is at y = -1, so the centre of the box is past the whole floor.
    EXPECT_LT(box.GetTransform().GetPosition().y, -1.0f);
    // Solid again: a body above it lands on it.
    col->SetTrigger(false);
    // Also stops the fall; otherwise the box would arrive with the speed it gained below the
    // floor.
    box.GetComponent<RigidBody>()->PlaceAtRest({0, 2, 0}, Identity());
    Ticks(w, 100);
    EXPECT_NEAR(box.GetTransform().GetPosition().y, 0.5f, 0.02f);
}

TEST(RigidBody, MeshGroundHoldsBodiesAndMeshesOnBodiesAreRefused) {
    World w;
    GameObject& ground = w.CreateObject("Mesh");
    // Four corners at y = 0 and two triangles that share the diagonal from 0 to 2. Both are wound
    // so that (b - a) x (c - a) points up, for example (100, 0, 100) x (100, 0, 0) = (0, 10000,
    // 0).
    ground.AddComponent<MeshCollider>(
        std::vector<Vec3>{{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}},
        std::vector<uint32_t>{0, 2, 1, 0, 3, 2});
    GameObject& box = BodyBox(w, "Box", {0, 2, 0}, {1, 1, 1});
    GameObject& odd = BodyBox(w, "Odd", {5, 2, 0}, {1, 1, 1});
    // The mesh comes in addition to the box that BodyBox gave the body, and only the mesh may be
    // dropped.
    odd.AddComponent<MeshCollider>(std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}},
                                   std::vector<uint32_t>{0, 1, 2});
    Ticks(w, 150);
    EXPECT_NEAR(box.GetTransform().GetPosition().y, 0.5f, 0.03f);
    EXPECT_NEAR(odd.GetTransform().GetPosition().y, 0.5f, 0.03f);  // its box still works
    // Reported once, not once in each of the 150 steps.
    EXPECT_EQ(w.GetLog().Count("MeshCollider on moving body Odd ignored"), 1u);
}

TEST(RigidBody, ChildCollidersMakeOneCompoundAndFollowTheBody) {
    World w;
    Ground(w);
    GameObject& root = w.CreateObject("Cart");
    root.GetTransform().SetPosition({0, 2, 0});
    root.AddComponent<RigidBody>(20.0f);
    // Parts at x = -1 and 1 put the cart's origin midway between them and level with their
    // centres, so it rests at half a box height.
    for (float x : {-1.0f, 1.0f}) {
        GameObject& part = w.CreateObject("Part", &root);
        part.GetTransform().SetLocalPosition({x, 0, 0});
        part.AddComponent<BoxCollider>(Vec3(1, 1, 1));
    }
    Ticks(w, 150);
    // The ground has no rigid body and does not count, and the two parts share the one on the
    // cart.
    EXPECT_EQ(GetPhysics(w).BodyCount(), 1);
    EXPECT_NEAR(root.GetTransform().GetPosition().y, 0.5f, 0.02f);
    EXPECT_NEAR(root.GetTransform().Up().y, 1.0f, 1e-3f);  // rests flat on both parts
    // A hidden child leaves the compound: rays find the remaining part only.
    Physics& physics = GetPhysics(w);
    // The first child is the part at x = -1. No step follows, so the raycasts themselves must see
    // the smaller compound.
    root.Children()[0]->SetActive(false);
    auto left = physics.Raycast({-1, 5, 0}, {0, -1, 0}, 10);
    auto right = physics.Raycast({1, 5, 0}, {0, -1, 0}, 10);
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->GetGameObject()->GetName(), "Ground");
    EXPECT_EQ(right->rigidBody, root.GetComponent<RigidBody>());
    EXPECT_EQ(physics.ColliderObjectCount(), 1);  // the ground; parts live inside the body
}

}  // namespace
}  // namespace sl::test

namespace sl::test {
namespace {

struct DragCase {
    const char* name;
    float drag;
};

class DragRule : public ::testing::TestWithParam<DragCase> {};

// Every step divides the velocity by 1 + drag * dt, linear and angular alike, for drags beyond
// the 0..1 a share-per-second rule could take: after n steps v0 / (1 + drag * dt)^n.
TEST_P(DragRule, DividesTheVelocityEveryStep) {
    World w;
    GetPhysics(w).SetGravity({0, 0, 0});
    GameObject& box = BodyBox(w, "Box", {0, 0, 0}, {1, 1, 1}, 4.0f);
    auto* rb = box.GetComponent<RigidBody>();
    const float drag = GetParam().drag;
    rb->SetDrag(drag);
    rb->SetAngularDrag(drag);
    EXPECT_EQ(rb->GetDrag(), drag);
    Ticks(w, 1);
    // Set after the first step, so exactly the 50 steps below damp the velocity and the box still
    // starts at x = 0.
    rb->SetVelocity({6, 0, 0});
    rb->SetAngularVelocity({0, 2, 0});
    const int steps = 50;
    Ticks(w, steps);
    const double dt = w.GetTime().fixedDeltaTime;
    // With drag 5 a step divides by 1.1, so 50 steps leave 1 / 117.4 of the speed, about 0.051 of
    // the 6 m/s. Worked out in double, to keep the reference more exact than the floats it checks.
    const double k = std::pow(1.0 + drag * dt, -steps);
    // The tolerance is a share of the expected value plus a small fixed part, which keeps the
    // strongly damped cases from asking for more than a float can hold.
    EXPECT_NEAR(rb->GetVelocity().x, 6.0 * k, 6.0 * k * 1e-4 + 1e-6);
    EXPECT_NEAR(rb->GetAngularVelocity().y, 2.0 * k, 2.0 * k * 1e-4 + 1e-6);
    // The distance covered is the sum of the damped velocities (damping comes before the move).
    double x = 0;
    // The sum starts at i = 1 because the first move already uses a damped velocity. Without drag
    // it is 6 * 50 * 0.02 = 6 m.
    for (int i = 1; i <= steps; ++i) x += 6.0 * std::pow(1.0 + drag * dt, -i) * dt;
    EXPECT_NEAR(box.GetTransform().GetPosition().x, x, x * 1e-4 + 1e-6);
}

// None keeps the factor at exactly 1, so that case catches damping that is added on top of the
// drag set here.
INSTANTIATE_TEST_SUITE_P(RigidBody, DragRule,
                         ::testing::Values(DragCase{"None", 0.0f}, DragCase{"Half", 0.5f},
                                           DragCase{"One", 1.0f}, DragCase{"Five", 5.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RigidBody, DragBelowZeroReadsAsZeroAndNaNKeepsTheOldValue) {
    World w;
    GameObject& box = BodyBox(w, "Box", {0, 0, 0}, {1, 1, 1});
    auto* rb = box.GetComponent<RigidBody>();
    rb->SetDrag(-3);
    EXPECT_EQ(rb->GetDrag(), 0.0f);
    // A value other than zero, so that keeping the old value cannot be confused with a NaN turned
    // into 0.
    rb->SetAngularDrag(7);
    rb->SetAngularDrag(std::nanf(""));
    EXPECT_EQ(rb->GetAngularDrag(), 7.0f);
}

}  // namespace
}  // namespace sl::test
