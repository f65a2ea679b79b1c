// The car roster file: what a well-formed file gives, what broken ones report, and the shipped
// data/cars.json.
#include <gtest/gtest.h>

#include "platform/physics/PhysicsFixture.h"
#include "platform/vehicles/CarCatalog.h"
#include "platform/vehicles/VehicleController.h"

namespace sl::test {
namespace {

// Parses a roster held in the test itself, so the expected values don't depend on the shipped
// data. Car A sets many fields and car B only its key, so B shows what the parser fills in by
// itself. The unknown "future" block in A must not make the file fail.
TEST(CarCatalog, ReadsCarsAndPresetsAndKeepsDefaultsForWhatIsLeftOut) {
    const CarCatalog c = CarCatalog::Parse(R"({
        "drivingPresets": [{"name": "Only", "rearGrip": 0.5, "tractionControl": false}],
        "cars": [
          {"key": "A", "displayName": "Alpha", "class": "B", "price": 300, "gold": true,
           "future": {"cosmetics": 1},
           "tuning": {"mass": 999, "maxSpeed": 201, "drive": "all", "gearRatios": [3, 1.5],
                      "centerOfMass": [0, 0.2, 0.1],
                      "wheels": [{"position": [-1, 0.5, 1], "front": true}, {"position": [1, 0.5, -1]}]}},
          {"key": "B"}
        ]})");
    // Stops here on a parse error, since the lines below dereference what Find returns.
    ASSERT_TRUE(c.Ok()) << c.Error();
    ASSERT_EQ(c.Cars().size(), 2u);
    const CarDefinition* a = c.Find("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->displayName, "Alpha");
    EXPECT_EQ(a->carClass, "B");
    EXPECT_EQ(a->price, 300);
    EXPECT_TRUE(a->gold);
    EXPECT_EQ(a->tuning.mass, 999.0f);
    EXPECT_EQ(a->tuning.maxSpeed, 201.0f);
    EXPECT_EQ(a->tuning.drive, DriveType::All);
    EXPECT_EQ(a->tuning.gearRatios, (std::vector<float>{3, 1.5f}));
    EXPECT_EQ(a->tuning.centerOfMass, Vec3(0, 0.2f, 0.1f));
    ASSERT_EQ(a->tuning.wheels.size(), 2u);
    EXPECT_TRUE(a->tuning.wheels[0].front);
    // The second wheel has no "front" entry, so a wheel counts as rear unless the file says
    // otherwise.
    EXPECT_FALSE(a->tuning.wheels[1].front);
    // Compared with a default-constructed tuning rather than fixed numbers, so changing a default
    // in the struct does not break this test.
    const VehicleTuning defaults;
    EXPECT_EQ(a->tuning.grip, defaults.grip);
    // With no displayName given, the key stands in for it.
    EXPECT_EQ(c.Find("B")->displayName, "B");
    EXPECT_EQ(c.Find("B")->tuning.maxEngineTorque, defaults.maxEngineTorque);
    ASSERT_EQ(c.Presets().size(), 1u);
    EXPECT_EQ(c.Presets()[0].rearGrip, 0.5f);
    EXPECT_FALSE(c.Presets()[0].tractionControl);
    EXPECT_EQ(c.Find("Missing"), nullptr);
}

// One malformed roster. The name becomes part of the test's name, so it must be unique and hold
// only letters and digits; error is a fragment of the expected message, not the whole text.
struct BrokenCase {
    const char* name;
    const char* text;
    const char* error;
};

class BrokenCatalog : public ::testing::TestWithParam<BrokenCase> {};

// Searches for the fragment anywhere in the message, so wording around it may change freely; a
// mismatch prints the full message.
TEST_P(BrokenCatalog, SaysWhatIsWrong) {
    const CarCatalog c = CarCatalog::Parse(GetParam().text);
    EXPECT_FALSE(c.Ok());
    EXPECT_NE(c.Error().find(GetParam().error), std::string::npos) << c.Error();
}

// Faults inside a tuning block are expected to name the car first, as in "X: gearRatios". A gear
// list holding only 0 is refused too, not just an empty one.
INSTANTIATE_TEST_SUITE_P(
    CarCatalog, BrokenCatalog,
    ::testing::Values(
        BrokenCase{"NotJson", "{ cars: ", "not a JSON object"},
        BrokenCase{"NoCarList", R"({"cars": 3})", "no \"cars\" list"},
        BrokenCase{"CarWithoutKey", R"({"cars": [{"displayName": "X"}]})", "without a key"},
        BrokenCase{"DuplicateKey", R"({"cars": [{"key": "X"}, {"key": "X"}]})",
                   "X is listed twice"},
        BrokenCase{"BadDrive", R"({"cars": [{"key": "X", "tuning": {"drive": "both"}}]})",
                   "X: drive must be rear, front or all"},
        BrokenCase{"NoGears", R"({"cars": [{"key": "X", "tuning": {"gearRatios": [0]}}]})",
                   "X: gearRatios"},
        BrokenCase{"WheelWithoutPosition",
                   R"({"cars": [{"key": "X", "tuning": {"wheels": [{}]}}]})",
                   "X: a wheel needs a position"},
        BrokenCase{"NegativeMass", R"({"cars": [{"key": "X", "tuning": {"mass": -5}}]})",
                   "X: mass, maxSpeed and wheelRadius must be positive"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CarCatalog, TheShippedRosterLoadsAndEveryCarDrives) {
    const CarCatalog& c = CarCatalog::Default();
    ASSERT_TRUE(c.Ok()) << c.Error();
    // These two minimums also guard the index 4 read below; the preset order matters, because
    // "Drift" is looked up by position.
    ASSERT_GE(c.Cars().size(), 3u);
    ASSERT_GE(DrivingPresets().size(), 6u);
    EXPECT_EQ(DrivingPresets()[4].name, "Drift");
    for (const CarDefinition& car : c.Cars()) {
        EXPECT_FALSE(car.carClass.empty()) << car.key;
        World w;
        // Each car gets a fresh world, so none can touch or rest on one spawned before it.
        Ground(w);
        GameObject* obj = SpawnCar(w, car.key, {0, 0, 0}, Identity());
        ASSERT_NE(obj, nullptr) << car.key;
        // Gives the car time to settle on its wheels before its contact and resting height are
        // checked.
        Ticks(w, 50);
        auto* vc = obj->GetComponent<VehicleController>();
        EXPECT_TRUE(vc->IsGrounded()) << car.key;
        // The origin sits on the ground at rest, so spawn points are ground points.
        EXPECT_NEAR(obj->GetTransform().GetPosition().y, 0.0f, 0.06f) << car.key;
        // Shows that the roster's tuning reached the spawned controller.
        EXPECT_EQ(vc->GetMaxSpeed(), car.tuning.maxSpeed);
    }
    // An unknown key gives null and a log line naming it, rather than a substitute car.
    World w;
    EXPECT_EQ(SpawnCar(w, "NoSuchCar", {0, 0, 0}, Identity()), nullptr);
    EXPECT_TRUE(w.GetLog().Contains("Car NoSuchCar is not in cars.json"));
}

}  // namespace
}  // namespace sl::test
