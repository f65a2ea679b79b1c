// The proving ground: a closed route on tarmac between the walls, gates across it, grid slots
// on the track.
#include <gtest/gtest.h>

#include "content/TestTrack.h"
#include "platform/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/vehicles/TrackWaypoints.h"

namespace sl::test {
namespace {

TEST(TestTrack, RouteLoopsOnTheTrackThroughEveryGate) {
    World w;
    const content::TestTrackLayout layout;
    const content::TestTrack track = content::BuildTestTrack(w, layout);
    Physics& p = GetPhysics(w);
    auto walls = [&p](const Vec3& at, float r) {
        int n = 0;
        for (Collider* c : p.OverlapSphere(at, r)) n += c->GetGameObject().GetName() != "Ground";
        return n;
    };
    const auto* route = track.route->GetComponent<TrackWaypoints>();
    ASSERT_TRUE(route->loop);
    const std::vector<Vec3> pts = route->Points();
    ASSERT_GE(pts.size(), 8u);
    const float expected = 2 * layout.straightLength + 2 * kPi * layout.turnRadius;
    EXPECT_NEAR(route->Length(), expected, 0.02f * expected);
    for (size_t i = 0; i < pts.size(); ++i) {
        // Tarmac under each point and no wall within reach of a car on the centre line.
        auto ground = p.Raycast(pts[i] + Vec3(0, 1, 0), -kUp, 5);
        ASSERT_TRUE(ground);
        EXPECT_EQ(ground->GetGameObject()->GetName(), "Ground");
        EXPECT_EQ(walls(pts[i] + Vec3(0, 1, 0), layout.trackWidth / 2 - 1), 0) << i;
        // Nothing solid between one point and the next.
        const Vec3 next = pts[(i + 1) % pts.size()];
        EXPECT_FALSE(p.Raycast(pts[i] + Vec3(0, 1, 0), next - pts[i], Distance(pts[i], next)));
    }
    // Driving the route passes every gate, in order, at chassis height.
    std::vector<std::string> passed;
    for (size_t i = 0; i < pts.size(); ++i) {
        const Vec3 a = pts[i] + Vec3(0, 0.8f, 0), b = pts[(i + 1) % pts.size()] + Vec3(0, 0.8f, 0);
        for (const RaycastHit& h : p.RaycastAll(a, b - a, Distance(a, b), kAllLayers, true))
            if (h.collider->IsTrigger()) passed.push_back(h.GetGameObject()->GetName());
    }
    EXPECT_EQ(passed, (std::vector<std::string>{"Gate0", "Gate1", "Gate2", "Gate3"}));
    ASSERT_EQ(track.grid.size(), size_t(layout.gridSlots));
    for (const ObjectRef& slot : track.grid) {
        const Vec3 at = slot->GetTransform().GetPosition();
        EXPECT_EQ(walls(at + Vec3(0, 1, 0), 2.5f), 0) << slot->GetName();
        EXPECT_NEAR(glm::dot(slot->GetTransform().Forward(), kForward), 1.0f, 1e-5f);
    }
}

}  // namespace
}  // namespace sl::test
