// Wheel rays answered from each car's cache of the static world around it, pair searches from
// each body's near fixed leaves and step walks over the objects that can be awake drive the cars
// exactly as walks of Bullet's whole tree and of every object (the island manager's among them):
// over speed bumps and loose crates, past a parked car that is hit and wakes, after the bumps are
// moved under the caches and after more are added.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicles/AIDriver.h"
#include "platform/vehicles/CarCatalog.h"
#include "content/TestTrack.h"
#include "platform/vehicles/TrackWaypoints.h"
#include "platform/vehicles/VehicleController.h"

namespace sl::test {
namespace wheel_ray_cache_test {

struct Outcome {
    uint64_t hash = 1469598103934665603ull;
    uint64_t nearRays = 0;
    uint64_t nearPairMoves = 0;
    void Add(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) hash = (hash ^ b[i]) * 1099511628211ull;
    }
};

GameObject& Car(World& world, const std::string& key, const Vec3& at, const Vec3& towards) {
    CarDefinition def;
    def.key = key;
    GameObject& car = *world.Instantiate(CarTemplate(def), at, LookRotation(towards - at));
    auto& vc = *car.GetComponent<VehicleController>();
    vc.ResetCar();
    vc.SetCanControl(true);
    vc.SetAIDriven(true);
    return car;
}

Outcome Drive(bool caches) {
    World world;
    GetPhysics(world).SetNearRayCaches(caches);
    GetPhysics(world).SetNearPairCaches(caches);
    GetPhysics(world).SetStepWalksAwakeOnly(caches);
    const content::TestTrack track = content::BuildTestTrack(world);
    const std::vector<Vec3> pts = track.route->GetComponent<TrackWaypoints>()->Points();
    const size_t n = pts.size();
    GameObject& bumps = world.CreateObject("Bumps");
    for (size_t i = 2; i < n; i += 4) {
        GameObject& b = world.CreateObject("Bump" + std::to_string(i), &bumps);
        b.GetTransform().SetPositionAndRotation(pts[i] + Vec3(0, 0.03f, 0),
                                                LookRotation(pts[(i + 1) % n] - pts[i]));
        b.AddComponent<BoxCollider>(Vec3(14.0f, 0.12f, 1.5f));
    }
    // Loose crates in the lanes: wheels roll onto them while they tumble in the moving set.
    for (size_t i = 3; i < n; i += 7) {
        GameObject& c = world.CreateObject("Crate" + std::to_string(i));
        c.GetTransform().SetPosition(pts[i] + Vec3(0.8f, 0.3f, 0));
        c.AddComponent<BoxCollider>(Vec3(0.6f, 0.5f, 0.6f));
        c.AddComponent<RigidBody>(25.0f);
    }
    for (size_t i = 0; i < 5; ++i) {
        const size_t at = i * n / 5;
        Car(world, "Racer" + std::to_string(i), pts[at] + Vec3(0, 0.5f, 0), pts[(at + 1) % n])
            .AddComponent<AIDriver>()
            .SetPath(track.route.Get());
    }
    Car(world, "Parked", pts[n / 3 + 1] + Vec3(0, 0.5f, 0), pts[n / 3 + 2]);
    for (int step = 0; step < 1500; ++step) {
        if (step == 700) bumps.GetTransform().SetPosition({0.0f, 0.0f, 4.0f});
        if (step == 900) {
            // New static colliders join the world while cars are awake on it.
            for (size_t i = 0; i < n; i += 6) {
                GameObject& b = world.CreateObject("LateBump" + std::to_string(i), &bumps);
                b.GetTransform().SetPositionAndRotation(
                    pts[i] + Vec3(0, 0.03f, 0), LookRotation(pts[(i + 1) % n] - pts[i]));
                b.AddComponent<BoxCollider>(Vec3(14.0f, 0.12f, 1.5f));
            }
        }
        world.Step(0.02f);
    }
    Outcome out;
    for (const GameObject* o : world.Objects()) {
        const Vec3 p = o->GetTransform().GetPosition();
        const Quat r = o->GetTransform().GetRotation();
        out.Add(&p, sizeof p);
        out.Add(&r, sizeof r);
    }
    out.nearRays = GetPhysics(world).GetCounters().nearRays;
    out.nearPairMoves = GetPhysics(world).GetCounters().nearPairMoves;
    return out;
}

TEST(WheelRayCache, CarsDriveBitForBitAsWithRaysThatWalkTheWholeTree) {
    const Outcome cached = Drive(true);
    const Outcome walked = Drive(false);
    EXPECT_GT(cached.nearRays, 20000u) << "most wheel rays came from the caches";
    EXPECT_GT(cached.nearPairMoves, 1000u) << "and most pair searches from the near leaves";
    EXPECT_EQ(walked.nearRays, 0u);
    EXPECT_EQ(walked.nearPairMoves, 0u);
    EXPECT_EQ(cached.hash, walked.hash);
}

}  // namespace wheel_ray_cache_test
}  // namespace sl::test
