// The autopilot keeps the HUD's marker model it found: a destroyed or hidden one is let go, and
// the next one shown is found again.
#include <gtest/gtest.h>

#include "FrameStep.h"
#include "platform/physics/Collider.h"
#include "platform/vehicles/AIDriver.h"
#include "platform/vehicles/Autopilot.h"
#include "platform/vehicles/CarCatalog.h"
#include "platform/vehicles/IndicatorRenderer.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSceneManager.h"

namespace sl::test {
namespace autopilot_hud_test {

TEST(AutopilotHud, AHudDestroyedOrHiddenIsLetGoAndTheNextOneFound) {
    World world;
    GameObject& ground = world.CreateObject("Ground");
    ground.GetTransform().SetPosition({0, -1, 0});
    ground.AddComponent<BoxCollider>(Vec3(800, 2, 800));
    world.CreateObject("Mark").GetTransform().SetPosition({0, 0, 150});
    world.Find("Mark")->AddComponent<IndicatorTarget>();
    CarDefinition def;
    def.key = "Rook";
    auto& car = *world.Instantiate(CarTemplate(def, "Rook"), {0, 0.5f, 0}, Identity())
                     ->GetComponent<VehicleController>();
    car.ResetCar();
    car.SetCanControl(true);
    VehicleSceneManager::RegisterPlayerVehicle(world, car);

    GameObject* hud = &world.CreateObject("Hud");
    hud->AddComponent<IndicatorRenderer>();
    Autopilot* ap = Autopilot::Engage(world);
    ASSERT_NE(ap, nullptr);
    EXPECT_EQ(ap->Describe(), "marker Mark");

    world.Destroy(hud);
    world.Step(kFrame);
    world.Step(kFrame);  // the old model's memory is gone by now
    EXPECT_EQ(ap->Describe(), "nothing");
    EXPECT_FALSE(ap->GetDriver()->HasPath());

    hud = &world.CreateObject("Hud2");
    hud->AddComponent<IndicatorRenderer>();
    world.Step(kFrame);
    EXPECT_EQ(ap->Describe(), "marker Mark");

    hud->SetActive(false);
    world.Step(kFrame);
    EXPECT_EQ(ap->Describe(), "nothing");
    hud->SetActive(true);
    world.Step(kFrame);
    EXPECT_EQ(ap->Describe(), "marker Mark");
    EXPECT_TRUE(ap->GetDriver()->HasPath());
}

}  // namespace autopilot_hud_test
}  // namespace sl::test
