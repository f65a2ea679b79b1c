// Trigger and collision reports: one per (trigger, body) pair, shown / hidden / destroyed
// bodies and triggers, the carrier of a moving trigger, collision data and order, layers.
#include <gtest/gtest.h>

#include "platform/physics/PhysicsFixture.h"

namespace sl::test {
namespace {

// A car-like body of three colliders on child objects, and a gate across its path.
struct Scene {
    World world;
    Trace trace;
    GameObject* car = nullptr;
    GameObject* gate = nullptr;

    Scene() {
        // Without gravity the car keeps its height of 0.8 and moves only as a test sets its
        // velocity.
        GetPhysics(world).SetGravity({0, 0, 0});
        // The gate is a trigger 1 m thick at z = 0. The car starts at z = -10 with its nose 2.25 m
        // ahead of its centre, so it begins well clear.
        gate = &StaticBox(world, "Gate", {0, 3, 0}, {10, 6, 1}, 0, true);
        gate->AddComponent<ContactLog>(&trace);
        car = &world.CreateObject("Car");
        car->GetTransform().SetPosition({0, 0.8f, -10});
        car->AddComponent<RigidBody>(1000.0f);
        car->AddComponent<ContactLog>(&trace);
        const Vec3 parts[][2] = {{{0, 0, 0}, {1.8f, 0.5f, 4}},
                                 {{0, 0.5f, -0.3f}, {1.4f, 0.5f, 2}},
                                 {{0, -0.1f, 2.1f}, {1.8f, 0.3f, 0.3f}}};
        // Each part is a child with a collider but no body of its own, so it counts toward the
        // car's body. Reports therefore name Car and not Part.
        for (const auto& p : parts) {
            GameObject& c = world.CreateObject("Part", car);
            c.GetTransform().SetLocalPosition(p[0]);
            c.AddComponent<BoxCollider>(p[1]);
        }
    }
    RigidBody& Body() { return *car->GetComponent<RigidBody>(); }
    void PlaceInGate() { Body().PlaceAtRest({0, 0.8f, 0}, Identity()); }
    // Writes a marker into the same trace as the reports, so an expected string fixes when a
    // report came as well as which one.
    void Mark(const char* m) { trace.push_back(m); }
};

struct TriggerCase {
    const char* name;
    std::function<void(Scene&)> run;
    const char* expected;
};

class Triggers : public ::testing::TestWithParam<TriggerCase> {};

// Each case gets a new scene and the whole trace is compared, so an extra, missing or misplaced
// report fails it.
TEST_P(Triggers, Report) {
    Scene s;
    GetParam().run(s);
    EXPECT_EQ(Join(s.trace), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, Triggers,
    ::testing::Values(
        TriggerCase{"OneEnterAndExitPerBodyThoughItHasThreeColliders",
                    [](Scene& s) {
                        s.Body().SetVelocity({0, 0, 10});
                        Ticks(s.world, 150);
                    },
                    "Gate.TriggerEnter(Car) Car.TriggerEnter(Gate) "
                    "Gate.TriggerExit(Car) Car.TriggerExit(Gate)"},
        TriggerCase{"ShownWithTheBodyInsideEntersAfterTheNextStep",
                    [](Scene& s) {
                        // The car is put inside while the gate is hidden, and five ticks pass in
                        // silence. Showing the gate reports nothing by itself; the enter arrives
                        // with the next tick, between the two markers.
                        s.gate->SetActive(false);
                        s.PlaceInGate();
                        Ticks(s.world, 5);
                        s.gate->SetActive(true);
                        s.Mark("|shown");
                        Ticks(s.world, 1);
                        s.Mark("|step");
                        Ticks(s.world, 5);
                    },
                    "|shown Gate.TriggerEnter(Car) Car.TriggerEnter(Gate) |step"},
        TriggerCase{"AHiddenTriggerSaysNothingNotEvenAnExit",
                    [](Scene& s) {
                        s.PlaceInGate();
                        Ticks(s.world, 2);
                        s.gate->SetActive(false);
                        s.Mark("|hidden");
                        s.Body().SetVelocity({0, 0, 10});
                        Ticks(s.world, 100);
                        // Set back in front of the gate for a second pass, so the case covers
                        // leaving a hidden trigger and also entering one.
                        s.Body().PlaceAtRest({0, 0.8f, -10}, Identity());
                        s.Body().SetVelocity({0, 0, 10});
                        Ticks(s.world, 150);
                    },
                    "Gate.TriggerEnter(Car) Car.TriggerEnter(Gate) |hidden"},
        TriggerCase{"ADisabledTriggerColliderIsHiddenToo",
                    [](Scene& s) {
                        s.gate->GetComponent<BoxCollider>()->SetEnabled(false);
                        s.Body().SetVelocity({0, 0, 10});
                        Ticks(s.world, 150);
                    },
                    ""},
        TriggerCase{"ABodyHiddenInsideGivesTheTriggerAnExit",
                    [](Scene& s) {
                        s.PlaceInGate();
                        Ticks(s.world, 2);
                        // The exit comes after the marker, so it is sent by a later tick and not
                        // from within SetActive. Only the gate hears it; the hidden car's own log
                        // stays quiet.
                        s.car->SetActive(false);
                        s.Mark("|hidden");
                        Ticks(s.world, 5);
                    },
                    "Gate.TriggerEnter(Car) Car.TriggerEnter(Gate) |hidden Gate.TriggerExit(Car)"},
        TriggerCase{"ADestroyedBodyIsNeverReportedAgain",
                    [](Scene& s) {
                        s.PlaceInGate();
                        Ticks(s.world, 2);
                        // Unlike hiding, destroying the body gives the gate no exit, so code that
                        // counts bodies inside a trigger cannot rely on one.
                        s.world.Destroy(s.car);
                        s.Mark("|destroyed");
                        Ticks(s.world, 5);
                    },
                    "Gate.TriggerEnter(Car) Car.TriggerEnter(Gate) |destroyed"},
        TriggerCase{
            "ATriggerOnABodyReportsToItsCarrierAndNeverSeesItsOwnBody",
            [](Scene& s) {
                // The gate is out of the way, so only the sensor's reports reach the trace.
                s.gate->SetActive(false);
                GameObject& sensor = s.world.CreateObject("Sensor", s.car);
                // The sphere overlaps the car's own colliders from the start. Nothing is logged
                // before the marker, which shows that a trigger ignores the body carrying it.
                sensor.AddComponent<SphereCollider>(3.0f).SetTrigger(true);
                sensor.AddComponent<ContactLog>(&s.trace);
                // The near face of the post is at x = 2.25, outside the car's half width of 0.9
                // but within the 3 m sphere, so the car passes without a collision. No exit is
                // expected, so the run has to end with the post still inside.
                StaticBox(s.world, "Post", {2.5f, 0.8f, 0}, {0.5f, 2, 0.5f})
                    .AddComponent<ContactLog>(&s.trace);
                Ticks(s.world, 3);
                s.Mark("|go");
                s.Body().SetVelocity({0, 0, 5});
                Ticks(s.world, 100);
            },
            "|go Sensor.TriggerEnter(Post) Car.TriggerEnter(Post) Post.TriggerEnter(Sensor)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Physics, TriggerStayComesEveryStepAfterTheEnter) {
    World w;
    Trace t;
    GetPhysics(w).SetGravity({0, 0, 0});
    // The last argument makes this log record stays too; the logs in the scene above are added
    // without it.
    StaticBox(w, "Zone", {0, 0, 0}, {4, 4, 4}, 0, true).AddComponent<ContactLog>(&t, true);
    BodyBox(w, "Box", {0, 0, 0}, {1, 1, 1});
    Ticks(w, 10);
    ASSERT_EQ(t.size(), 10u);
    EXPECT_EQ(t.front(), "Zone.TriggerEnter(Box)");
    // Ten ticks give ten reports, one enter and nine stays, so the step that brings the enter
    // brings no stay.
    EXPECT_EQ(std::count(t.begin(), t.end(), "Zone.TriggerStay(Box)"), 9);
}

TEST(Physics, CollisionsReportBothSidesInSerialOrderWithSpeedAndContacts) {
    World w;
    Trace t;
    GetPhysics(w).SetGravity({0, 0, 0});
    // A is created before B, and the expected traces list A's report first for both the enter and
    // the exit.
    GameObject& a = BodyBox(w, "A", {0, 0, -3}, {1, 1, 1});
    GameObject& b = BodyBox(w, "B", {0, 0, 3}, {1, 1, 1});
    auto& la = a.AddComponent<ContactLog>(&t);
    b.AddComponent<ContactLog>(&t);
    a.GetComponent<RigidBody>()->SetVelocity({0, 0, 5});
    b.GetComponent<RigidBody>()->SetVelocity({0, 0, -5});
    Ticks(w, 40);
    EXPECT_EQ(Join(t), "A.CollisionEnter(B) B.CollisionEnter(A)");
    EXPECT_GE(la.last.contactCount, 1);
    // The bodies close at 5 m/s each, so their relative speed is 10.
    EXPECT_NEAR(la.last.relativeSpeed, 10.0f, 0.5f);
    // A is on the -z side, so for A the normal points along -z.
    EXPECT_LT(la.last.normal.z, -0.9f);  // from the other body towards the receiver
    // Cleared so that the next comparison holds just what the separation reports.
    t.clear();
    a.GetComponent<RigidBody>()->SetVelocity({0, 0, -5});
    b.GetComponent<RigidBody>()->SetVelocity({0, 0, 5});
    Ticks(w, 5);
    EXPECT_EQ(Join(t), "A.CollisionExit(B) B.CollisionExit(A)");
}

TEST(Physics, ABodyHiddenInContactGivesTheOtherSideAnExit) {
    World w;
    Trace t;
    Ground(w).AddComponent<ContactLog>(&t);
    // The underside of the box starts 0.1 above the ground, so it has to fall and land for the
    // enter to come. Only the ground has a log, hence one line for each event.
    GameObject& box = BodyBox(w, "Box", {0, 0.6f, 0}, {1, 1, 1});
    Ticks(w, 30);
    EXPECT_EQ(Join(t), "Ground.CollisionEnter(Box)");
    box.SetActive(false);
    Ticks(w, 2);
    EXPECT_EQ(Join(t), "Ground.CollisionEnter(Box) Ground.CollisionExit(Box)");
}

TEST(Physics, LayersThatDoNotCollidePassThroughEachOther) {
    World w;
    Physics& p = GetPhysics(w);
    // The pair is switched off as (8, 9) and read back below as (9, 8), so the order of the layers
    // makes no difference. Layer 9 still collides with itself, so other pairs are left alone.
    p.SetLayerCollision(8, 9, false);
    Ground(w, 100, 8);
    // Stays on its default layer as the control: it lands with its centre at 0.5, half its height,
    // while the ghost falls through the same ground.
    GameObject& solid = BodyBox(w, "Solid", {-2, 1, 0}, {1, 1, 1});
    GameObject& ghost = BodyBox(w, "Ghost", {2, 1, 0}, {1, 1, 1});
    ghost.SetLayer(9);
    Ticks(w, 50);
    EXPECT_NEAR(solid.GetTransform().GetPosition().y, 0.5f, 0.02f);
    EXPECT_LT(ghost.GetTransform().GetPosition().y, -2.0f);
    EXPECT_FALSE(p.GetLayerCollision(9, 8));
    EXPECT_TRUE(p.GetLayerCollision(9, 9));
    // Back on: a ghost dropped again lands.
    p.SetLayerCollision(8, 9, true);
    // The ghost is already below the ground, so it must be lifted back above it before it can
    // land.
    ghost.GetComponent<RigidBody>()->PlaceAtRest({2, 1, 0}, Identity());
    Ticks(w, 80);
    EXPECT_NEAR(ghost.GetTransform().GetPosition().y, 0.5f, 0.02f);
}

}  // namespace
}  // namespace sl::test
