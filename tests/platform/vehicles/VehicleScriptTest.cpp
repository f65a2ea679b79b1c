// The runner's vehicle verbs: autopilot on / off / to NAME, their checks, and the player probe.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/Recorder.h"
#include "platform/physics/Collider.h"
#include "platform/script/ScriptRunner.h"
#include "platform/vehicles/AIDriver.h"
#include "platform/vehicles/Autopilot.h"
#include "platform/vehicles/CarCatalog.h"
#include "platform/vehicles/RoadNetwork.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSceneManager.h"
#include "platform/vehicles/VehicleScript.h"

namespace sl::test {
namespace {

// Plays short autopilot scripts through a ScriptRunner in a small world and checks where the car
// ends up, what the runner reports and what the player probe dumps. The scene lays ground and a
// road grid, adds a named goal object and, unless told otherwise, a car registered as the
// player's. Each test then calls Load, which judges the lines, and Run, which carries them out.
// Without the car, `car` stays null and must not be used.
struct AutopilotScene {
    World world;
    ScriptRunner runner{world};
    VehicleController* car = nullptr;
    explicit AutopilotScene(bool withCar = true) {
        GameObject& ground = world.CreateObject("Ground");
        ground.GetTransform().SetPosition({0, -1, 0});
        ground.AddComponent<BoxCollider>(Vec3(1000, 2, 1000));
        // The grid starts at the origin with a spacing of 100, so the goal at (200, 100) lies two
        // spacings along x and one along z.
        world.CreateObject("Roads").AddComponent<RoadNetwork>().graph =
            RoadGraph::Grid({0, 0, 0}, 3, 3, 100.0f);
        world.CreateObject("Garagepoint").GetTransform().SetPosition({200, 0, 100});
        if (withCar) {
            CarDefinition def;
            def.key = "Rook";
            car = world.Instantiate(CarTemplate(def, "Rook"), {0, 0.5f, 0}, Identity())
                      ->GetComponent<VehicleController>();
            car->ResetCar();
            car->SetCanControl(true);
            VehicleSceneManager::RegisterPlayerVehicle(world, *car);
        }
        runner.SetOutput(nullptr, nullptr);
        // The verbs have to be known before a test calls Load, because Load already rejects
        // malformed autopilot lines.
        RegisterVehicleScriptCommands(runner);
    }
};

TEST(VehicleScript, AutopilotToANamedObjectThenOff) {
    AutopilotScene s;
    ASSERT_TRUE(s.runner.Load("autopilot to Garagepoint\nwait 30\nautopilot off\nwait 1\n"));
    EXPECT_EQ(s.runner.Run(), ScriptRunner::kPassed);
    EXPECT_LT(Distance(s.car->GetTransform().GetPosition(), {200, 0, 100}), 5.0f);
    // Switching off takes away both the world's Autopilot and the car's driver, so nothing steers
    // during the last wait.
    EXPECT_EQ(Autopilot::Find(s.world), nullptr);
    EXPECT_EQ(s.car->GetDriver(), nullptr);
    const nlohmann::json player = s.runner.Dump()["player"];
    ASSERT_TRUE(player.is_object());
    EXPECT_NEAR(player["position"][0].get<double>(), s.car->GetTransform().GetPosition().x, 1e-3);
    EXPECT_NEAR(player["speedKmh"].get<double>(), s.car->GetSpeed(), 1e-3);
}

// A point of the ground instead of an object: the same drive, to the point's x and z.
TEST(VehicleScript, AutopilotToAPointOfTheGround) {
    AutopilotScene s;
    ASSERT_TRUE(s.runner.Load("autopilot to 200 100\nwait 30\n"));
    EXPECT_EQ(s.runner.Run(), ScriptRunner::kPassed);
    const Vec3 at = s.car->GetTransform().GetPosition();
    // A script point carries only x and z, so the car's height is left out of the distance.
    EXPECT_LT(Distance(Vec3(at.x, 0, at.z), {200, 0, 100}), 5.0f);
    // This script never says "autopilot off", so the Autopilot is still there to be asked for its
    // goal.
    Autopilot* ap = Autopilot::Find(s.world);
    ASSERT_NE(ap, nullptr);
    EXPECT_EQ(ap->GetGoal(), Autopilot::Goal::Point);
    EXPECT_EQ(ap->Describe(), "the point (200.0, 100.0)");
}

// The pace holds across engagements and reaches a driver already driving.
TEST(VehicleScript, ThePaceReachesTheAutopilotsDriver) {
    AutopilotScene s;
    // The pace is set before a drive exists, so it must be kept until the next line engages one.
    ASSERT_TRUE(s.runner.Load("autopilot pace 0.5\nautopilot to Garagepoint\nwait 3\n"));
    EXPECT_EQ(s.runner.Run(), ScriptRunner::kPassed);
    Autopilot* ap = Autopilot::Find(s.world);
    ASSERT_NE(ap, nullptr);
    ASSERT_NE(ap->GetDriver(), nullptr);
    EXPECT_FLOAT_EQ(ap->GetDriver()->pace, 0.5f);
    // No step runs between this call and the check, so the new pace must reach the driver at once.
    Autopilot::SetPace(s.world, 0.8f);
    EXPECT_FLOAT_EQ(ap->GetDriver()->pace, 0.8f);
}

TEST(VehicleScript, BadLinesAreMalformedBeforeAnythingRuns) {
    // Each script opens with a valid wait: a failed line of 2 shows that the bad line was found,
    // and a frame count of 0 that the wait before it never ran.
    for (const char* script : {"wait 1\nautopilot sideways\n", "wait 1\nautopilot to\n",
                               "wait 1\nautopilot\n", "wait 1\nautopilot onward\n",
                               "wait 1\nautopilot pace 0\n", "wait 1\nautopilot pace 1.5\n",
                               "wait 1\nautopilot pace fast\n", "wait 1\nautopilot mission\n"}) {
        AutopilotScene s;
        EXPECT_FALSE(s.runner.Load(script)) << script;
        EXPECT_EQ(s.runner.ExitCode(), ScriptRunner::kMalformed) << script;
        EXPECT_EQ(s.runner.FailedLine(), 2) << script;
        EXPECT_EQ(s.world.GetTime().frameCount, 0u);
    }
}

TEST(VehicleScript, NothingToDriveOrNowhereToGoFails) {
    struct Case {
        const char* script;
        bool withCar;
        const char* message;
    };
    // Both scripts are well formed and load. The lack of a car or of the named object only shows
    // in Run, hence kFailed rather than kMalformed.
    for (const Case& c : {Case{"autopilot on\n", false, "no player car"},
                          Case{"autopilot to Nowhere\n", true, "Nowhere"}}) {
        AutopilotScene s(c.withCar);
        ASSERT_TRUE(s.runner.Load(c.script));
        EXPECT_EQ(s.runner.Run(), ScriptRunner::kFailed) << c.script;
        EXPECT_EQ(s.runner.FailedLine(), 1);
        // Stops the test here if there are no messages, since back() on an empty list is
        // undefined.
        ASSERT_FALSE(s.runner.Messages().empty());
        EXPECT_NE(s.runner.Messages().back().find(c.message), std::string::npos)
            << s.runner.Messages().back();
    }
    AutopilotScene none(false);
    EXPECT_TRUE(none.runner.Dump()["player"].is_null());
}

}  // namespace
}  // namespace sl::test
