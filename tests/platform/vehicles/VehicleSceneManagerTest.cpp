// The player's car: registering moves the player tags and points the car cameras; transport.
#include <gtest/gtest.h>

#include "platform/Recorder.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicles/CarCamera.h"
#include "platform/vehicles/CarCatalog.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSceneManager.h"

namespace sl::test {
namespace {

VehicleController& PlacedCar(World& world, const std::string& name, const Vec3& at) {
    CarDefinition def;
    def.key = name;
    return *world.Instantiate(CarTemplate(def, name), at, Identity())
                ->GetComponent<VehicleController>();
}

// "Player" on the roots, "PlayerCar" on collider objects, across the whole world.
std::string Tags(World& world) {
    std::string s;
    for (GameObject* o : world.Objects())
        if (!o->IsDestroyed() && (o->GetTag() == "Player" || o->GetTag() == "PlayerCar"))
            s += (s.empty() ? "" : " ") + o->Path() + "=" + o->GetTag();
    return s;
}

TEST(VehicleSceneManager, RegisteringMovesThePlayerTags) {
    World world;
    VehicleController& a = PlacedCar(world, "A", {0, 1, 0});
    VehicleController& b = PlacedCar(world, "B", {10, 1, 0});
    b.GetGameObject().SetTag("EnemyCar");  // a tag of its own, to be given back
    GameObject& camObj = world.CreateObject("CarCamera");
    auto& cam = camObj.AddComponent<CarCamera>();
    GameObject& hiddenCamObj = world.CreateObject("OtherCamera");
    auto& hiddenCam = hiddenCamObj.AddComponent<CarCamera>();
    hiddenCamObj.SetActive(false);

    EXPECT_EQ(Tags(world), "");
    VehicleSceneManager::RegisterPlayerVehicle(world, a);
    EXPECT_EQ(Tags(world), "A=Player A/Body=PlayerCar A/Cabin=PlayerCar");
    EXPECT_EQ(world.FindWithTag("Player"), &a.GetGameObject());
    EXPECT_TRUE(HasTagInColliders(a.GetGameObject(), "PlayerCar"));
    EXPECT_EQ(VehicleSceneManager::GetPlayerVehicle(world), &a);
    EXPECT_EQ(cam.GetTarget(), &a.GetGameObject());
    EXPECT_EQ(hiddenCam.GetTarget(), &a.GetGameObject()) << "hidden cameras too";

    VehicleSceneManager::RegisterPlayerVehicle(world, b);
    EXPECT_EQ(Tags(world), "B=Player B/Body=PlayerCar B/Cabin=PlayerCar");
    EXPECT_EQ(a.GetGameObject().GetTag(), "Untagged");
    EXPECT_EQ(cam.GetTarget(), &b.GetGameObject());

    VehicleSceneManager::DeRegisterPlayerVehicle(world);
    EXPECT_EQ(Tags(world), "");
    EXPECT_EQ(b.GetGameObject().GetTag(), "EnemyCar");
    EXPECT_EQ(VehicleSceneManager::GetPlayerVehicle(world), nullptr);

    // A car authored with the player's tag does not keep it once it is forgotten.
    a.GetGameObject().SetTag("Player");
    VehicleSceneManager::RegisterPlayerVehicle(world, a);
    VehicleSceneManager::RegisterPlayerVehicle(world, b);
    EXPECT_EQ(a.GetGameObject().GetTag(), "Untagged");

    // An AI car lent to the player takes the player's input until it is forgotten.
    a.SetAIDriven(true);
    VehicleSceneManager::RegisterPlayerVehicle(world, a);
    EXPECT_FALSE(a.IsAIDriven());
    VehicleSceneManager::RegisterPlayerVehicle(world, b);
    EXPECT_TRUE(a.IsAIDriven());

    // A destroyed player car reads as none; the next registration is clean.
    world.Destroy(&b.GetGameObject());
    EXPECT_EQ(VehicleSceneManager::GetPlayerVehicle(world), nullptr);
    VehicleSceneManager::RegisterPlayerVehicle(world, a);
    EXPECT_EQ(Tags(world), "A=Player A/Body=PlayerCar A/Cabin=PlayerCar");
}

TEST(VehicleSceneManager, TransportPlacesACarAtRest) {
    World world;
    GameObject& ground = world.CreateObject("Ground");
    ground.GetTransform().SetPosition({0, -1, 0});
    ground.AddComponent<BoxCollider>(Vec3(500, 2, 500));
    VehicleController& car = PlacedCar(world, "Car", {0, 1, 0});
    car.SetCanControl(false);
    car.SetThrottleInput(1.0f);
    world.RunFor(3.0f, kFrame);
    ASSERT_GT(car.GetSpeed(), 30.0f);
    car.SetThrottleInput(0.0f);
    car.SetHandbrakeInput(1.0f);
    const Quat facing = Euler(0, 90, 0);
    VehicleSceneManager::Transport(car, {100, 0.5f, -40}, facing);
    EXPECT_LT(Distance(car.GetTransform().GetPosition(), {100, 0.5f, -40}), 1e-3f);
    EXPECT_LT(car.GetSpeed(), 0.01f);
    world.RunFor(2.0f, kFrame);
    const Vec3 p = car.GetTransform().GetPosition();
    EXPECT_LT(glm::length(Vec2(p.x - 100, p.z + 40)), 0.05f) << "it settles where it was put";
    EXPECT_GT(glm::dot(car.GetTransform().Forward(), kRight), 0.99f);
}

}  // namespace
}  // namespace sl::test
