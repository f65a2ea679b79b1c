// The spline and its follower: exact knots, true arc length, and the end events of each wrap mode.
#include <gtest/gtest.h>

#include "platform/Recorder.h"
#include "platform/vehicles/SplineFollower.h"
#include "platform/vehicles/TrackWaypoints.h"

namespace sl::test {
namespace {

std::vector<Vec3> SplineCircle(float r, int n) {
    std::vector<Vec3> pts;
    for (int i = 0; i < n; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
        pts.push_back({r * std::sin(a), 0.0f, r * std::cos(a)});
    }
    return pts;
}

TEST(Spline, PassesThroughEveryPointOpenAndClosed) {
    // Uneven spacing is where a uniform spline would overshoot.
    const std::vector<Vec3> pts{{0, 0, 0}, {2, 0, 1}, {40, 0, 3}, {41, 1, 30}, {0, 0, 60}};
    for (bool closed : {false, true}) {
        const Spline s(pts, closed);
        ASSERT_EQ(s.SegmentCount(), closed ? 5u : 4u);
        for (size_t i = 0; i < s.SegmentCount(); ++i) {
            EXPECT_LT(Distance(s.SegmentPoint(i, 0.0f), pts[i]), 1e-4f) << closed << " " << i;
            EXPECT_LT(Distance(s.SegmentPoint(i, 1.0f), pts[(i + 1) % pts.size()]), 1e-4f)
                << closed << " " << i;
        }
        EXPECT_LT(Distance(s.PositionAt(0.0f), pts[0]), 1e-4f);
        // Open: the far end clamps to the last point; closed: a full length wraps to the first.
        EXPECT_LT(Distance(s.PositionAt(s.Length() * 2.0f), closed ? pts[0] : pts.back()), 1e-3f);
    }
}

TEST(Spline, ArcLengthMeasuresTheCurve) {
    const Spline circle(SplineCircle(50.0f, 12), true);
    EXPECT_NEAR(circle.Length(), 2.0f * kPi * 50.0f, 2.0f * kPi * 50.0f * 0.005f);
    // Equal steps of arc length are equal steps on the ground.
    const float step = circle.Length() / 40.0f;
    for (int i = 0; i < 40; ++i)
        EXPECT_NEAR(Distance(circle.PositionAt(step * i), circle.PositionAt(step * (i + 1))), step,
                    step * 0.02f);
    // Repeated points carry no direction and are dropped rather than dividing by zero.
    const Spline dup({{0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {0, 0, 10}, {0, 0, 20}}, false);
    EXPECT_EQ(dup.Points().size(), 3u);
    EXPECT_NEAR(dup.Length(), 20.0f, 1e-3f);
    EXPECT_TRUE(std::isfinite(dup.PositionAt(7.0f).z));
    EXPECT_NEAR(glm::dot(dup.TangentAt(7.0f), kForward), 1.0f, 1e-4f);
}

struct WrapCase {
    const char* name;
    SplineWrap mode;
    float speed;
    float seconds;
    int ends, beginnings;
    double percent;
};

class SplineFollowerWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(SplineFollowerWrap, EventsAndProgress) {
    const WrapCase& c = GetParam();
    World world;
    GameObject& obj = world.CreateObject("Rider");
    auto& f = obj.AddComponent<SplineFollower>();
    f.points = {{0, 0, 0}, {0, 0, 50}, {0, 0, 100}};  // 100 m straight
    f.wrapMode = c.mode;
    f.followSpeed = c.speed;
    f.RebuildSpline();
    f.Restart(c.speed < 0 ? 1.0 : 0.0);
    int ends = 0, beginnings = 0;
    f.onEndReached = [&] {
        ++ends;
        // The handler already sees the end pose (a loop has wrapped by then).
        if (c.mode != SplineWrap::Loop) {
            EXPECT_NEAR(obj.GetTransform().GetPosition().z, 100.0f, 1.0f);
        }
    };
    f.onBeginningReached = [&] { ++beginnings; };
    f.Follow();
    world.RunFor(c.seconds, kFrame);
    EXPECT_EQ(ends, c.ends);
    EXPECT_EQ(beginnings, c.beginnings);
    EXPECT_NEAR(f.GetPercent(), c.percent, 0.01);
    EXPECT_NEAR(obj.GetTransform().GetPosition().z, 100.0f * static_cast<float>(c.percent), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Spline, SplineFollowerWrap,
    ::testing::Values(WrapCase{"ClampJustShort", SplineWrap::Clamp, 10, 9.9f, 0, 0, 0.99},
                      WrapCase{"ClampEndsOnceAndHolds", SplineWrap::Clamp, 10, 15, 1, 0, 1.0},
                      WrapCase{"ClampBackwardsReachesTheBeginning", SplineWrap::Clamp, -10, 12, 0,
                               1, 0.0},
                      WrapCase{"LoopWrapsEachLap", SplineWrap::Loop, 20, 12.5f, 2, 0, 0.5},
                      WrapCase{"PingPongTurnsAtBothEnds", SplineWrap::PingPong, 10, 25, 1, 1, 0.5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SplineFollower, AnEndHandlerMayHandOverToTheNextOne) {
    // A fly-over chains its legs: each end handler installs the next and still uses its own state.
    World world;
    auto& f = world.CreateObject("Rider").AddComponent<SplineFollower>();
    f.points = {{0, 0, 0}, {0, 0, 50}, {0, 0, 100}};
    f.wrapMode = SplineWrap::Loop;
    f.followSpeed = 40;
    std::vector<std::string> legs;
    const std::string first = "first leg, with a name too long for the small-string buffer";
    f.onEndReached = [&f, &legs, first] {
        f.onEndReached = [&legs] { legs.push_back("second"); };
        legs.push_back(first);
    };
    f.Follow();
    world.RunFor(7.6f, kFrame);  // three laps of 2.5 s
    EXPECT_EQ(legs, (std::vector<std::string>{first, "second", "second"}));
}

TEST(SplineFollower, FacesAlongTheWayItTravelsAndStopHolds) {
    World world;
    GameObject& path = world.CreateObject("Path");
    auto& route = path.AddComponent<TrackWaypoints>();
    for (const Vec3& p : SplineCircle(30.0f, 8)) {
        GameObject& wp = world.CreateObject("WP", &path);
        wp.GetTransform().SetPosition(p);
        route.AddWaypoint(&wp);
    }
    GameObject& obj = world.CreateObject("Rider");
    auto& f = obj.AddComponent<SplineFollower>();
    // Set after creation, as a scene wires it: starting reads the path.
    f.path = &path;
    f.wrapMode = SplineWrap::Loop;
    f.Follow();
    ASSERT_TRUE(f.GetSpline().Closed());
    f.Restart();
    world.RunFor(1.0f, kFrame);
    Vec3 before = obj.GetTransform().GetPosition();
    world.Step(kFrame);
    const Vec3 moved = obj.GetTransform().GetPosition() - before;
    EXPECT_GT(glm::dot(glm::normalize(moved), obj.GetTransform().Forward()), 0.99f);
    f.Stop();
    before = obj.GetTransform().GetPosition();
    world.RunFor(1.0f, kFrame);
    EXPECT_EQ(obj.GetTransform().GetPosition(), before);
}

}  // namespace
}  // namespace sl::test
