// The chase view and the city's walls: pulled in before a wall between the car and the wanted
// place, out again gently once clear; what is not in its mask (other cars) changes nothing.
#include <gtest/gtest.h>

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/vehicles/Camera.h"
#include "platform/vehicles/CarCamera.h"

namespace sl::test {
namespace {

constexpr int kWallLayer = 8;
constexpr float kWallFrame = 1.0f / 64.0f;

struct WallRig {
    World world;
    GameObject& car = world.CreateObject("Car");
    GameObject& wall = world.CreateObject("Wall");
    GameObject& camObj = world.CreateObject("MainCamera");
    CarCamera& cc;
    WallRig(int wallLayer) : cc((camObj.AddComponent<Camera>(), camObj.AddComponent<CarCamera>())) {
        car.GetTransform().SetPosition({0, 0.5f, 0});  // facing +Z: the view stands at -Z
        wall.SetLayer(wallLayer);
        // A wall across the street 3 m behind the car, well inside the 6.5 m chase distance.
        wall.GetTransform().SetPosition({0, 2, -4});
        wall.AddComponent<BoxCollider>(Vec3(20, 8, 2));
        cc.SetTarget(&car);
        cc.collisionMask = LayerBit(kWallLayer);
        cc.orbitInChaseMode = false;
    }
    float Reach() const {
        return Distance(camObj.GetTransform().GetPosition(),
                        car.GetTransform().GetPosition() + Vec3(0, cc.lookAtHeight, 0));
    }
    void Run(float s) { world.RunFor(s, kWallFrame); }
};

TEST(CarCameraWalls, PulledInBeforeTheWallAndOutAgainWhenClear) {
    WallRig r(kWallLayer);
    const float full = std::hypot(r.cc.chaseDistance, r.cc.chaseHeight - r.cc.lookAtHeight);
    r.Run(0.5f);
    // In front of the wall's face (z = -3) by at least the sweep's radius, on the car's side.
    const Vec3 cam = r.camObj.GetTransform().GetPosition();
    EXPECT_GT(cam.z, -3.0f + r.cc.collisionRadius - 0.05f);
    EXPECT_LT(r.Reach(), full - 1.0f);
    EXPECT_NEAR(r.Reach(), r.cc.ChaseReach(), 1e-3f);
    // Still looking at the car.
    const Vec3 fwd = r.camObj.GetTransform().Forward();
    EXPECT_GT(glm::dot(fwd, glm::normalize(r.car.GetTransform().GetPosition() + Vec3(0, 1, 0) - cam)),
              0.99f);

    r.wall.SetActive(false);
    const float before = r.Reach();
    r.world.Step(kWallFrame);
    EXPECT_GT(r.Reach(), before);
    EXPECT_LT(r.Reach(), full - 0.5f);  // out gently, not in one jump
    r.Run(4.0f);
    EXPECT_NEAR(r.Reach(), full, 0.05f);

    // Back in at once when the wall returns.
    r.wall.SetActive(true);
    r.world.Step(kWallFrame);
    EXPECT_GT(r.camObj.GetTransform().GetPosition().z, -3.0f);
}

TEST(CarCameraWalls, WhatIsNotInTheMaskChangesNothing) {
    WallRig r(0);  // a car-layer obstacle, or a camera without a mask
    const float full = std::hypot(r.cc.chaseDistance, r.cc.chaseHeight - r.cc.lookAtHeight);
    r.Run(0.5f);
    EXPECT_NEAR(r.Reach(), full, 0.01f);
    r.cc.collisionMask = 0;
    r.wall.SetLayer(kWallLayer);
    r.Run(0.5f);
    EXPECT_NEAR(r.Reach(), full, 0.01f);
}

}  // namespace
}  // namespace sl::test
