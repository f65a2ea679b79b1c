// The AI's driving line: corner radii, the braking plan, and finding one's place on it.
#include <gtest/gtest.h>

#include "platform/vehicles/DrivingLine.h"

namespace sl::test {
namespace {

std::vector<Vec3> LineCircle(float r, int n) {
    std::vector<Vec3> pts;
    for (int i = 0; i < n; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
        pts.push_back({r * std::sin(a), 0.0f, r * std::cos(a)});
    }
    return pts;
}

TEST(DrivingLine, CornerRadiusFitsTheCorner) {
    DrivingLine circle;
    circle.Set(LineCircle(60.0f, 24), true, true, 10.0f);
    ASSERT_TRUE(circle.Loop());
    for (int i = 0; i < 24; ++i) EXPECT_NEAR(circle.CornerRadius(i), 60.0f, 0.6f) << i;

    // A square city corner on 100 m legs: the arc within 10 m of the junction.
    DrivingLine corner;
    corner.Set({{0, 0, 0}, {0, 0, 100}, {100, 0, 100}}, false, true, 10.0f);
    EXPECT_TRUE(std::isinf(corner.CornerRadius(0)));
    EXPECT_NEAR(corner.CornerRadius(1), 10.0f, 1e-3f);
    EXPECT_TRUE(std::isinf(corner.CornerRadius(2)));
    // Short legs bound the cut: half of the 6 m leg.
    corner.Set({{0, 0, 0}, {0, 0, 100}, {6, 0, 100}}, false, true, 10.0f);
    EXPECT_NEAR(corner.CornerRadius(1), 3.0f, 1e-3f);
    // Doubling back leaves no room at all.
    corner.Set({{0, 0, 0}, {0, 0, 50}, {0, 0, 10}}, false, true, 10.0f);
    EXPECT_LT(corner.CornerRadius(1), 1.0f);
    // Heights do not bend a line: a ramp is straight.
    corner.Set({{0, 0, 0}, {0, 5, 50}, {0, 0, 100}}, false, true, 10.0f);
    EXPECT_TRUE(std::isinf(corner.CornerRadius(1)));
}

struct SpeedCase {
    const char* name;
    float distanceBefore;  // from the car to the corner (or to the end)
    bool stopAtEnd;
    float expected;  // m/s
};

class DrivingLineSpeed : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(DrivingLineSpeed, BrakesIntoWhatComes) {
    const SpeedCase& c = GetParam();
    // 1000 m north to a square corner (radius 10 m), then 100 m east.
    DrivingLine line;
    line.Set({{0, 0, 0}, {0, 0, 1000}, {100, 0, 1000}}, false, c.stopAtEnd, 10.0f);
    DrivingLine::Limits lim;
    lim.grip = 8.0f;
    lim.deceleration = 6.0f;
    lim.lookAhead = 400.0f;
    lim.arriveDistance = 2.0f;
    const Vec3 car = c.stopAtEnd && c.distanceBefore < 100.0f
                         ? Vec3{100.0f - c.distanceBefore, 0, 1000}
                         : Vec3{0, 0, 1000.0f - c.distanceBefore};
    const DrivingLine::Where w = line.Locate(car, -1);
    EXPECT_NEAR(line.PlannedSpeed(w, 60.0f, lim), c.expected, 0.01f);
}

// Corner speed sqrt(8 * 10) = 8.944 m/s; braking adds 2 * 6 * d under the root.
INSTANTIATE_TEST_SUITE_P(
    DrivingLine, DrivingLineSpeed,
    ::testing::Values(SpeedCase{"AtTheCorner", 0.0f, false, 8.944f},
                      SpeedCase{"FiftyMetresOut", 50.0f, false, std::sqrt(80.0f + 600.0f)},
                      SpeedCase{"FarEnoughForTopSpeed", 300.0f, false, 60.0f},
                      SpeedCase{"BeyondTheLookAhead", 600.0f, false, 60.0f},
                      // Past the corner, heading for an end that stops: half the arrival
                      // distance short of it the plan reaches 0.
                      SpeedCase{"StoppingAtTheEnd", 20.0f, true, std::sqrt(2.0f * 6.0f * 19.0f)},
                      SpeedCase{"AtTheEnd", 0.5f, true, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DrivingLine, LocatesAlongTheLineAndLooksAhead) {
    DrivingLine loop;
    loop.Set({{0, 0, 0}, {0, 0, 100}, {100, 0, 100}, {100, 0, 0}}, true, true, 10.0f);
    ASSERT_EQ(loop.SegmentCount(), 4);
    // The nearest segment within the window after the hint.
    DrivingLine::Where w = loop.Locate({3, 0, 50}, 0);
    EXPECT_EQ(w.segment, 0);
    EXPECT_NEAR(w.t, 0.5f, 1e-4f);
    EXPECT_NEAR(w.offLine, 3.0f, 1e-4f);
    // At a corner the next leg wins.
    EXPECT_EQ(loop.Locate({0, 0, 100}, 0).segment, 1);
    // The closing leg of a loop, and looking ahead across the start.
    w = loop.Locate({50, 0, -1}, 3);
    EXPECT_EQ(w.segment, 3);
    EXPECT_LT(Distance(loop.PointAhead(w, 60.0f), {0, 0, 10}), 1e-3f);
    EXPECT_TRUE(std::isinf(loop.DistanceToEnd(w)));

    // An open line that does not stop runs on past its end; one that stops holds its end.
    DrivingLine open;
    open.Set({{0, 0, 0}, {0, 0, 10}}, false, false, 10.0f);
    w = open.Locate({0, 0, 5}, -1);
    EXPECT_LT(Distance(open.PointAhead(w, 20.0f), {0, 0, 25}), 1e-3f);
    EXPECT_NEAR(open.DistanceToEnd(w), 5.0f, 1e-4f);
    open.Set({{0, 0, 0}, {0, 0, 10}}, false, true, 10.0f);
    EXPECT_LT(Distance(open.PointAhead(w, 20.0f), {0, 0, 10}), 1e-3f);
}

}  // namespace
}  // namespace sl::test
