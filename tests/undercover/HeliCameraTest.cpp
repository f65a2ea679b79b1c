// The heli camera's third-person follow and the helicopter's lights.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicles/Camera.h"
#include "undercover/HeliLights.h"
#include "undercover/Vyr_HeliCamera.h"

namespace sl::test {
namespace heli_camera_test {

// A body that flies at a set velocity in its own axes (no gravity, no drag), and the camera
// after it.
struct Follow {
    World w{1};
    GameObject& heli = w.CreateObject("PlayerHeli");
    RigidBody* body = nullptr;
    Vyr_HeliCamera* cam = nullptr;
    Camera* view = nullptr;
    GameObject* pivot = nullptr;
    Vec3 local{0, 0, 0};

    Follow() {
        GetPhysics(w).SetGravity({0, 0, 0});
        heli.GetTransform().SetPosition({0, 40, 0});
        body = &heli.AddComponent<RigidBody>(1000.0f);
        body->SetAngularDrag(0);
        heli.AddComponent<BoxCollider>(Vec3(2, 2, 4));
        GameObject& root = w.CreateObject("HeliCamera");
        pivot = &w.CreateObject("Pivot", &root);
        view = &w.CreateObject("Camera", pivot).AddComponent<Camera>();
        cam = &root.AddComponent<Vyr_HeliCamera>();
        cam->cam = view;
        cam->pivot = pivot;
        cam->TPSDistance = 16;
        cam->TPSHeight = 4;
        cam->SetplayerHeli(&heli);
    }
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 64); ++i) {
            body->SetLocalVelocity(local);
            w.Step(1.0f / 64);
        }
    }
    float Roll() const {
        float z = EulerAngles(cam->GetTransform().GetRotation()).z;
        return z > 180 ? z - 360 : z;
    }
};

struct RollCase {
    const char* name;
    float sideways;  // m/s to the helicopter's right
    float tilt;      // tiltAngle
    float roll;      // the camera's roll
};

class HeliCameraRoll : public ::testing::TestWithParam<RollCase> {};

