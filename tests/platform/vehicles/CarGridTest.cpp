// The cars' grid: a query finds every point a walk of all of them would, in the same order,
// also at cell borders, for points far out or not finite, and after cars crossed cells.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/Random.h"
#include "platform/vehicles/CarGrid.h"

namespace sl::test {
namespace car_grid_test {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The driver's test for a car worth avoiding: closer than reach and inside the stretch ahead.
bool AheadOf(const Vec3& me, const Quat& rot, float reach, const Vec3& other) {
    const Vec3 d = other - me;
    if (glm::dot(d, d) >= reach * reach) return false;
    const Vec3 local = glm::inverse(rot) * d;
    if (local.z <= 0.0f || local.z >= reach || std::fabs(local.x) >= 3.8f) return false;
    return !(std::fabs(local.y) > 3.0f);
}

std::vector<int> Walked(const std::vector<Vec3>& pts, const Vec3& me, const Quat& rot,
                        float reach) {
    std::vector<int> out;
    for (size_t i = 0; i < pts.size(); ++i)
        if (AheadOf(me, rot, reach, pts[i])) out.push_back(static_cast<int>(i));
    return out;
}

std::vector<int> FromGrid(const CarGrid& g, const std::vector<Vec3>& pts, const Vec3& me,
                          const Quat& rot, float reach) {
    std::vector<int> near;
    g.QueryTurned(me + rot * Vec3(0, 0, reach * 0.5f), rot, Vec3(3.8f, 3.0f, reach * 0.5f), near);
    EXPECT_TRUE(std::is_sorted(near.begin(), near.end()));
    EXPECT_EQ(std::adjacent_find(near.begin(), near.end()), near.end()) << "no point twice";
    std::vector<int> out;
    for (int i : near)
        if (AheadOf(me, rot, reach, pts[static_cast<size_t>(i)])) out.push_back(i);
    return out;
}

struct AheadCase {
    const char* name;
    Vec3 me;
    Vec3 euler;  // the car's pitch, yaw, roll
    float reach;
};

class CarGridAhead : public ::testing::TestWithParam<AheadCase> {};

// Cars scattered round the car, many on cell borders and just either side of them, some at the
// edges of the stretch ahead, some nowhere (not finite, far out).
TEST_P(CarGridAhead, FindsTheSameCarsAsAWalkOfEveryCar) {
    const AheadCase& c = GetParam();
    const Quat rot = Euler(c.euler);
    std::vector<Vec3> pts;
    Random rnd(5);
    for (int i = 0; i < 400; ++i)
        pts.push_back(c.me + Vec3(rnd.Range(-120.0f, 120.0f), rnd.Range(-4.0f, 4.0f),
                                  rnd.Range(-120.0f, 120.0f)));
    for (float k = -6; k <= 6; k += 1.0f)
        for (float e : {-1e-3f, 0.0f, 1e-3f}) {
            pts.push_back({16.0f * k + e, c.me.y, c.me.z + 16.0f * k});
            pts.push_back({c.me.x + 3.0f * k, c.me.y, 16.0f * k + e});
        }
    for (float z : {0.0f, 1e-4f, c.reach * 0.5f, c.reach - 1e-3f, c.reach})
        for (float x : {-3.8f, -3.79f, 0.0f, 3.79f, 3.8f})
            pts.push_back(c.me + rot * Vec3(x, 0, z));
    pts.push_back({kNaN, 0, 0});
    pts.push_back({0, 0, kInf});
    pts.push_back({2e6f, 0, 0});

    CarGrid grid;
    grid.Build(pts);
    const std::vector<int> walked = Walked(pts, c.me, rot, c.reach);
    EXPECT_EQ(FromGrid(grid, pts, c.me, rot, c.reach), walked);
    EXPECT_FALSE(walked.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CarGridAhead,
    ::testing::Values(AheadCase{"NorthOnACorner", {0, 0, 0}, {0, 0, 0}, 57.0f},
                      AheadCase{"EastSlow", {16, 0.5f, -16}, {0, 90, 0}, 12.0f},
                      AheadCase{"Diagonal", {-31.9f, 0, 47.3f}, {0, 45, 0}, 90.0f},
                      AheadCase{"BackwardsTilted", {200, 3, -150}, {8, 180, -5}, 40.0f},
                      AheadCase{"UphillOddHeading", {-500, 20, 800}, {-12, -137, 2}, 160.0f},
                      AheadCase{"FarOut", {90000, 0, -90000}, {0, 10, 0}, 30.0f},
                      // Taller than the rows the grid walks one by one: one pass over them all.
                      AheadCase{"LongReach", {10, 0, -20}, {0, 20, 0}, 1500.0f}),
    [](const ::testing::TestParamInfo<AheadCase>& i) { return std::string(i.param.name); });

TEST(CarGrid, ACarThatCrossedACellIsFoundWhereItIsNow) {
    CarGrid grid(16.0f);
    std::vector<Vec3> pts{{15.9f, 0, 8}, {40, 0, 40}, {-0.1f, 0, -0.1f}};
    grid.Build(pts);
    std::vector<int> near;
    grid.Query({0, 0}, {15.95f, 15.95f}, near);
    EXPECT_EQ(near, (std::vector<int>{0}));

    pts[0] = {16.1f, 0, 8};    // into the next column
    pts[2] = {0.0f, 0, 0.0f};  // onto the corner of the cell it was next to
    grid.Build(pts);
    grid.Query({16.0f, 0}, {31.0f, 15.0f}, near);
    EXPECT_EQ(near, (std::vector<int>{0}));
    grid.Query({-40, -40}, {-17, -17}, near);
    EXPECT_TRUE(near.empty()) << "a far cell holds none of them";
    grid.Query({0, 0}, {0, 0}, near);
    EXPECT_EQ(near, (std::vector<int>{2}));

    // A box that is not a box: every car, as the walk would have looked at every car.
    grid.Query({kNaN, 0}, {1, 1}, near);
    EXPECT_EQ(near, (std::vector<int>{0, 1, 2}));
}

}  // namespace car_grid_test
}  // namespace sl::test
