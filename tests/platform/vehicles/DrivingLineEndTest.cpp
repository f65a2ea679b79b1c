// The distance to the end of a line that stops there: summed only as far as a question needs,
// with the same answers as the whole sum, and the same braking plan to the end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/Random.h"
#include "platform/vehicles/DrivingLine.h"

namespace sl::test {
namespace driving_line_end_test {

// A winding street of short, uneven legs: sums of many terms, where rounding shows.
std::vector<Vec3> Winding(int n) {
    Random rnd(3);
    std::vector<Vec3> pts{{0, 0, 0}};
    for (int i = 1; i < n; ++i)
        pts.push_back(pts.back() +
                      Vec3(rnd.Range(-7.0f, 7.0f), rnd.Range(-0.5f, 0.5f), rnd.Range(3.0f, 17.0f)));
    return pts;
}

TEST(DrivingLineEnd, ASumCutShortStillAnswersEveryQuestionAsTheWholeSum) {
    DrivingLine line;
    line.Set(Winding(300), false, true, 10.0f);
    Random rnd(9);
    for (int k = 0; k < 200; ++k) {
        const Vec3 p = line.Points()[static_cast<size_t>(rnd.Range(0, 300))] +
                       Vec3(rnd.Range(-4.0f, 4.0f), 0, rnd.Range(-4.0f, 4.0f));
        const DrivingLine::Where w = line.Locate(p, -1);
        const float whole = line.DistanceToEnd(w);
        for (float enough : {0.0f, 3.0f, 50.0f, 400.0f, 1e9f}) {
            const float cut = line.DistanceToEnd(w, enough);
            if (whole <= enough)
                EXPECT_EQ(std::memcmp(&cut, &whole, sizeof(float)), 0) << k << " " << enough;
            else
                EXPECT_GT(cut, enough) << k;
            EXPECT_EQ(cut + w.offLine <= enough, whole + w.offLine <= enough);
        }
    }
}

struct PlanCase {
    const char* name;
    float vMax;
    float deceleration;
};

class DrivingLineEndPlan : public ::testing::TestWithParam<PlanCase> {};

// The plan of a line that stops is the one that runs on, capped by braking to the end over the
// whole distance, bit for bit.
TEST_P(DrivingLineEndPlan, BrakingToTheEndIsPlannedOverTheWholeDistance) {
    const PlanCase& c = GetParam();
    const std::vector<Vec3> pts = Winding(400);
    DrivingLine stops, runsOn;
    stops.Set(pts, false, true, 10.0f);
    runsOn.Set(pts, false, false, 10.0f);
    DrivingLine::Limits lim;
    lim.deceleration = c.deceleration;
    for (size_t i = 0; i < pts.size(); i += 3) {
        const DrivingLine::Where w = stops.Locate(pts[i] + Vec3(0.7f, 0, 0.3f), -1);
        const float left = std::max(stops.DistanceToEnd(w) - lim.arriveDistance * 0.5f, 0.0f);
        const float expected = std::min(runsOn.PlannedSpeed(w, c.vMax, lim),
                                        std::sqrt(2.0f * lim.deceleration * left));
        const float planned = stops.PlannedSpeed(w, c.vMax, lim);
        EXPECT_EQ(std::memcmp(&planned, &expected, sizeof(float)), 0)
            << "at point " << i << ": " << planned << " vs " << expected;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrivingLineEndPlan,
    ::testing::Values(PlanCase{"City", 25.0f, 7.0f}, PlanCase{"Fast", 90.0f, 7.0f},
                      PlanCase{"SoftBrakes", 60.0f, 0.8f}, PlanCase{"NoBrakes", 40.0f, 0.0f},
                      PlanCase{"Unbounded", std::numeric_limits<float>::infinity(), 7.0f}),
    [](const ::testing::TestParamInfo<PlanCase>& i) { return std::string(i.param.name); });

}  // namespace driving_line_end_test
}  // namespace sl::test
