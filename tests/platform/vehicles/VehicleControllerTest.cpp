// The vehicle controller on cars from data/cars.json: top speed and repeatable launches, holding
// still, who drives the car, determinism, walls, full-lock turns, nitro, damage, reset, reverse.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "content/TestTrack.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/vehicles/CarCatalog.h"
#include "platform/vehicles/VehicleController.h"

namespace sl::test {
namespace {

// A long, flat strip along +Z, top face at y = 0.
void Strip(World& w) {
    // The box is 4 m high and centred at y = -2, which puts its top at 0. It runs from z = -3500
    // to 3500, so a car at the default start has 6900 m ahead of it.
    GameObject& g = w.CreateObject("Ground");
    g.GetTransform().SetPosition({0, -2, 0});
    g.AddComponent<BoxCollider>(Vec3(400, 4, 7000));
}

VehicleController& Car(World& w, const std::string& key, const Vec3& pos = {0, 0, -3400},
                       const Quat& rot = Identity()) {
    GameObject* car = SpawnCar(w, key, pos, rot);
    EXPECT_NE(car, nullptr) << key;
    return *car->GetComponent<VehicleController>();
}

Vec3 Pos(const VehicleController& c) {
    return c.GetTransform().GetPosition();
}

bool SameBits(const Vec3& a, const Vec3& b) {
    // Compares the bytes, because == would accept 0.0 and -0.0 as equal and so miss a difference
    // between two runs.
    return std::memcmp(&a, &b, sizeof(Vec3)) == 0;
}

// ---- Top speed ---------------------------------------------------------------------------

class TopSpeed : public ::testing::TestWithParam<std::string> {};

TEST_P(TopSpeed, ReachedOnFlatGroundWithinThreePercent) {
    World w;
    Strip(w);
    VehicleController& car = Car(w, GetParam());
    car.SetThrottleInput(1);
    const float top = car.GetMaxSpeed();
    float last = 0;
    // Full throttle until the speed settles (less than 0.05 km/h gained in a second).
    for (int s = 0; s < 60; ++s) {
        // 50 ticks of 0.02 s are one second, so v - last is the speed gained per second.
        Ticks(w, 50);
        const float v = car.GetSpeed();
        // The 0.9 condition keeps a pause in the acceleration on the way up from being taken for
        // the top speed.
        if (v > 0.9f * top && v - last < 0.05f) break;
        last = v;
    }
    EXPECT_NEAR(car.GetSpeed(), top, 0.03f * top);
    EXPECT_NEAR(car.GetTransform().Up().y, 1.0f, 1e-3f);
    EXPECT_NEAR(Pos(car).x, 0.0f, 0.01f);  // dead straight
}

std::vector<std::string> CatalogKeys() {
    std::vector<std::string> keys;
    // The keys come from the catalogue itself, so a car added there gets a top speed test without
    // a change here. They also serve as test names, so they must be unique and made of letters,
    // digits or underscores.
    for (const auto& c : CarCatalog::Default().Cars()) keys.push_back(c.key);
    return keys;
}

INSTANTIATE_TEST_SUITE_P(VehicleController, TopSpeed, ::testing::ValuesIn(CatalogKeys()),
                         [](const auto& info) { return info.param; });

TEST(VehicleController, ZeroToHundredIsTheSameOnEveryRun) {
    auto launch = [](Vec3& where) {
        // Each launch builds its own world, so nothing left over from the first run can influence
        // the second.
        World w;
        Strip(w);
        VehicleController& car = Car(w, "Vanta");
        car.SetThrottleInput(1);
        int steps = 0;
        while (car.GetSpeed() < 100.0f && steps < 1000) {
            Ticks(w, 1);
            ++steps;
        }
        where = Pos(car);
        return steps;
    };
    Vec3 a, b;
    const int first = launch(a);
    EXPECT_GT(first, 50);
    // The loop also ends at 1000 steps, so a count below that proves that 100 km/h was really
    // reached.
    EXPECT_LT(first, 1000);
    EXPECT_EQ(launch(b), first);
    EXPECT_TRUE(SameBits(a, b));
}

// ---- Holding still -----------------------------------------------------------------------

struct HoldCase {
    const char* name;
    float slopeDegrees;
};

class HoldsStill : public ::testing::TestWithParam<HoldCase> {};

TEST_P(HoldsStill, WithControlOffAndTheHandbrakeSetForThirtySeconds) {
    World w;
    GameObject& ramp = w.CreateObject("Ramp");
    // The ramp is 2 m thick and centred 1 m down, so its top passes almost through the origin. The
    // car gets the same pitch and starts slightly above it, so it lands square on the slope.
    ramp.GetTransform().SetPositionAndRotation({0, -1, 0}, Euler(-GetParam().slopeDegrees, 0, 0));
    ramp.AddComponent<BoxCollider>(Vec3(100, 2, 100));
    VehicleController& car = Car(w, "Rook", {0, 0.3f, 0}, Euler(-GetParam().slopeDegrees, 0, 0));
    car.SetCanControl(false);
    car.SetHandbrakeInput(1);
    Ticks(w, 150);  // lands and settles
    const Vec3 parked = Pos(car);
    // 1500 ticks are the thirty seconds; the 150 before them keep the landing out of the
    // measurement.
    Ticks(w, 1500);
    EXPECT_LT(Distance(Pos(car), parked), 1e-3f);
    EXPECT_TRUE(car.IsGrounded());
}

INSTANTIATE_TEST_SUITE_P(VehicleController, HoldsStill,
                         ::testing::Values(HoldCase{"Flat", 0}, HoldCase{"Slope", 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VehicleController, ParkedWithoutAnyInputItDoesNotCreepEither) {
    World w;
    Strip(w);
    VehicleController& car = Car(w, "Vanta");
    Ticks(w, 150);
    const Vec3 parked = Pos(car);
    Ticks(w, 1500);
    EXPECT_LT(Distance(Pos(car), parked), 1e-3f);
    // Stricter than the distance check: the body has to come to rest fully, not just drift too
    // slowly to notice.
    EXPECT_TRUE(car.GetRigidBody()->IsSleeping());
}

// ---- Who drives --------------------------------------------------------------------------

class Driver : public Component {};

// Walks through the order in which input sources win: an enabled driver first, then the player if
// control is on, otherwise the values set by code. An AI car ignores the player altogether.
TEST(VehicleController, ControlOnHandsTheInputsBackToThePlayer) {
    World w;
    Strip(w);
    VehicleInputs player;
    // The lambda holds player by reference, so a later change to the local variable reaches the
    // car on its next tick without registering again.
    SetPlayerVehicleInput(w, [&player](World&) { return player; });
    VehicleController& car = Car(w, "Vanta");
    // Control off: the values set by code hold.
    car.SetThrottleInput(1);
    // Set while control is off, so the zero brake expected below shows that the player is being
    // ignored.
    player.brake = 1;
    Ticks(w, 100);
    EXPECT_EQ(car.GetAppliedInputs().throttle, 1.0f);
    EXPECT_EQ(car.GetAppliedInputs().brake, 0.0f);
    EXPECT_GT(car.GetSpeed(), 30.0f);
    // Control on: the player's brake wins over the code's throttle.
    car.SetCanControl(true);
    Ticks(w, 100);
    EXPECT_EQ(car.GetAppliedInputs().throttle, 0.0f);
    EXPECT_EQ(car.GetAppliedInputs().brake, 1.0f);
    EXPECT_LT(car.GetForwardSpeed(), 5.0f);  // stopped (and backing away: the brake reverses)
    // Steer is the third field. The player keeps -1 from here on, which tells this source apart
    // from the driver's 0.25 below.
    player = VehicleInputs{0.5f, 0, -1, 0, 0};
    Ticks(w, 1);
    EXPECT_EQ(car.GetAppliedInputs(), player);
    // The handbrake set by code holds with control on too.
    car.SetHandbrakeInput(1);
    Ticks(w, 1);
    EXPECT_EQ(car.GetAppliedInputs().handbrake, 1.0f);
    // Released again so that the code's handbrake does not mix with the driver checks that follow.
    car.SetHandbrakeInput(0);
    // A driver that claims the car drives it while it is enabled.
    auto& driver = car.GetGameObject().AddComponent<Driver>();
    car.SetDriver(&driver);
    car.SetDriverInputs({1, 0, 0.25f, 0, 0});
    Ticks(w, 1);
    EXPECT_EQ(car.GetAppliedInputs().steer, 0.25f);
    // A disabled driver keeps its claim but loses the wheel, and the steering falls back to the
    // player's -1.
    driver.SetEnabled(false);
    Ticks(w, 1);
    EXPECT_EQ(car.GetAppliedInputs().steer, -1.0f);
    // Enabled again before the claim is dropped, so that the fallback after it can only come from
    // SetDriver(nullptr).
    driver.SetEnabled(true);
    car.SetDriver(nullptr);
    Ticks(w, 1);
    EXPECT_EQ(car.GetAppliedInputs().steer, -1.0f);
    // An AI car without a driver never takes the player's input.
    car.SetAIDriven(true);
    Ticks(w, 1);
    EXPECT_EQ(car.GetAppliedInputs(), VehicleInputs{});
}

TEST(VehicleController, AStoppedEngineGivesNoDrive) {
    World w;
    Strip(w);
    VehicleController& car = Car(w, "Vanta");
    EXPECT_TRUE(car.IsEngineRunning());  // run-engine-at-start is on by default
    car.StopEngine();
    // The throttle stays down for the whole test, so after StartEngine the car must pull away
    // without any new input.
    car.SetThrottleInput(1);
    Ticks(w, 100);
    EXPECT_LT(car.GetSpeed(), 0.5f);
    EXPECT_EQ(car.GetRpm(), 0.0f);
    car.StartEngine();
    Ticks(w, 100);
    EXPECT_GT(car.GetSpeed(), 30.0f);
    EXPECT_GT(car.GetRpm(), 1000.0f);
    EXPECT_GE(car.GetGear(), 1);
}

TEST(VehicleController, HoldingTheBrakeAtAStandstillReversesUpToTheReverseLimit) {
    World w;
    Strip(w);
    VehicleController& car = Car(w, "Vanta");
    Ticks(w, 20);
    // At a standstill the brake acts as the reverse throttle. The forward speed is then negative,
    // so it is compared with minus the limit.
    car.SetBrakeInput(1);
    Ticks(w, 400);
    EXPECT_EQ(car.GetGear(), -1);
    EXPECT_NEAR(car.GetForwardSpeed(), -car.GetTuning().maxReverseSpeed,
                0.03f * car.GetTuning().maxReverseSpeed);
}

struct BadTuningCase {
    const char* name;
    std::function<void(VehicleTuning&)> spoil;
};

class BadTuning : public ::testing::TestWithParam<BadTuningCase> {};

TEST_P(BadTuning, SetByCodeTheCarStillDrivesOff) {
    World w;
    Strip(w);
    VehicleController& car = Car(w, "Vanta");
    // The case damages a copy of the car's own valid tuning, so just one value is bad and the rest
    // cannot cause a failure.
    VehicleTuning t = car.GetTuning();
    GetParam().spoil(t);
    car.SetTuning(t);
    car.SetThrottleInput(1);
    Ticks(w, 200);
    // An empty gear table or a zero radius could put a NaN or an infinity into the motion, and it
    // would show up in the position.
    EXPECT_TRUE(std::isfinite(Pos(car).z));
    EXPECT_GT(car.GetForwardSpeed(), 20.0f);
    EXPECT_NEAR(Pos(car).x, 0.0f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    VehicleController, BadTuning,
    ::testing::Values(BadTuningCase{"NoGears", [](VehicleTuning& t) { t.gearRatios.clear(); }},
                      BadTuningCase{"NoWheelRadius", [](VehicleTuning& t) { t.wheelRadius = 0; }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Determinism -------------------------------------------------------------------------

struct TrackRun {
    Vec3 position;
    Quat rotation;
    Vec3 rival;
};

TrackRun DriveTheTrack() {
    World w;
    const content::TestTrack track = content::BuildTestTrack(w);
    auto at = [&](int slot) { return track.grid[size_t(slot)]->GetTransform().GetPosition(); };
    VehicleController& car = Car(w, "Vanta", at(0));
    VehicleController& rival = Car(w, "Bruiser", at(1));
    // An open-loop pattern that weaves, brushes the walls and bumps the other car.
    for (int step = 0; step < 3000; ++step) {
        // Computed from the step number instead of summed up, so no rounding error builds up over
        // the 3000 steps, which are 60 s.
        const float t = float(step) * 0.02f;
        car.SetThrottleInput(0.8f);
        car.SetSteerInput(0.6f * std::sin(t * 0.7f));
        // Pulled on steps 381 to 399 of each 400, which is 19 ticks or 0.38 s in every 8 s.
        car.SetHandbrakeInput(step % 400 > 380 ? 1.0f : 0.0f);
        rival.SetThrottleInput(1.0f);
        // A different frequency and phase from the first car, so the two do not simply mirror each
        // other's path.
        rival.SetSteerInput(0.5f * std::sin(t * 0.45f + 1.0f));
        Ticks(w, 1);
    }
    return {Pos(car), car.GetTransform().GetRotation(), Pos(rival)};
}

TEST(VehicleController, TheSameInputsInAFreshWorldGiveBitIdenticalPoses) {
    const TrackRun a = DriveTheTrack();
    const TrackRun b = DriveTheTrack();
    EXPECT_TRUE(SameBits(a.position, b.position));
    // The rotation is compared by its bytes as well, for the same reason as the positions.
    EXPECT_EQ(std::memcmp(&a.rotation, &b.rotation, sizeof(Quat)), 0);
    EXPECT_TRUE(SameBits(a.rival, b.rival));
    EXPECT_GT(Distance(a.position, Vec3(0)), 1.0f);
}

// ---- Walls and turns ---------------------------------------------------------------------

class IntoTheWall : public ::testing::TestWithParam<std::string> {};

TEST_P(IntoTheWall, AtTopSpeedWithNitroItStopsOnTheNearSide) {
    World w;
    const content::TestTrackLayout layout;
    content::BuildTestTrack(w, layout);
    // Across the +X straight, at the outer wall, with room to reach speed first.
    const float wallFace = layout.turnRadius + layout.trackWidth / 2;
    VehicleController& car = Car(w, GetParam(), {wallFace - 45, 0, 0}, Euler(0, 90, 0));
    Ticks(w, 2);
    // Speeds are in km/h and the body takes m/s, hence the 3.6. The extra tenth stands for nitro.
    // At 340 km/h that gives about 104 m/s, more than 2 m per tick, so a car could skip a thin
    // wall between two ticks.
    car.GetRigidBody()->SetVelocity({car.GetMaxSpeed() / 3.6f * 1.1f, 0, 0});
    car.SetThrottleInput(1);
    car.SetBoostInput(1);
    float furthest = -1e9f;
    for (int i = 0; i < 150; ++i) {
        Ticks(w, 1);
        // Tracks the furthest point on every tick, because a car that went through the wall and
        // came back would look fine at the end.
        furthest = std::max(furthest, Pos(car).x);
    }
    EXPECT_LT(furthest, wallFace);
    EXPECT_LT(Pos(car).x, wallFace);
}

INSTANTIATE_TEST_SUITE_P(VehicleController, IntoTheWall,
                         ::testing::Values("Rook", "Halcyon", "Phantom"),
                         [](const auto& info) { return info.param; });

struct TurnCase {
    const char* name;
    const char* car;
    float kmh;
    float steer;
};

class FullLock : public ::testing::TestWithParam<TurnCase> {};

TEST_P(FullLock, AtSpeedNeverFlips) {
    World w;
    GameObject& g = w.CreateObject("Ground");
    g.GetTransform().SetPosition({0, -2, 0});
    // The usual strip is only 400 m wide, too narrow for these turns. Here the edges are 1500 m
    // from the centre, while 5 s at 340 km/h cover about 470 m.
    g.AddComponent<BoxCollider>(Vec3(3000, 4, 3000));
    const TurnCase& c = GetParam();
    VehicleController& car = Car(w, c.car, {0, 0, -1000});
    Ticks(w, 2);
    car.GetRigidBody()->SetVelocity({0, 0, c.kmh / 3.6f});
    car.SetThrottleInput(1);
    car.SetSteerInput(c.steer);
    float lowest = 1;
    for (int i = 0; i < 250; ++i) {
        Ticks(w, 1);
        // Up().y is the cosine of the tilt, so the limit of 0.9 allows about 26 degrees. The
        // minimum over the run catches a car that rolls over and lands on its wheels again.
        lowest = std::min(lowest, car.GetTransform().Up().y);
    }
    EXPECT_GT(lowest, 0.9f);
    int grounded = 0;
    for (int k = 0; k < car.WheelCount(); ++k) grounded += car.GetWheel(k).grounded ? 1 : 0;
    EXPECT_EQ(grounded, car.WheelCount());
    EXPECT_GT(std::fabs(Pos(car).x), 20.0f);  // it did turn
}

INSTANTIATE_TEST_SUITE_P(VehicleController, FullLock,
                         ::testing::Values(TurnCase{"HatchLeft", "Rook", 120, -1},
                                           TurnCase{"MuscleRight", "Bruiser", 180, 1},
                                           TurnCase{"SuperAtTopSpeed", "Phantom", 340, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Steering and the stability aid ------------------------------------------------------

struct LockCase {
    const char* name;
    const char* car;
    float kmh;
    bool fullLock;  // walking pace: the whole lock
};

class SteeringAuthority : public ::testing::TestWithParam<LockCase> {};

// The wheels' angle at full input is the tuning's lock at walking pace; at speed it narrows so
// the turn asks for steerGripShare of the side grip, falling as the speed rises.
TEST_P(SteeringAuthority, FullInputTurnsTheWheelsAsFarAsTheTuningSays) {
    const LockCase& c = GetParam();
    World w;
    Strip(w);
    VehicleController& car = Car(w, c.car);
    Ticks(w, 2);
    const VehicleTuning& t = car.GetTuning();
    const float v = c.kmh / 3.6f;
    car.GetRigidBody()->SetVelocity({0, 0, v});
    car.SetSteerInput(1);
    Ticks(w, 20);  // the wheel reaches its lock
    // The lock depends on speed and the car coasts during those 20 ticks, so the expected angle
    // has to come from the speed it has now, not the one it was given.
    const float held = car.GetForwardSpeed() / 3.6f;
    const float lock = SteerLock(t, car.GetPreset(), held);
    // The fixed 0.05 degrees keep the tolerance usable when the lock is small and two percent of
    // it would be next to nothing.
    EXPECT_NEAR(car.GetWheel(0).steerAngle, lock, 0.02f * lock + 0.05f);
    if (c.fullLock) {
        EXPECT_FLOAT_EQ(lock, t.steerAngle);
    } else {
        // Both are positions along the car, so their difference is the distance between the axles.
        const float wheelBase = t.wheelBaseFront - t.wheelBaseRear;
        // A car with its wheels at angle a turns on a radius of wheelBase / tan(a), so the side
        // acceleration is v * v * tan(a) / wheelBase. For example, 16.7 m/s, 5 degrees and 2.5 m
        // give about 9.7 m/s2.
        const float asked = held * held * std::tan(lock * kDeg2Rad) / wheelBase;
        EXPECT_NEAR(asked, t.steerGripShare * SideGrip(t, car.GetPreset(), held), 0.01f * asked);
        EXPECT_LT(SteerLock(t, car.GetPreset(), held * 1.5f), lock);
    }
}

INSTANTIATE_TEST_SUITE_P(VehicleController, SteeringAuthority,
                         ::testing::Values(LockCase{"HatchWalking", "Rook", 5, true},
                                           LockCase{"HatchAt60", "Rook", 60, false},
                                           LockCase{"MuscleAt120", "Bruiser", 120, false},
                                           LockCase{"SuperAt200", "Phantom", 200, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A rear-drive car at 100 km/h on full throttle, full lock one way and then the other, as a
// keyboard gives it: the yaw rate stays within what the tyres can turn and the car carries on.
TEST(VehicleController, AtHundredAFullLockFlickDoesNotSpinTheCar) {
    World w;
    content::BuildTestTrack(w);
    VehicleController& car = Car(w, "Phantom", {0, 0, -60});
    Ticks(w, 2);
    car.GetRigidBody()->SetVelocity({0, 0, 100 / 3.6f});
    car.SetThrottleInput(1);
    float worstYaw = 0, worstSlip = 0;
    for (int i = 0; i < 200; ++i) {
        // 1.2 s on one lock, then straight over to the other for the remaining 2.8 s. The sudden
        // change of side is what would throw the tail out.
        car.SetSteerInput(i < 60 ? 1.0f : -1.0f);
        Ticks(w, 1);
        const Vec3 vel = car.GetRigidBody()->GetVelocity();
        const float v = glm::length(vel);
        // Yaw rate times speed: the side acceleration the yaw asks for.
        worstYaw = std::max(worstYaw, std::fabs(car.GetRigidBody()->GetAngularVelocity().y) * v);
        // The division by v needs a moving car, and at a crawl the direction of travel says little
        // about a slide.
        if (v > 3) {
            const float cosSlip = glm::dot(vel / v, car.GetTransform().Forward());
            // Rounding can leave the dot product slightly outside -1 to 1, where acos returns NaN;
            // the clamp prevents that.
            worstSlip = std::max(worstSlip, std::acos(Clamp(cosSlip, -1, 1)) * kRad2Deg);
        }
    }
    EXPECT_LT(worstYaw, 1.3f * SideGrip(car.GetTuning(), car.GetPreset(), 100 / 3.6f));
    EXPECT_LT(worstSlip, 15.0f);
    EXPECT_GT(car.GetForwardSpeed(), 60.0f);
}

// ---- Nitro -------------------------------------------------------------------------------

TEST(VehicleController, NitroDrainsAboveFiveAndRefillsAfterTheDelay) {
    World w;
    Strip(w);
    VehicleController& car = Car(w, "Vanta");
    // 20 units a second: one second of boost takes the 30 set below down to 10.
    car.SetNitroConsumption(20);
    car.SetNitroRefillDelay(2);
    car.SetNitroRefillDivisor(4);  // refills at 5 a second
    car.SetThrottleInput(1);
    car.SetNitroAmount(30);
    car.SetBoostInput(1);
    Ticks(w, 50);
    EXPECT_NEAR(car.GetNitroAmount(), 10.0f, 0.05f);
    EXPECT_TRUE(car.IsBoosting());
    car.SetBoostInput(0);
    // One tick short of the 100 that make up the 2 s delay. Of the 101 ticks that follow, the
    // first completes the delay and the other 100 refill 5 a second, from 10 to 20.
    Ticks(w, 99);  // the delay: nothing yet
    EXPECT_NEAR(car.GetNitroAmount(), 10.0f, 0.05f);
    Ticks(w, 101);  // then two seconds of refill
    EXPECT_NEAR(car.GetNitroAmount(), 20.0f, 0.2f);
    // Boosting stops once the tank is down to 5.
    car.SetNitroAmount(6);
    car.SetBoostInput(1);
    // One second is shorter than the refill delay, so no refill can blur the amount checked next.
    Ticks(w, 50);
    EXPECT_FALSE(car.IsBoosting());
    EXPECT_LE(car.GetNitroAmount(), 5.0f);
    EXPECT_GT(car.GetNitroAmount(), 4.5f);
    // More than a full tank is cut to 100.
    car.SetNitroAmount(250);
    EXPECT_EQ(car.GetNitroAmount(), 100.0f);
    car.SetUseNitro(false);
    // Boost and throttle are still held here, so the unchanged amount is due to the switch alone.
    Ticks(w, 50);
    EXPECT_EQ(car.GetNitroAmount(), 100.0f);
    EXPECT_FALSE(car.IsBoosting());
}

TEST(VehicleController, BoostingRaisesTheTopSpeed) {
    World w;
    Strip(w);
    VehicleController& car = Car(w, "Vanta");
    Ticks(w, 2);
    // Starting at the normal top speed leaves the 3 s for the gain from nitro alone.
    car.GetRigidBody()->SetVelocity({0, 0, car.GetMaxSpeed() / 3.6f});
    car.SetThrottleInput(1);
    car.SetBoostInput(1);
    Ticks(w, 150);
    EXPECT_GT(car.GetSpeed(), car.GetMaxSpeed() * 1.04f);
    EXPECT_LT(car.GetSpeed(), car.GetMaxSpeed() * (1 + car.GetTuning().nitroSpeedBonus) * 1.01f);
}

// ---- Presets, damage, reset --------------------------------------------------------------

TEST(VehicleController, PresetsSwitchTheAssistsAndUnknownOnesAreRefused) {
    World w;
    Strip(w);
    VehicleController& car = Car(w, "Vanta");
    EXPECT_EQ(car.GetDrivingPreset(), 5);
    car.SetDrivingPreset(4);
    EXPECT_EQ(car.GetPreset().name, "Drift");
    EXPECT_FALSE(car.GetTractionControl());
    EXPECT_FALSE(car.GetStabilityAssist());
    car.SetDrivingPreset(99);
    // The refused number must leave the Drift preset in place, not fall back to the default.
    EXPECT_EQ(car.GetDrivingPreset(), 4);
    EXPECT_TRUE(w.GetLog().Contains("Driving preset 99 does not exist"));
    car.SetDrivingPreset(5);
    // Going back to 5 shows that a preset also turns the assists on again, not only off.
    EXPECT_TRUE(car.GetTractionControl());
    EXPECT_TRUE(car.GetStabilityAssist());
}

class DamageReceiver : public Component {
public:
    void Awake() override {
        OnMessage("GetDamage", [this](const MessageArg& a) {
            // An argument that is not a float is not recorded, so a message sent with the wrong
            // type fails the test as a missing hit.
            if (const float* f = ArgAs<float>(a)) hits.push_back(*f);
        });
    }
    std::vector<float> hits;
};

struct DamageCase {
    const char* name;
    float speed;
    LayerMask mask;
    bool ai;
    bool expectHit;
};

class Damage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(Damage, IsSentOnHardHitsOfAPlayerCarWithADamageMask) {
    World w;
    Strip(w);
    // Its near face is at z = -3381, 19 m ahead of the car's origin, which a car at 15 m/s covers
    // in well under the 3 s of the run. The last argument puts it on layer 3, which the masks in
    // the cases select or leave out.
    StaticBox(w, "Barrier", {0, 1, -3380}, {10, 4, 2}, 3);
    VehicleController& car = Car(w, "Vanta");
    auto& rx = car.GetGameObject().AddComponent<DamageReceiver>();
    const DamageCase& c = GetParam();
    car.SetDamageLayerMask(c.mask);
    car.SetAIDriven(c.ai);
    Ticks(w, 2);
    car.GetRigidBody()->SetVelocity({0, 0, c.speed});
    car.SetThrottleInput(0.3f);
    Ticks(w, 150);
    if (!c.expectHit) {
        EXPECT_TRUE(rx.hits.empty());
        return;
    }
    // Exactly one: the throttle keeps pressing the car on after the impact, and that must not be
    // reported as further hits.
    ASSERT_EQ(rx.hits.size(), 1u);
    EXPECT_GE(rx.hits[0], 1.0f);
    EXPECT_LE(rx.hits[0], 4.0f);
    // The amount arrives as a float but has to be a whole number from 1 to 4.
    EXPECT_EQ(rx.hits[0], std::floor(rx.hits[0]));
}

// Each case after HardHit changes a single input of it, so a wrong result points at the mask, the
// AI switch or the speed.
INSTANTIATE_TEST_SUITE_P(
    VehicleController, Damage,
    ::testing::Values(DamageCase{"HardHit", 15, kAllLayers, false, true},
                      DamageCase{"BarrierLayerOnly", 15, LayerBit(3), false, true},
                      DamageCase{"OtherLayersOnly", 15, ~LayerBit(3), false, false},
                      DamageCase{"NoMask", 15, 0, false, false},
                      DamageCase{"AIDriven", 15, kAllLayers, true, false},
                      DamageCase{"Nudge", 2, kAllLayers, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VehicleController, ResetPutsACarOnItsRoofBackOnItsWheelsAtRest) {
    World w;
    Strip(w);
    // Rolled by 180 degrees and dropped from 1.5 m, with a heading of 30 degrees that the reset
    // has to keep.
    VehicleController& car = Car(w, "Rook", {3, 1.5f, 0}, Euler(0, 30, 180));
    Ticks(w, 100);
    EXPECT_LT(car.GetTransform().Up().y, -0.5f);  // landed on its roof
    Vec3 heading = car.GetTransform().Forward();
    // Flattened, since the car on its roof may lie with its nose up or down, and only the compass
    // direction has to survive. It must be read before ResetCar changes the pose.
    heading.y = 0;
    car.ResetCar();
    // Checked with no tick in between: the reset takes effect at once. The ticks afterwards show
    // that the car then stays upright and settles on the ground where it was.
    EXPECT_GT(car.GetTransform().Up().y, 0.999f);
    EXPECT_EQ(car.GetRigidBody()->GetVelocity(), Vec3(0));
    EXPECT_NEAR(glm::dot(car.GetTransform().Forward(), glm::normalize(heading)), 1.0f, 1e-4f);
    Ticks(w, 100);
    EXPECT_GT(car.GetTransform().Up().y, 0.999f);
    EXPECT_TRUE(car.IsGrounded());
    EXPECT_NEAR(Pos(car).y, 0.0f, 0.05f);
    EXPECT_NEAR(Pos(car).x, 3.0f, 0.1f);
}

}  // namespace
}  // namespace sl::test
