// Screen marks of the HUD indicators: on-screen points, edge clamping and arrow angles, and the
// main camera they are seen through.
#include <gtest/gtest.h>

#include "platform/Recorder.h"
#include "platform/vehicles/Camera.h"
#include "platform/vehicles/IndicatorRenderer.h"

namespace sl::test {
namespace {

// A camera at the origin looking along +Z, 60 degrees high, 16:9, on a 1920 x 1080 screen
// with a 60 px margin: the edge box runs from (60, 60) to (1860, 1020).
struct MarkerScene {
    World world;
    Camera& cam;
    IndicatorRenderer& hud;
    MarkerScene()
        : cam(world.CreateObject("Cam").AddComponent<Camera>()),
          hud(world.CreateObject("HudIndicator").AddComponent<IndicatorRenderer>()) {}
    IndicatorTarget& Target(const char* name, const Vec3& at) {
        GameObject& o = world.CreateObject(name);
        o.GetTransform().SetPosition(at);
        return o.AddComponent<IndicatorTarget>();
    }
};

struct EdgeCase {
    const char* name;
    Vec3 point;
    bool onScreen;
    Vec2 screen;
    float angle;
};

class IndicatorProject : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(IndicatorProject, ClampsToTheEdgeWithTheArrowTowardTheTarget) {
    const EdgeCase& c = GetParam();
    MarkerScene s;
    const IndicatorProjection p = IndicatorRenderer::Project(s.cam, c.point, {1920, 1080}, 60.0f);
    EXPECT_EQ(p.onScreen, c.onScreen);
    EXPECT_NEAR(p.screen.x, c.screen.x, 0.5f);
    EXPECT_NEAR(p.screen.y, c.screen.y, 0.5f);
    EXPECT_NEAR(p.arrowAngle, c.angle, 0.01f);
}

// tan(30 deg) * 16/9 = 1.0264: a point at x = z * 1.0264 sits on the right screen edge.
INSTANTIATE_TEST_SUITE_P(
    Indicator, IndicatorProject,
    ::testing::Values(EdgeCase{"AheadIsTheCentre", {0, 0, 10}, true, {960, 540}, 0},
                      EdgeCase{"OnScreenRightHalf", {5.132f, 0, 10}, true, {960 + 480, 540}, 0},
                      EdgeCase{"FarRight", {100, 0, 10}, false, {1860, 540}, 0},
                      EdgeCase{"FarLeft", {-100, 0, 10}, false, {60, 540}, 180},
                      EdgeCase{"HighAbove", {0, 100, 10}, false, {960, 60}, 90},
                      EdgeCase{"FarBelow", {0, -100, 10}, false, {960, 1020}, -90},
                      // Equal pixel offsets up and right: the short side of the box clamps first.
                      EdgeCase{"UpRightDiagonal", {57.735f, 57.735f, 10}, false, {1440, 60}, 45},
                      // Behind: the arrow points the way to turn, not the mirrored projection.
                      EdgeCase{"BehindRight", {10, 0, -10}, false, {1860, 540}, 0},
                      EdgeCase{"BehindLeft", {-10, 0, -10}, false, {60, 540}, 180},
                      EdgeCase{"StraightBehindPointsDown", {0, 0, -10}, false, {960, 1020}, -90}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Indicator, FollowsTheCameraPose) {
    MarkerScene s;
    // Turned right by 90 degrees, the camera sees +X ahead: a point at +Z is now to its left.
    s.cam.GetTransform().SetRotation(Euler(0, 90, 0));
    s.cam.GetTransform().SetPosition({0, 0, 0});
    const auto p = IndicatorRenderer::Project(s.cam, {0, 0, 50}, {1920, 1080}, 60.0f);
    EXPECT_FALSE(p.onScreen);
    EXPECT_NEAR(p.arrowAngle, 180.0f, 0.01f);
    EXPECT_TRUE(IndicatorRenderer::Project(s.cam, {50, 0, 0}, {1920, 1080}, 60.0f).onScreen);
}

TEST(Indicator, MarksHonourTheSwitchesAndTheStyles) {
    MarkerScene s;
    IndicatorTarget& cop = s.Target("Cop", {0, 0, 20});
    IndicatorTarget& far = s.Target("Far", {500, 0, 20});
    IndicatorTarget& hidden = s.Target("Hidden", {0, 0, 30});
    cop.onScreen.icon = "CopIcon";
    cop.offset = {0, 2, 0};  // over the roof
    hidden.GetGameObject().SetActive(false);

    auto marks = s.hud.Marks();
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].target.Get(), &cop);
    EXPECT_TRUE(marks[0].projection.onScreen);
    EXPECT_EQ(marks[0].style.icon, "CopIcon");
    EXPECT_LT(marks[0].projection.screen.y, 540.0f) << "the offset lifts the marker";
    EXPECT_NEAR(marks[0].distance, Distance(Vec3(0), Vec3(0, 2, 20)), 1e-4f);
    EXPECT_EQ(marks[1].target.Get(), &far);
    EXPECT_FALSE(marks[1].projection.onScreen);
    EXPECT_EQ(marks[1].style.icon, "Arrow");

    // A taken-out cop: cross marker, no edge arrow.
    far.offScreen.enabled = false;
    cop.onScreen.icon = "Cross";
    marks = s.hud.Marks();
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].style.icon, "Cross");

    // One switch hides them all; a disabled target is not marked at all.
    s.hud.visible = false;
    EXPECT_TRUE(s.hud.Marks().empty());
    s.hud.visible = true;
    cop.SetEnabled(false);
    EXPECT_TRUE(s.hud.Marks().empty());
    EXPECT_TRUE(s.hud.Targets().size() == 1u && s.hud.Targets()[0] == &far);
}

TEST(Camera, MainIsTheLiveCameraOfHighestDepth) {
    World world;
    EXPECT_EQ(Camera::Main(world), nullptr);
    Camera& car = world.CreateObject("CarCamera").AddComponent<Camera>();
    Camera& garage = world.CreateObject("GarageCamera").AddComponent<Camera>();
    Camera& menu = world.CreateObject("MenuCamera").AddComponent<Camera>();
    garage.depth = 5;
    menu.depth = 5;
    EXPECT_EQ(Camera::Main(world), &garage) << "a tie goes to the earliest";
    garage.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(world), &menu);
    menu.SetEnabled(false);
    EXPECT_EQ(Camera::Main(world), &car);
    // Projection round trip through a viewport ray.
    car.GetTransform().SetPositionAndRotation({3, 1, -2}, Euler(10, 35, 0));
    const Vec3 dir = car.ViewportToRayDirection({0.8f, 0.3f});
    const Vec3 vp = car.WorldToViewportPoint(car.Position() + dir * 25.0f);
    EXPECT_NEAR(vp.x, 0.8f, 1e-4f);
    EXPECT_NEAR(vp.y, 0.3f, 1e-4f);
    EXPECT_GT(vp.z, 0.0f);
    EXPECT_TRUE(car.InFront(car.Position() + dir));
}

}  // namespace
}  // namespace sl::test
