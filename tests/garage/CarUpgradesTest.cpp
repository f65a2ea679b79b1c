// Performance upgrades: each kind's five steps change the record exactly as the table gives, a
// sixth is refused, the nitro values have floors, and on the road a tuned car really is quicker
// (engine steps: 0-100 km/h) and faster (turbo steps: top speed).
#include "garage/CarUpgrades.h"

#include <gtest/gtest.h>

#include <cmath>

#include "garage/CarRoster.h"
#include "garage/OWCarData.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/physics/Collider.h"
#include "platform/vehicles/CarCatalog.h"
#include "platform/vehicles/VehicleController.h"

namespace sl {
namespace car_upgrades_test {

// The nitro numbers leave room for all five steps: the delay goes from 7 to 2 and the divisor from
// 2.2 to 1.2, so the floors do not disturb the table test.
OWCarData Stock() {
    OWCarData d;
    d.CarName = "Kit";
    d.SpeedValue = 0.1f, d.TurboValue = 0.1f, d.SuspensionValue = 0.1f;
    d.MaxEngineTorque = 300, d.MaxSpeed = 200;
    d.NosUpgradeTime = 7.0f, d.NosSpeed = 2.2f, d.TractionValue = 0.3f;
    return d;
}

// What one step adds to each value. A zero is checked like any other number: that value must not
// move at all.
struct Expected {
    UpgradeType type;
    float speedBar, turboBar, suspensionBar;  // per step
    int torque, topSpeed;
    float nosTime, nosDivisor, traction;
};

TEST(CarUpgrades, EveryKindsFiveStepsChangeTheRecordAsTheTableGivesAndASixthIsRefused) {
    const Expected table[] = {
        {UpgradeType::Engine, 0.2f, 0, 0, 50, 0, 0, 0, 0},
        {UpgradeType::Turbo, 0, 0.2f, 0, 0, 15, 0, 0, 0},
        {UpgradeType::Nitro, 0.2f, 0, 0, 0, 0, -1.0f, -0.2f, 0},
        {UpgradeType::ECU, 0, 0, 0.2f, 0, 0, 0, 0, 0.06f},
        {UpgradeType::Suspension, 0, 0, 0.2f, 0, 0, 0, 0, 0},
    };
    for (const Expected& e : table) {
        SCOPED_TRACE(UpgradeTitle(e.type));
        OWCarData d = Stock();
        // This second record is never upgraded, so each expectation is counted from stock: after
        // three Engine steps the torque must be 300 + 3 * 50 = 450 and the speed bar 0.1 + 3 * 0.2
        // = 0.7.
        const OWCarData s = Stock();
        for (int step = 1; step <= kMaxUpgradeSteps; ++step) {
            ASSERT_TRUE(ApplyUpgradeStep(d, e.type));
            EXPECT_EQ(UpgradeSteps(d, e.type), step);
            // Levels start at 1 for a stock car, so five steps make level 6.
            EXPECT_EQ(UpgradeLevel(d, e.type), 1 + step);
            // Adding 0.2 again and again gathers rounding error, so the float values get a small
            // tolerance while torque and top speed must match exactly.
            EXPECT_NEAR(d.SpeedValue, s.SpeedValue + step * e.speedBar, 1e-5);
            EXPECT_NEAR(d.TurboValue, s.TurboValue + step * e.turboBar, 1e-5);
            EXPECT_NEAR(d.SuspensionValue, s.SuspensionValue + step * e.suspensionBar, 1e-5);
            EXPECT_EQ(d.MaxEngineTorque, s.MaxEngineTorque + step * e.torque);
            EXPECT_EQ(d.MaxSpeed, s.MaxSpeed + step * e.topSpeed);
            EXPECT_NEAR(d.NosUpgradeTime, s.NosUpgradeTime + step * e.nosTime, 1e-5);
            EXPECT_NEAR(d.NosSpeed, s.NosSpeed + step * e.nosDivisor, 1e-5);
            EXPECT_NEAR(d.TractionValue, s.TractionValue + step * e.traction, 1e-5);
        }
        // The other four kinds are untouched.
        for (int other = 0; other < kUpgradeTypeCount; ++other) {
            // Engine and Nitro both raise the speed bar, and ECU and Suspension the same
            // suspension bar, so a count worked out from the bars alone would fail here.
            if (static_cast<UpgradeType>(other) != e.type) {
                EXPECT_EQ(UpgradeSteps(d, static_cast<UpgradeType>(other)), 0);
            }
        }
        // Taken before the refused step. The floats are compared exactly below, because a refusal
        // must write nothing rather than add and take back.
        const OWCarData maxed = d;
        EXPECT_FALSE(ApplyUpgradeStep(d, e.type));
        EXPECT_EQ(UpgradeSteps(d, e.type), kMaxUpgradeSteps);
        EXPECT_EQ(d.MaxEngineTorque, maxed.MaxEngineTorque);
        EXPECT_EQ(d.MaxSpeed, maxed.MaxSpeed);
        EXPECT_EQ(d.NosSpeed, maxed.NosSpeed);
        EXPECT_EQ(d.SpeedValue, maxed.SpeedValue);
        // Suspension moves only its garage bar in the table, so it is the one kind that leaves the
        // car's controller alone.
        EXPECT_EQ(ChangesController(e.type), e.type != UpgradeType::Suspension);
    }
}

// Starts low enough for the steps to cross both floors: unchecked, the divisor would go 0.5, 0.3,
// 0.1, -0.1 and the delay 1.5, 0.5, -0.5.
TEST(CarUpgrades, TheNitroRefillNeverReachesZero) {
    OWCarData d = Stock();
    d.NosSpeed = 0.5f;
    d.NosUpgradeTime = 1.5f;
    for (int i = 0; i < kMaxUpgradeSteps; ++i) ApplyUpgradeStep(d, UpgradeType::Nitro);
    EXPECT_FLOAT_EQ(d.NosSpeed, kMinNitroRefillDivisor);
    EXPECT_FLOAT_EQ(d.NosUpgradeTime, 0.0f);
    // A damaged record hands the car the floor, never a zero or negative divisor.
    for (float stored : {0.0f, -3.0f, NAN}) {
        // NaN is among the values because every ordered comparison with it is false, so a simple
        // "less than the floor" test would let it through.
        d.NosSpeed = stored;
        d.NosUpgradeTime = -2.0f;
        const TunedValues v = TunedVehicle(d);
        EXPECT_FLOAT_EQ(v.nitroRefillDivisor, kMinNitroRefillDivisor) << stored;
        EXPECT_FLOAT_EQ(v.nitroRefillDelay, 0.0f);
    }
    // An authored divisor that is no divisor is refused by the roster, one that five steps
    // would floor is named.
    Log log;
    // Car A's 0 is replaced by 2.0 and reported. Car B's 1.1 is above 0, but five steps of 0.2
    // would bring it down to 0.1, which is enough for a warning.
    const CarRoster roster = CarRoster::Parse(R"({"cars": [
        {"key": "A", "tuning": {"nitroRefillDivisor": 0}},
        {"key": "B", "tuning": {"nitroRefillDivisor": 1.1}}]})",
                                              log);
    ASSERT_EQ(roster.Count(), 2u);
    EXPECT_FLOAT_EQ(roster.Get(0)->NosSpeed, 2.0f);
    EXPECT_TRUE(log.Contains("car A: nitroRefillDivisor 0.000000 must be above 0"));
    EXPECT_TRUE(log.Contains("car B: nitroRefillDivisor 1.100000 reaches the floor"));
}

