// The trail recorder: the "CopSpawn" point follows a car driven fast under control, sample by
// sample, and nothing is sampled without that point.
#include <gtest/gtest.h>

#include "FrameStep.h"
#include "missions/RacerPositionTracker.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/Collider.h"
#include "platform/vehicles/CarCatalog.h"
#include "platform/vehicles/VehicleController.h"

namespace sl::testing {
namespace {

// A car on a long flat ground at full throttle: the held code input while control is off,
// the player's input while it is on.
struct Track {
    World w;
    GameObject* car = nullptr;
    VehicleController* vc = nullptr;
    RacerPositionTracker* tracker = nullptr;

    explicit Track(bool withSpawn) {
        GameObject& ground = w.CreateObject("Ground");
        ground.GetTransform().SetPosition({0, -1, 0});
        ground.AddComponent<BoxCollider>(Vec3(3000, 2, 3000));
        if (withSpawn) w.CreateObject("PlayerCopSpawnPoint").SetTag("CopSpawn");
        SetPlayerVehicleInput(w, [](World&) {
            VehicleInputs in;
            in.throttle = 1.0f;
            return in;
        });
        const CarDefinition* def = CarCatalog::Default().Find("Rook");
        car = w.Instantiate(CarTemplate(*def, "Target"), {0, 0.6f, -1000}, Identity());
        vc = car->GetComponent<VehicleController>();
        vc->SetThrottleInput(1.0f);
        vc->SetCanControl(false);
        tracker = &car->AddComponent<RacerPositionTracker>();
    }
    void RunTo(double t) {
        while (w.GetTime().time + 1e-9 < t) w.Step(kFrame);
    }
    // Frames until the spawn point moves; the time of that frame.
    double RunUntilSampled(double limit) {
        const Vec3 before = Spawn();
        while (Spawn() == before && w.GetTime().time < limit) w.Step(kFrame);
        return w.GetTime().time;
    }
    Vec3 Spawn() { return w.FindWithTag("CopSpawn")->GetTransform().GetPosition(); }
    Vec3 Car() { return car->GetTransform().GetPosition(); }
};

// Samples fall every 2 s from the tracker's start on the first frame (1/64 s).
TEST(RacerPositionTracker, TheSpawnPointFollowsAFastCarUnderControlEverySample) {
    Track t(true);
    // Fast with control off: the samples at 2 and 4 s record nothing.
    t.RunTo(4.5);
    ASSERT_GT(t.vc->GetSpeed(), 20.0f);
    EXPECT_EQ(t.Spawn(), Vec3(0));
    EXPECT_EQ(t.tracker->GetLastRecordedPosition(), Vec3(0));

    // Under control: the point jumps onto the car at the next sample, and stays till the one
    // after.
    t.vc->SetCanControl(true);
    EXPECT_DOUBLE_EQ(t.RunUntilSampled(10.0), 6.0 + 1.0 / 64.0);
    const Vec3 sampled = t.Car();
    EXPECT_EQ(t.Spawn(), sampled);
    EXPECT_EQ(t.tracker->GetLastRecordedPosition(), sampled);
    EXPECT_EQ(t.w.FindWithTag("CopSpawn")->GetTransform().GetRotation(), t.car->GetTransform().GetRotation());
    t.RunTo(7.9);
    EXPECT_EQ(t.Spawn(), sampled);
    EXPECT_GT(Distance(t.Car(), sampled), 5.0f);

    // Not recording: the samples at 8 and 10 s leave it; recording again, the one at 12 s
    // moves it.
    t.tracker->StopRecording();
    t.RunTo(10.5);
    EXPECT_EQ(t.Spawn(), sampled);
    t.tracker->StartRecording();
    EXPECT_DOUBLE_EQ(t.RunUntilSampled(14.0), 12.0 + 1.0 / 64.0);
    EXPECT_EQ(t.Spawn(), t.Car());
}

TEST(RacerPositionTracker, WithoutASpawnPointItSaysSoOnceAndNeverSamples) {
    Track t(false);
    t.vc->SetCanControl(true);
    t.RunTo(9.0);
    ASSERT_GT(t.vc->GetSpeed(), 20.0f);
    EXPECT_EQ(t.w.GetLog().Count("PlayerCopSpawnPoint with tag 'CopSpawn' not found in the scene."), 1u);
    EXPECT_EQ(t.tracker->GetLastRecordedPosition(), Vec3(0));
    EXPECT_EQ(t.tracker->SequenceCount(), 0u);
}

}  // namespace
}  // namespace sl::testing