// The roll's sign is truncated to a whole number, so nothing under 1 m/s sideways; the full
// 15 degrees at 50 m/s, shown clamped to 10.
TEST_P(HeliCameraRoll, FollowsTheSidewaysDrift) {
    const RollCase& c = GetParam();
    Follow f;
    f.local = {c.sideways, 0, 0};
    f.Seconds(2);
    EXPECT_NEAR(f.cam->tiltAngle, c.tilt, 1e-3f);
    EXPECT_NEAR(f.Roll(), c.roll, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(HeliCamera, HeliCameraRoll,
                         ::testing::Values(RollCase{"Still", 0, 0, 0}, RollCase{"UnderOneRight", 0.99f, 0, 0},
                                           RollCase{"UnderOneLeft", -0.99f, 0, 0},
                                           RollCase{"TwoLeft", -2, 15 * 2 / 50.0f, 15 * 2 / 50.0f},
                                           RollCase{"FastLeft", -60, 15, 10}, RollCase{"FastRight", 60, -15, -10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HeliCamera, TheViewWidensWithSpeedAndStaysBehindAndAbove) {
    Follow f;
    f.Seconds(3);
    EXPECT_NEAR(f.cam->targetFieldOfView, 55.0f, 1e-3f);  // 50 at rest + 5 while index is 0
    EXPECT_NEAR(f.view->fieldOfView, 55.0f, 0.1f);
    f.local = {0, 0, 150 / 3.6f};
    f.Seconds(4);
    EXPECT_NEAR(f.cam->speed, 150.0f, 0.5f);
    EXPECT_NEAR(f.cam->targetFieldOfView, 65.0f, 0.1f);
    const Vec3 h = f.heli.GetTransform().GetPosition(), c = f.cam->GetTransform().GetPosition();
    EXPECT_NEAR(std::hypot(h.x - c.x, h.z - c.z), 16.0f, 0.01f);
    EXPECT_LT(c.z, h.z);  // behind: the helicopter flies along +z
    EXPECT_NEAR(c.y, h.y + 4.0f, 0.1f);
}

// Backwards faster than 10 km/h the wanted yaw turns half round: the camera swings in front of
// the nose, behind the way it moves. Slower, it stays at the tail.
TEST(HeliCamera, FlyingBackwardsFastTurnsTheCameraRound) {
    Follow slow;
    slow.local = {0, 0, -2};  // 7.2 km/h
    slow.Seconds(4);
    EXPECT_LT(slow.cam->GetTransform().GetPosition().z, slow.heli.GetTransform().GetPosition().z);
    Follow fast;
    fast.local = {0, 0, -8};  // 28.8 km/h
    fast.Seconds(6);
    EXPECT_GT(fast.cam->GetTransform().GetPosition().z, fast.heli.GetTransform().GetPosition().z);
    const float yaw = EulerAngles(fast.cam->GetTransform().GetRotation()).y;
    EXPECT_NEAR(std::abs(yaw - 180.0f), 0.0f, 1.0f);
}

TEST(HeliCamera, AnImpactOffsetEasesInAndDiesAway) {
    Follow f;
    f.Seconds(1);
    f.cam->collisionPos = {0.6f, -0.4f, 0};
    f.Seconds(2.0f / 64);
    const Vec3 moved = f.pivot->GetTransform().GetLocalPosition();
    EXPECT_GT(moved.x, 0.0f);
    EXPECT_LT(moved.y, 0.0f);
    f.Seconds(3);
    EXPECT_LT(glm::length(f.pivot->GetTransform().GetLocalPosition()), 1e-3f);
    EXPECT_LT(glm::length(f.cam->collisionPos), 1e-3f);
}

TEST(HeliCamera, TheModeCycleOffersOnlyModesWithACameraAndOnlyModeZeroFollows) {
    Follow f;
    f.Seconds(1.0f / 64);  // the camera's start takes the helicopter in mode 0
    f.cam->ChangeCamera();
    EXPECT_EQ(f.cam->cameraMode, 0);  // no mode camera in the scene
    f.cam->modeCameras[2] = &f.w.CreateObject("FixedCamera");
    f.cam->modeCameras[4] = &f.w.CreateObject("TopCamera");  // switched off by default
    f.cam->ChangeCamera();
    EXPECT_EQ(f.cam->cameraMode, 3);
    const Vec3 before = f.cam->GetTransform().GetPosition();
    f.local = {0, 0, 20};
    f.Seconds(1);
    EXPECT_EQ(f.cam->GetTransform().GetPosition(), before);
    f.cam->ChangeCamera();
    EXPECT_EQ(f.cam->cameraMode, 0);
    EXPECT_EQ(f.cam->cameraSwitchCount, 0);
}

// Red shows while the timer, a tenth a step, is under `time`; blue once past it; at twice it
// the count starts again (every 200 steps a swap at the default 20). Only whole pairs flash: a red light without its blue stays dark.
TEST(HeliLights, TakeTurnsEveryTwoHundredStepsPairByPair) {
    World w;
    GameObject& o = w.CreateObject("Heli");
    auto& lights = o.AddComponent<HeliLights>();
    GameObject* red[2] = {&w.CreateObject("R0"), &w.CreateObject("R1")};
    GameObject& blue = w.CreateObject("B0");
    lights.RedLights = {red[0], red[1]};
    lights.BlueLights = {&blue};
    auto steps = [&](int n) {
        for (int i = 0; i < n; ++i) w.Step(w.GetTime().fixedDeltaTime);
    };
    steps(1);
    EXPECT_TRUE(lights.active);
    EXPECT_TRUE(red[0]->IsLive());
    EXPECT_FALSE(blue.IsLive());
    EXPECT_FALSE(red[1]->IsLive());
    steps(190);  // timer 19.1
    EXPECT_TRUE(red[0]->IsLive());
    steps(20);  // 21.1
    EXPECT_FALSE(red[0]->IsLive());
    EXPECT_TRUE(blue.IsLive());
    steps(180);  // 39.1
    EXPECT_TRUE(blue.IsLive());
    steps(20);  // past 40: from 0 again
    EXPECT_TRUE(red[0]->IsLive());
    EXPECT_FALSE(blue.IsLive());
    EXPECT_FALSE(red[1]->IsLive());
    EXPECT_LT(lights.timer, 2.0f);
}

}  // namespace heli_camera_test
}  // namespace sl::test
