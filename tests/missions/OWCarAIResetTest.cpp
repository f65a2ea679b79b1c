// The stuck-car watchdog: what counts as stuck (whole-number cells, truncated toward zero),
// who is reset and who is given up on, and the watch's life with the car's.
#include <gtest/gtest.h>

#include <memory>

#include "FrameStep.h"
#include "missions/OWCarAIReset.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/Collider.h"
#include "platform/vehicles/AIDriver.h"
#include "platform/vehicles/CarCatalog.h"
#include "platform/vehicles/VehicleController.h"

namespace sl::testing {
namespace {

void RunTo(World& w, double t) {
    while (w.GetTime().time + 1e-9 < t) w.Step(kFrame);
}

// A plain object stands in for the car where only its position matters: it has no controller,
// so a stuck one is never trying to drive.
TEST(OWCarAIReset, StuckMeansTheSameWholeNumberCellThreeSecondsLater) {
    struct Case {
        const char* name;
        Vec3 at10, at13;  // where it stands at the first look and at the second
        bool stuck;
    };
    const Case cases[] = {
        {"pushed back to the very same place", {5.2f, 0.4f, 7.9f}, {5.2f, 0.4f, 7.9f}, true},
        {"moved within its cell", {5.2f, 0.4f, 7.1f}, {5.8f, 0.9f, 7.95f}, true},
        {"moved under a unit across a boundary", {5.9f, 0.4f, 7.5f}, {6.1f, 0.4f, 7.5f}, false},
        {"either side of zero truncates to the same cell", {-0.6f, 0.2f, 3.5f}, {0.7f, 0.2f, 3.5f}, true},
        {"moved far", {5, 0, 5}, {60, 0, 5}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        GameObject& car = w.CreateObject("Car");
        auto& watch = car.AddComponent<OWCarAIReset>();
        car.GetTransform().SetPosition(c.at10);
        RunTo(w, 10.0);
        car.GetTransform().SetPosition(c.at13);
        RunTo(w, 12.9);
        EXPECT_FALSE(watch.GaveUp());
        RunTo(w, 13.0);
        EXPECT_EQ(watch.GaveUp(), c.stuck);
        EXPECT_EQ(watch.ResetCount(), 0);
    }
}

// Real cars standing still on the ground: reset when trying to drive, else left alone for good.
TEST(OWCarAIReset, AStuckCarIsResetOnlyWhileItTriesToDrive) {
    struct Case {
        const char* name;
        bool control;
        bool cop;
        bool chasing;
        bool reset;
    };
    const Case cases[] = {
        {"racer under control", true, false, false, true},
        {"racer held at the start", false, false, false, false},
        {"police car chasing", false, true, true, true},
        {"police car without a target or control", false, true, false, false},
        {"police car under control", true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        GameObject& ground = w.CreateObject("Ground");
        ground.GetTransform().SetPosition({0, -1, 0});
        ground.AddComponent<BoxCollider>(Vec3(200, 2, 200));
        GameObject& target = w.CreateObject("Player");
        const CarDefinition* def = CarCatalog::Default().Find("Rook");
        ASSERT_NE(def, nullptr);
        GameObject& car = *w.Instantiate(CarTemplate(*def, "Car"), {0, 0.6f, 0}, Identity());
        auto* vc = car.GetComponent<VehicleController>();
        vc->SetAIDriven(true);  // nothing drives it: it stands
        vc->SetCanControl(c.control);
        auto& driver = car.AddComponent<AIDriver>();
        driver.detectionInterval = 1e6f;  // the chase target stays as set
        if (c.chasing) driver.chaseTarget = &target;
        auto& watch = car.AddComponent<OWCarAIReset>();
        watch.isCop = c.cop;

        RunTo(w, 13.0);
        EXPECT_EQ(watch.ResetCount(), c.reset ? 1 : 0);
        EXPECT_EQ(watch.GaveUp(), !c.reset);
        // A reset car is watched on; one given up on is never reset again.
        RunTo(w, 19.0);
        EXPECT_EQ(watch.ResetCount(), c.reset ? 3 : 0);
    }
}

TEST(OWCarAIReset, EachShowingStartsANewWatchAndHidingEndsIt) {
    World w;
    GameObject& car = w.CreateObject("Car");
    auto& watch = car.AddComponent<OWCarAIReset>();
    RunTo(w, 13.0);
    ASSERT_TRUE(watch.GaveUp());
    car.SetActive(false);
    RunTo(w, 20.0);
    car.SetActive(true);
    EXPECT_FALSE(watch.GaveUp());
    // Ten seconds from the showing, then three more.
    RunTo(w, 32.9);
    EXPECT_FALSE(watch.GaveUp());
    RunTo(w, 33.0);
    EXPECT_TRUE(watch.GaveUp());
    // Hidden before its first look: no look at all.
    car.SetActive(false);
    car.SetActive(true);
    RunTo(w, 40.0);
    car.SetActive(false);
    RunTo(w, 60.0);
    EXPECT_FALSE(watch.GaveUp());
}

}  // namespace
}  // namespace sl::testing
