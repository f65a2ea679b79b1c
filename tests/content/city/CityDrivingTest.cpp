// Driving the city's courses: a player at a keyboard gets round one, and a rival's pace decides
// its finishing time on a fast car.
#include <gtest/gtest.h>

#include <functional>

#include "FrameStep.h"
#include "content/city/CityBuilder.h"
#include "platform/vehicles/AIDriver.h"
#include "platform/vehicles/CarCatalog.h"
#include "platform/vehicles/KeyboardDriver.h"
#include "platform/vehicles/TrackWaypoints.h"
#include "platform/vehicles/VehicleController.h"

namespace sl::test {
namespace {

// Counts cars through a course's gates, in order.
struct CourseGate : Component {
    int index = 0;
    int* next = nullptr;
    void OnTriggerEnter(GameObject&) override {
        if (*next == index) ++*next;
    }
};

class CityDriving : public ::testing::Test {
protected:
    void SetUp() override { city_ = content::BuildCity(world_); }

    // Shows a course with its gates from `first` on watched; returns the counter.
    int* Watch(const RaceData& race, size_t first) {
        race.WaypointContainer->SetActive(true);
        for (size_t i = first; i < race.CheckpointTriggers.size(); ++i) {
            GameObject& g = *race.CheckpointTriggers[i];
            g.SetActive(true);
            auto& gate = g.AddComponent<CourseGate>();
            gate.index = int(i - first);
            gate.next = &passed_;
        }
        passed_ = 0;
        return &passed_;
    }
    // Steps until `done` or the time runs out; the seconds it took.
    float Run(float seconds, const std::function<bool()>& done) {
        int steps = 0;
        while (!done() && float(steps) * 0.02f < seconds) {
            world_.Step(0.02f);
            ++steps;
        }
        return float(steps) * 0.02f;
    }

    World world_{21};
    content::CityLayout city_;
    int passed_ = 0;
};

TEST_F(CityDriving, AKeyboardDriverGetsRoundACourseThroughEveryCheckpoint) {
    const RaceData& race = city_.raceData[2];
    const int total = int(race.CheckpointTriggers.size());
    int* passed = Watch(race, 0);
    const Transform& spawn = race.PlayerSpawn->GetTransform();
    GameObject* car = world_.Instantiate(CarTemplate(*CarCatalog::Default().Find("Vanta")),
                                         spawn.GetPosition(), spawn.GetRotation());
    auto& vc = *car->GetComponent<VehicleController>();
    vc.SetCanControl(true);
    vc.SetAIDriven(true);
    auto& keys = car->AddComponent<KeyboardDriver>();
    keys.SetPoints(race.WaypointContainer->GetComponent<TrackWaypoints>()->Points());
    float worstTilt = 1.0f;
    Run(200.0f, [&] {
        worstTilt = std::min(worstTilt, car->GetTransform().Up().y);
        // Digital input only.
        const VehicleInputs& in = keys.LastInputs();
        EXPECT_TRUE(in.steer == -1.0f || in.steer == 0.0f || in.steer == 1.0f);
        return *passed >= total;
    });
    EXPECT_EQ(*passed, total);
    EXPECT_GT(worstTilt, 0.8f);
}

// The last campaign race's rival car: a fast one, on its course.
TEST_F(CityDriving, ARivalsPaceDecidesItsFinishingTimeOnAFastCar) {
    const RaceData& race = city_.raceData[1];
    ASSERT_GT(city_.AICars.size(), 10u);
    auto finishAt = [&](float pace) {
        int* passed = Watch(race, race.CheckpointTriggers.size() - 1);
        const Transform& spawn = race.AISpawn->GetTransform();
        GameObject* ai = world_.Instantiate(city_.AICars[10], spawn.GetPosition(), spawn.GetRotation());
        auto& driver = *ai->GetComponent<AIDriver>();
        driver.SetPath(race.WaypointContainer.Get());
        driver.pace = pace;
        auto& vc = *ai->GetComponent<VehicleController>();
        vc.StartEngine();
        vc.SetCanControl(true);
        const float t = Run(200.0f, [&] { return *passed > 0; });
        EXPECT_EQ(*passed, 1) << "pace " << pace;
        EXPECT_EQ(driver.ResetCount(), 0) << "pace " << pace;
        world_.Destroy(ai);
        for (const ObjectRef& g : race.CheckpointTriggers) {
            if (auto* gate = g->GetComponent<CourseGate>()) gate->SetEnabled(false);
            g->SetActive(false);
        }
        world_.Step(0.02f);
        return t;
    };
    const float slow = finishAt(0.6f), fast = finishAt(1.0f);
    // Every corner and straight at 60 % of the plan: well over a quarter longer.
    EXPECT_GT(slow, fast * 1.2f);
    EXPECT_LT(fast, 150.0f);
}

}  // namespace
}  // namespace sl::test
