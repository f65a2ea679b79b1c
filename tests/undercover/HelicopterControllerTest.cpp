// The helicopter's flight model on the real physics: where it hovers for an engine force, the
// climb under power, the floor, the turn the torque gives, thrust and tilt.
#include <cmath>

#include <gtest/gtest.h>

#include "content/HeliObjects.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "undercover/HelicopterController.h"

namespace sl::test {
namespace helicopter_controller_test {

// The shipped helicopter over a plain ground, stepped in whole physics ticks.
struct Sky {
    World w{1};
    content::HeliSettings s = content::LoadHeliSettings(w);
    content::HeliObjects heli;
    HelicopterController* c = nullptr;
    RigidBody* body = nullptr;

    Sky() {
        GameObject& ground = w.CreateObject("Ground");
        ground.SetTag("Road");
        ground.GetTransform().SetPosition({0, -1, 0});
        ground.AddComponent<BoxCollider>(Vec3(4000, 2, 4000));
        heli = content::AddPlayerHelicopter(w, nullptr, {0, 0, 0}, 0.0f, s);
        c = heli.controller.Get();
        body = c->Body();
        Ticks(1);
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) w.Step(w.GetTime().fixedDeltaTime);
    }
    void Seconds(float s) { Ticks(static_cast<int>(std::lround(s / w.GetTime().fixedDeltaTime))); }
    float Y() const { return body->GetTransform().GetPosition().y; }
    Input& In() { return GetInput(w); }
};

float Heading(const RigidBody& b) {
    const Vec3 f = b.GetTransform().Forward();
    return std::atan2(f.x, f.z) * kRad2Deg;
}

TEST(HelicopterController, StartsAtTheFloorPlusFiveAndHoversWhereLiftMatchesGravity) {
    Sky sky;
    EXPECT_NEAR(sky.Y(), sky.s.MinHeightLimit + 5.0f, 0.1f);
    EXPECT_EQ(sky.c->EngineForce(), 15.0f);
    EXPECT_FALSE(sky.c->IsOnGround);
    // HeightLimit x (1 - g / 15), from the lift rule; the drag settles the bobbing around it.
    EXPECT_NEAR(sky.c->HoverHeight(15.0f), 34.6f, 0.05f);
    sky.Seconds(30);
    EXPECT_NEAR(sky.Y(), 34.6f, 0.3f);
    EXPECT_LT(glm::length(sky.body->GetVelocity()), 0.2f);
}

TEST(HelicopterController, HeldPowerClimbsToTheLimitForceAndSettlesWhereItsLiftHolds) {
    Sky sky;
    sky.In().SetAxis("Power", 1.0f);
    sky.Ticks(169);
    EXPECT_EQ(sky.c->EngineForce(), 15.0f + 0.5f * 169);
    sky.Ticks(131);
    // 0.5 a step from 15: at the limit of 100 after 170 steps, and held there.
    EXPECT_EQ(sky.c->EngineForce(), sky.c->HeightLimit);
    sky.In().SetAxis("Power", 0.0f);
    // Past the limit the lift is gone, so an overshoot falls back; the drag settles it.
    sky.Seconds(30);
    EXPECT_NEAR(sky.Y(), 90.2f, 0.3f);
    EXPECT_NEAR(sky.c->HoverHeight(100.0f), 90.2f, 0.05f);
}

TEST(HelicopterController, BelowTheFloorPowerDownIsRefusedAndThePushLiftsItBack) {
    Sky sky;
    sky.c->SetEngineForce(0.0f);
    sky.body->PlaceAtRest({0, 4, 0}, Identity());
    sky.In().SetAxis("Power", -1.0f);
    sky.Ticks(1);
    EXPECT_EQ(sky.c->EngineForce(), 0.0f);
    sky.c->SetEngineForce(5.0f);
    sky.Ticks(10);
    EXPECT_EQ(sky.c->EngineForce(), 5.0f);  // still under the floor: every press refused
    EXPECT_GT(sky.Y(), 4.0f);               // 20 m/s2 up beats gravity
    EXPECT_GT(sky.body->GetVelocity().y, 0.0f);
}

// Full right stick while hovering: the torque eases to TurnForce x mass about the body's up,
// which the 30 degree roll tilts, so the world's up gets cos 30 of it through the body's moment
// Iyy; the angular drag d then holds the rate at a (1 + d dt) / d. The heading must turn at
// exactly the spin the body has: the tilt written every step takes none of it.
TEST(HelicopterController, TurnsAtTheRateTheTorqueGivesAndTheTiltWritesDoNotEatTheYaw) {
    Sky sky;
    sky.In().SetAxis("Horizontal", 1.0f);
    sky.Seconds(14);
    const float dt = sky.w.GetTime().fixedDeltaTime;
    const float iyy = sky.body->GetInertiaTensor().y;
    ASSERT_GT(iyy, 0.0f);
    const float roll = sky.s.TurnTiltForce * kDeg2Rad;
    const float accel = sky.s.TurnForce * sky.body->GetMass() * std::cos(roll) / iyy;
    const float d = sky.s.angularDrag;
    const float expected = accel * (1 + d * dt) / d;
    EXPECT_NEAR(sky.body->GetAngularVelocity().y, expected, expected * 0.03f);
    EXPECT_NEAR(sky.c->hTilt.x, sky.s.TurnTiltForce, 0.5f);

    float turned = 0, last = Heading(*sky.body);
    const int steps = 100;
    for (int i = 0; i < steps; ++i) {
        sky.Ticks(1);
        float h = Heading(*sky.body), step = h - last;
        if (step > 180) step -= 360;
        if (step < -180) step += 360;
        turned += step;
        last = h;
    }
    EXPECT_NEAR(turned, expected * kRad2Deg * steps * dt, expected * kRad2Deg * steps * dt * 0.02f);
    EXPECT_GT(turned, 0.0f);  // positive yaw turns right
}

TEST(HelicopterController, ForwardTiltsTheNoseDownAndPushesBackwardOnlyTiltsIt) {
    Sky sky;
    sky.Seconds(3);
    sky.In().SetAxis("Vertical", 1.0f);
    sky.Seconds(6);
    EXPECT_NEAR(sky.c->hTilt.y, sky.s.ForwardTiltForce, 0.5f);
    EXPECT_NEAR(EulerAngles(sky.body->GetTransform().GetRotation()).x, sky.s.ForwardTiltForce, 0.5f);
    const float ahead = sky.body->GetLocalVelocity().z;
    EXPECT_GT(ahead, 10.0f);
    // Back: no thrust, the nose comes up behind the vertical and the lift brakes.
    sky.In().SetAxis("Vertical", -1.0f);
    sky.Seconds(4);
    EXPECT_NEAR(sky.c->hTilt.y, -sky.s.ForwardTiltForce, 1.0f);
    EXPECT_LT(sky.body->GetLocalVelocity().z, ahead * 0.5f);
}

// A crate in the hook's trigger is the load in reach; Up hangs it 1 m under the hook and it
// flies along; Dn lets it fall free and shows the hook's mark again.
TEST(HelicopterController, TheHookPicksUpACrateInReachCarriesItAndDropsIt) {
    Sky sky;
    GameObject& heli = *sky.heli.PlayerHeli;
    GameObject& hook = sky.w.CreateObject("TriggerCargo", &heli);
    hook.GetTransform().SetLocalPosition({0, -2.5f, 0});
    hook.AddComponent<BoxCollider>(Vec3(4, 3, 4)).SetTrigger(true);
    GameObject& mark = sky.w.CreateObject("SetCargo", &heli);
    sky.c->TriggerCargo = &hook;
    sky.c->SetCargo = &mark;
    GameObject& crate = sky.w.CreateObject("Crate");
    crate.SetTag("Cargo");
    crate.AddComponent<BoxCollider>(Vec3(2.4f, 2.4f, 2.4f));
    crate.GetTransform().SetPosition(hook.GetTransform().GetPosition());
    sky.Ticks(2);
    ASSERT_EQ(sky.c->Cargo.Get(), &crate);
    sky.c->Up();
    EXPECT_TRUE(sky.c->cargo);
    EXPECT_EQ(crate.GetParent(), &heli);
    EXPECT_NEAR(crate.GetTransform().GetPosition().y, hook.GetTransform().GetPosition().y - 1.0f, 1e-3f);
    sky.Seconds(3);  // the helicopter climbs toward its hover with the crate under it
    EXPECT_NEAR(crate.GetTransform().GetPosition().y, heli.GetTransform().GetPosition().y - 3.5f, 0.05f);
    EXPECT_GT(crate.GetTransform().GetPosition().y, 15.0f);
    sky.c->Dn();
    EXPECT_FALSE(sky.c->cargo);
    EXPECT_EQ(sky.c->Cargo.Get(), nullptr);
    EXPECT_EQ(crate.GetParent(), nullptr);
    EXPECT_TRUE(mark.IsLive());
    const float dropped = crate.GetTransform().GetPosition().y;
    sky.Seconds(3);  // it keeps the climb it had, then falls
    EXPECT_LT(crate.GetTransform().GetPosition().y, dropped - 5.0f);
}

TEST(HelicopterController, AHeightLimitThatCannotBeDividedByTakesItsDefault) {
    World w;
    GameObject& o = w.CreateObject("Heli");
    o.AddComponent<RigidBody>(100.0f);
    o.AddComponent<BoxCollider>();
    auto& c = o.AddComponent<HelicopterController>();
    c.HeightLimit = 0.0f;
    c.MinHeightLimit = 10.0f;
    w.Step(1.0f / 64);
    EXPECT_EQ(c.HeightLimit, 100.0f);
    EXPECT_TRUE(w.GetLog().Contains("HelicopterController: HeightLimit must be above 0"));
}

}  // namespace helicopter_controller_test
}  // namespace sl::test
