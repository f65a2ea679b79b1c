// The AI driver on real cars: laps of the test track, chasing and following a target, the
// detection hooks, getting unstuck and the throttle override.
#include <gtest/gtest.h>

#include "content/TestTrack.h"
#include "platform/Recorder.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicles/AIDriver.h"
#include "platform/vehicles/CarCatalog.h"
#include "platform/vehicles/TrackWaypoints.h"

namespace sl::test {
namespace {

// A car of the default tuning, standing on the ground at a pose with control on.
VehicleController& Car(World& world, const std::string& name, const Vec3& at,
                       const Quat& rot = Identity()) {
    CarDefinition def;
    def.key = name;
    // The name serves as both the catalogue key and the object's name, so cars in one world can be
    // told apart.
    GameObject* car = world.Instantiate(CarTemplate(def, name), at, rot);
    auto& vc = *car->GetComponent<VehicleController>();
    vc.ResetCar();
    vc.SetCanControl(true);
    return vc;
}

// Times the car's passes through a trigger gate.
class GateTimer : public Component {
public:
    ObjectRef car;
    std::vector<double> passes;
    void OnTriggerEnter(GameObject& other) override {
        // Other cars crossing the gate are ignored. The time is the world's simulated time, so lap
        // times do not depend on how fast the test runs.
        if (&other == car.Get()) passes.push_back(GetTime().time);
    }
};

// Counts collisions with direct children of the object named "Walls". Contact with the ground or
// another car does not count, and an object without a parent is skipped before its parent's name
// is read.
class WallHits : public Component {
public:
    int hits = 0;
    void OnCollisionEnter(const Collision& c) override {
        if (c.other && c.other->GetParent() && c.other->GetParent()->GetName() == "Walls") ++hits;
    }
};

TEST(AIDriver, LapsTheTestTrackTenTimesAtAnEvenPace) {
    World world;
    const content::TestTrack track = content::BuildTestTrack(world);
    const Transform& slot = track.grid[0]->GetTransform();
    VehicleController& vc = Car(world, "Racer", slot.GetPosition(), slot.GetRotation());
    auto& walls = vc.GetGameObject().AddComponent<WallHits>();
    auto& ai = vc.GetGameObject().AddComponent<AIDriver>();
    ai.SetPath(track.route.Get());
    auto& gate = track.gates[0]->AddComponent<GateTimer>();
    gate.car = &vc.GetGameObject();

    float fastestTurn = 0.0f, fastestStraight = 0.0f;
    const content::TestTrackLayout layout;
    // Eleven passes enclose ten full laps, since the first pass merely starts the clock. The time
    // limit, a minute per pass, ends the loop if the car gets lost.
    while (gate.passes.size() < 11 && world.GetTime().time < 11 * 60.0) {
        world.Step(kFrame);
        const Vec3 p = vc.GetTransform().GetPosition();
        // The reference picks which of the two maxima this step updates. The first 20 units beyond
        // a straight still count as straight, so speed carried into the start of a turn does not
        // spoil the turn's figure.
        float& fastest =
            std::fabs(p.z) > layout.straightLength / 2 + 20 ? fastestTurn : fastestStraight;
        fastest = std::max(fastest, vc.GetSpeed());
    }
    ASSERT_EQ(gate.passes.size(), 11u) << "after " << world.GetTime().time << " s";
    std::vector<double> laps;
    for (size_t i = 1; i < gate.passes.size(); ++i)
        laps.push_back(gate.passes[i] - gate.passes[i - 1]);
    // The assertion above guarantees ten laps here, so the minimum exists and can be dereferenced.
    const double best = *std::min_element(laps.begin(), laps.end());
    // Each lap may be at most a tenth slower than the best one: with a best of 40 s, a lap of 44 s
    // passes and one of 45 s fails.
    for (size_t i = 0; i < laps.size(); ++i) EXPECT_LE(laps[i], best * 1.10) << "lap " << i + 1;
    EXPECT_EQ(ai.ResetCount(), 0);
    EXPECT_EQ(ai.StuckCount(), 0);
    EXPECT_EQ(walls.hits, 0);
    EXPECT_GE(ai.Laps(), 10);
    // It brakes for the turns: their speed stays near what the grip allows, the straights faster.
    const float turnLimit = std::sqrt(ai.corneringGrip * layout.turnRadius) * 3.6f;
    // The limit is sqrt(grip * radius) in m/s, times 3.6 for km/h. With a grip of 10 and a radius
    // of 40 that is 20 m/s or 72 km/h, and the 15 percent margin allows up to 82.8.
    EXPECT_LT(fastestTurn, turnLimit * 1.15f);
    EXPECT_GT(fastestStraight, fastestTurn + 20.0f);
    RecordProperty("best_lap_s", std::to_string(best));
}

TEST(AIDriver, OvertakesASlowerCarWithoutTouchingIt) {
    World world;
    const content::TestTrack track = content::BuildTestTrack(world);
    const Transform& pole = track.grid[0]->GetTransform();
    const Transform& behind = track.grid[4]->GetTransform();
    VehicleController& slow = Car(world, "Slow", pole.GetPosition(), pole.GetRotation());
    VehicleController& fast = Car(world, "Fast", behind.GetPosition(), behind.GetRotation());
    auto& contact = fast.GetGameObject().AddComponent<WallHits>();
    int touches = 0;
    struct Touch : Component {
        int* count;
        ObjectRef other;
        // The comparison adds 1 for a collision with the watched car and 0 for anything else, such
        // as the ground.
        void OnCollisionEnter(const Collision& c) override { *count += c.other == other; }
    };
    auto& t = fast.GetGameObject().AddComponent<Touch>();
    t.count = &touches;
    t.other = &slow.GetGameObject();
    for (VehicleController* c : {&slow, &fast})
        c->GetGameObject().AddComponent<AIDriver>().SetPath(track.route.Get());
    // The cap on the front car forces the other one to come up behind it and pass; both follow the
    // same route.
    slow.GetComponent<AIDriver>()->maximumSpeed = 60.0f;
    // Along the route: laps plus the share of the current lap, from each car's own line.
    auto progress = [](VehicleController& c) {
        const AIDriver& ai = *c.GetComponent<AIDriver>();
        // Packs laps and segment into one number that orders the cars: lap 1, segment 5 gives 1005
        // and beats lap 0, segment 900. This needs fewer than 1000 segments per lap.
        return ai.Laps() * 1000 + ai.CurrentSegment();
    };
    world.RunFor(40.0f, kFrame);
    EXPECT_GT(progress(fast), progress(slow)) << "it got by";
    EXPECT_EQ(touches, 0);
    EXPECT_EQ(contact.hits, 0);
}

// Flat open ground, no walls.
struct Field {
    World world;
    Field() {
        GameObject& ground = world.CreateObject("Ground");
        ground.GetTransform().SetPosition({0, -1, 0});
        // The box is 2 high and centred at y = -1, so its top face lies at y = 0.
        ground.AddComponent<BoxCollider>(Vec3(2000, 2, 2000));
    }
    // The target has no collider, so a chasing car can drive right over its position instead of
    // being stopped by it.
    GameObject& Target(const Vec3& at) {
        GameObject& t = world.CreateObject("Target");
        t.SetTag("Player");
        t.GetTransform().SetPosition(at);
        return t;
    }
};

TEST(AIDriver, ChasesOrFollowsItsTarget) {
    for (const AINavigationMode mode :
         {AINavigationMode::ChaseTarget, AINavigationMode::FollowTarget}) {
        Field f;
        VehicleController& cop = Car(f.world, "Cop", {0, 0.5f, 0});
        // The target is about 67 units from the car, inside the detection radius of 80 set below.
        GameObject& player = f.Target({60, 0, 30});
        auto& ai = cop.GetGameObject().AddComponent<AIDriver>();
        ai.navigationMode = mode;
        ai.detectionRadius = 80;
        ai.followDistance = 15.0f;
        f.world.RunFor(1.1f, kFrame);  // the first refresh finds the target
        ASSERT_EQ(ai.chaseTarget.Get(), &player);
        float closest = 1e9f;
        for (int i = 0; i < 64 * 14; ++i) {
            f.world.Step(kFrame);
            // The smallest distance is kept over the whole run because a chasing car can run past
            // its target and be far away again by the last step.
            closest = std::min(closest, Distance(cop.GetTransform().GetPosition(),
                                                 player.GetTransform().GetPosition()));
        }
        const float d =
            Distance(cop.GetTransform().GetPosition(), player.GetTransform().GetPosition());
        if (mode == AINavigationMode::ChaseTarget) {
            EXPECT_LT(closest, 3.0f) << "it drives right at it";
        } else {
            // The gap is set to 15. The car may roll in as far as 10, and must end within 20 of
            // the target and almost at rest.
            EXPECT_GT(closest, 10.0f) << "never closer than the gap";
            EXPECT_LT(d, 20.0f);
            EXPECT_LT(cop.GetSpeed(), 3.0f) << "and waits there";
        }
    }
}

TEST(AIDriver, DetectionReportsEntriesLeavesAndTheClosestTarget) {
    Field f;
    VehicleController& cop = Car(f.world, "Cop", {0, 0.5f, 0});
    auto& ai = cop.GetGameObject().AddComponent<AIDriver>();
    ai.SetEnabled(false);  // detection is the frame's business; keep the car still
    ai.detectionRadius = 50;
    GameObject& a = f.Target({40, 0, 0});
    GameObject& b = f.Target({0, 0, 30});
    std::vector<std::string> events;
    // Compares addresses and never reads through the pointer, so the leave hook may hand it any
    // pointer, null included; one that is neither a nor b becomes "?".
    auto name = [&](const GameObject* o) {
        return o == &a ? std::string("a") : o == &b ? "b" : "?";
    };
    ai.onTargetEnter = [&](GameObject& o) { events.push_back("enter " + name(&o)); };
    ai.onTargetInRadius = [&](GameObject& o) { events.push_back("in " + name(&o)); };
    ai.onTargetLeave = [&](GameObject* o, bool byDistance) {
        events.push_back(std::string(byDistance ? "far " : "gone ") + name(o));
    };
    ai.onZoneEmptied = [&] { events.push_back("empty"); };
    ai.onReset = [&] { events.push_back("reset"); };
    // Clears the log, runs one refresh by hand and joins its events, so each expectation below
    // covers exactly one refresh and the order within it.
    auto refresh = [&] {
        events.clear();
        ai.RefreshTargets();
        std::string s;
        for (const auto& e : events) s += (s.empty() ? "" : ", ") + e;
        return s;
    };
    EXPECT_EQ(refresh(), "enter a, in a, enter b, in b");
    EXPECT_EQ(ai.chaseTarget.Get(), &b) << "the closer one";
    EXPECT_EQ(refresh(), "in a, in b");
    // Between 1.0 and 1.1 radii: neither seen nor dropped.
    a.GetTransform().SetPosition({53, 0, 0});
    b.GetTransform().SetPosition({0, 0, 20});
    // With a radius of 50, the target at 53 is too far to be reported as in the zone but closer
    // than the drop limit of 55, so a brings no event and stays listed.
    EXPECT_EQ(refresh(), "in b");
    EXPECT_EQ(ai.targetsInZone.size(), 2u);
    // Hidden: dropped without emptying by distance; then the last one drives off.
    b.SetActive(false);
    EXPECT_EQ(refresh(), "gone b");
    // Target a is still at 53, yet it becomes the chase target because it was kept in the list.
    EXPECT_EQ(ai.chaseTarget.Get(), &a);
    a.GetTransform().SetPosition({80, 0, 0});
    // At 80 it is past the limit of 55. The zone report comes after the leave event, as the list
    // has to lose its last entry first.
    EXPECT_EQ(refresh(), "far a, empty");
    EXPECT_EQ(ai.chaseTarget.Get(), nullptr);
    // The frame loop refreshes once a second.
    a.GetTransform().SetPosition({10, 0, 0});
    ai.SetEnabled(true);
    // The log still holds the events of the last manual refresh, which would make the check for an
    // empty log fail.
    events.clear();
    f.world.RunFor(0.9f, kFrame);
    EXPECT_TRUE(events.empty());
    f.world.RunFor(0.2f, kFrame);
    EXPECT_EQ(events, (std::vector<std::string>{"enter a", "in a"}));
    events.clear();
    ai.ResetDriver();
    // A reset empties the list without reporting a leave for a, so code that counts entries and
    // leaves has to handle onReset too.
    EXPECT_EQ(events, (std::vector<std::string>{"reset"}));
    EXPECT_TRUE(ai.targetsInZone.empty());
}

TEST(AIDriver, BacksOutWhenStuckThenResetsOntoItsRoute) {
    Field f;
    // A wall right in front of the car, its route straight through the wall.
    GameObject& wall = f.world.CreateObject("Wall");
    wall.GetTransform().SetPosition({0, 1, 6});
    // The wall is 1 deep around z = 6, so its near face is at 5.5, three units ahead of the car's
    // origin.
    wall.AddComponent<BoxCollider>(Vec3(40, 2, 1));
    VehicleController& car = Car(f.world, "Stuck", {0, 0.5f, 2.5f});
    auto& ai = car.GetGameObject().AddComponent<AIDriver>();
    ai.SetPoints({{0, 0, 0}, {0, 0, 100}, {0, 0, 200}}, false);
    ai.stuckTime = 2.0f;
    // The first time it is stuck the car tries to back out; the second time leads to the reset.
    ai.resetAfterAttempts = 2;
    bool backedUp = false;
    // Stops at the first stuck report, so that the recovery can be watched from its beginning.
    for (int i = 0; i < 64 * 4 && ai.StuckCount() < 1; ++i) f.world.Step(kFrame);
    ASSERT_EQ(ai.StuckCount(), 1);
    EXPECT_TRUE(ai.IsRecovering());
    for (int i = 0; i < 64; ++i) {
        f.world.Step(kFrame);
        // Latched, because the car may reverse during only part of these steps and drive forward
        // again before the last.
        backedUp = backedUp || car.GetForwardSpeed() < -1.0f;
    }
    EXPECT_TRUE(backedUp);
    for (int i = 0; i < 64 * 8 && ai.ResetCount() < 1; ++i) f.world.Step(kFrame);
    EXPECT_EQ(ai.StuckCount(), 2);
    ASSERT_EQ(ai.ResetCount(), 1);
    // Put back on the route where it was nearest, facing along it, at rest.
    const Vec3 p = car.GetTransform().GetPosition();
    // The route runs along x = 0, so a small x means the car is back on it. A dot product above
    // 0.99 allows a heading error of about 8 degrees.
    EXPECT_LT(std::fabs(p.x), 0.5f);
    EXPECT_GT(glm::dot(car.GetTransform().Forward(), kForward), 0.99f);

    // A hook of the game's replaces the default recovery.
    int hooked = 0;
    ai.onStuck = [&](AIDriver&) { ++hooked; };
    // The wall still blocks the route, so the car gets stuck again. The hook runs once in this
    // span, and the checks below show that neither backing out nor a reset was started.
    for (int i = 0; i < 64 * 4; ++i) f.world.Step(kFrame);
    EXPECT_EQ(hooked, 1);
    EXPECT_FALSE(ai.IsRecovering());
    EXPECT_EQ(ai.ResetCount(), 1);
}

TEST(AIDriver, ACarTheGameHoldsIsNeverStuck) {
    // Before a race's start the AI car waits with control off; a parked or stalled car likewise.
    struct Case {
        const char* name;
        std::function<void(VehicleController&)> hold;
    };
    for (const Case& c :
         {Case{"ControlOff", [](VehicleController& v) { v.SetCanControl(false); }},
          Case{"Handbrake", [](VehicleController& v) { v.SetHandbrakeInput(1.0f); }},
          Case{"EngineOff", [](VehicleController& v) { v.StopEngine(); }}}) {
        Field f;
        VehicleController& car = Car(f.world, "Racer", {0, 0.5f, 0});
        auto& ai = car.GetGameObject().AddComponent<AIDriver>();
        ai.SetPoints({{0, 0, 0}, {0, 0, 300}}, false);
        // The hold has to come after Car(), which switches control on and would undo the
        // ControlOff case.
        c.hold(car);
        f.world.RunFor(12.0f, kFrame);
        EXPECT_EQ(ai.StuckCount(), 0) << c.name;
        EXPECT_EQ(ai.ResetCount(), 0) << c.name;
        // Shows that the hold really kept the car standing; a car that drove off would pass the
        // two checks above for the wrong reason.
        EXPECT_LT(car.GetSpeed(), 1.0f) << c.name;
    }
}

TEST(AIDriver, ThrottleOverrideBacksUpAndHandsBack) {
    Field f;
    VehicleController& car = Car(f.world, "Cop", {0, 0.5f, 0});
    auto& ai = car.GetGameObject().AddComponent<AIDriver>();
    ai.SetPoints({{0, 0, 0}, {0, 0, 300}}, false);
    // With recovery off, backing up can come only from the override and not from an attempt to get
    // unstuck.
    ai.stuckRecovery = false;
    ai.SetThrottleInput(-1.0f);
    f.world.RunFor(2.0f, kFrame);
    EXPECT_LT(car.GetForwardSpeed(), -5.0f);
    ai.SetThrottleInput(1.0f);
    f.world.RunFor(4.0f, kFrame);
    EXPECT_GT(car.GetForwardSpeed(), 20.0f);
    // Disabled, it lets go of the car: an AI car then stands with nobody driving it.
    ai.SetEnabled(false);
    EXPECT_EQ(car.GetDriver(), nullptr);
    // Letting go clears the driver but leaves the car marked as AI driven, so a null driver alone
    // does not mean that the player has it.
    EXPECT_TRUE(car.IsAIDriven());
}

TEST(AIDriver, StopsAtTheEndOfARouteThatStops) {
    Field f;
    VehicleController& car = Car(f.world, "Cab", {0, 0.5f, 0});
    auto& ai = car.GetGameObject().AddComponent<AIDriver>();
    // The first flag keeps the route from looping and the second makes the car stop at its last
    // point, which lies round a bend.
    ai.SetPoints({{0, 0, 0}, {0, 0, 120}, {60, 0, 180}}, false, true);
    for (int i = 0; i < 64 * 25 && !ai.Arrived(); ++i) f.world.Step(kFrame);
    ASSERT_TRUE(ai.Arrived());
    // Gives the car time to settle, since Arrived() can become true while it is still rolling.
    f.world.RunFor(2.0f, kFrame);
    EXPECT_LT(Distance(car.GetTransform().GetPosition(), {60, 0.5f, 180}),
              ai.arriveDistance + 1.0f);
    EXPECT_LT(car.GetSpeed(), 1.0f);
}

}  // namespace
}  // namespace sl::test