// ---- On the road ---------------------------------------------------------------------------

struct RoadRun {
    // Stays at -1 when the car never reaches 100 km/h. Check for that before comparing, or a car
    // that never got there would seem the quickest.
    float zeroToHundred = -1;
    float topSpeed = 0;
};

// Full throttle on flat ground from rest: the 0-100 km/h time and the speed after 40 s.
RoadRun Drive(const CarDefinition& base, const OWCarData& record) {
    // Works on a copy, so the roster's own definition keeps its authored tuning; the record's
    // upgraded values are then laid over the base ones.
    CarDefinition def = base;
    def.tuning = TunedVehicle(base.tuning, record);
    World w;
    GameObject& ground = w.CreateObject("Ground");
    // The slab is 4 thick, so a centre at -2 puts its top at height 0.
    ground.GetTransform().SetPosition({0, -2, 0});
    ground.AddComponent<BoxCollider>(Vec3(9000, 4, 9000));
    // The ground reaches from -4500 to 4500 along z. Starting at -4300 leaves 8800 units on the
    // positive side, room for a run of 40 s.
    GameObject* obj = w.Instantiate(CarTemplate(def), {0, 0, -4300}, Identity());
    auto& car = *obj->GetComponent<VehicleController>();
    car.SetThrottleInput(1);
    RoadRun out;
    constexpr float kStep = 0.02f;
    // Fifty steps of 0.02 s make a second, so this is 2000 steps. A change to kStep needs the 50
    // changed with it.
    for (int s = 0; s < 40 * 50; ++s) {
        w.Step(kStep);
        // Only the first crossing is kept. The step has already run when the speed is read, hence
        // s + 1: reaching 100 at s = 249 means 5.0 s.
        if (out.zeroToHundred < 0 && car.GetSpeed() >= 100.0f) out.zeroToHundred = float(s + 1) * kStep;
    }
    out.topSpeed = car.GetSpeed();
    return out;
}

TEST(CarUpgrades, EngineStepsQuickenTheSprintAndTurboStepsRaiseTheTopSpeed) {
    World world;
    const CarRoster& roster = GetCarRoster(world);
    const std::shared_ptr<OWCarData>& rook = roster.Find("Rook");
    ASSERT_TRUE(rook);
    const CarDefinition& def = *roster.Definition(rook->CarIndex);
    // Copies, because the roster's records are shared: upgrading through the pointer would also
    // change the stock car driven below.
    OWCarData engine = *rook, turbo = *rook;
    for (int i = 0; i < kMaxUpgradeSteps; ++i) {
        ApplyUpgradeStep(engine, UpgradeType::Engine);
        ApplyUpgradeStep(turbo, UpgradeType::Turbo);
    }
    // Each run builds its own World, so the three cars meet the same ground from rest and cannot
    // affect each other.
    const RoadRun stock = Drive(def, *rook);
    const RoadRun quick = Drive(def, engine);
    const RoadRun fast = Drive(def, turbo);
    // Rules out the -1 of a car that never reached 100 km/h, which would make the comparison below
    // meaningless.
    ASSERT_GT(stock.zeroToHundred, 0);
    ASSERT_GT(quick.zeroToHundred, 0);
    // The margin of 0.3 s is fifteen simulation steps, well beyond the 0.02 s grain of the timing.
    EXPECT_LT(quick.zeroToHundred, stock.zeroToHundred - 0.3f) << stock.zeroToHundred << " s stock";
    EXPECT_GT(quick.topSpeed, stock.topSpeed) << "more torque also pulls harder at the top";
    // Five Turbo steps raise the record's top speed by 75 km/h; the test asks for just over 10 of
    // them on the road, since the limit need not be reached in 40 s.
    EXPECT_GT(fast.topSpeed, stock.topSpeed + 10.0f) << stock.topSpeed << " km/h stock";
}

}  // namespace car_upgrades_test
}  // namespace sl
