// Each graphics quality level's render settings, measured on what the window draws: the 3D
// view's resolution, the cars' shadows and how far the view reaches.
#include "frontend/RenderQuality.h"

#include <gtest/gtest.h>

#include <memory>

#include "frontend/GlRenderer.h"
#include "frontend/Offscreen.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "platform/vehicles/Camera.h"
#include "platform/vehicles/CarCatalog.h"

namespace sl::frontend {
namespace render_quality_test {

TEST(RenderQuality, TheShippedLevelsCostMoreAsTheyRise) {
    Log log;
    const RenderQualityTable t = LoadRenderQualities(Localization::DataDir() / "quality.json", log);
    EXPECT_FALSE(log.Contains("Quality")) << "the shipped file reads cleanly";
    for (size_t i = 1; i < t.size(); ++i) {
        EXPECT_GE(t[i].resolutionScale, t[i - 1].resolutionScale) << i;
        EXPECT_GE(t[i].drawDistance, t[i - 1].drawDistance) << i;
        EXPECT_GE(t[i].shadows, t[i - 1].shadows) << i;
    }
    EXPECT_LT(t.front().resolutionScale, 1.0f);
    EXPECT_FALSE(t.front().shadows);
    EXPECT_TRUE(t.back().shadows);
}

TEST(RenderQuality, TheLevelDecidesResolutionShadowsAndReach) {
    World w;
    GameObject& cam = w.CreateObject("Cam");
    cam.AddComponent<Camera>().farClip = 3000.0f;
    cam.GetTransform().SetPosition({0, 3, -10});
    ASSERT_NE(SpawnCar(w, "Rook", {0, 0, 5}, Quat(1, 0, 0, 0)), nullptr);
    // Two towers straight ahead, one beyond the lowest level's reach and one beyond all but
    // the highest's.
    auto material = std::make_shared<Material>();
    for (float z : {450.0f, 1800.0f}) {
        GameObject& tower = w.CreateObject("Tower");
        tower.GetTransform().SetPosition({0, 40, z});
        tower.AddComponent<MeshRenderer>(Shape::Box, Vec3(60, 80, 60), material);
    }
    Offscreen screen(w);
    OPEN_OR_SKIP(screen);
    const RenderQualityTable table = LoadRenderQualities(Localization::DataDir() / "quality.json", w.GetLog());
    RenderStats drawn[kQualityLevelCount];
    for (int level = 0; level < kQualityLevelCount; ++level) {
        GetServices(w).SetQualityLevel(level);
        ASSERT_TRUE(screen.Frame());
        drawn[level] = screen.Window().LastRenderStats();
        const RenderQuality& q = table[static_cast<size_t>(level)];
        SCOPED_TRACE(level);
        EXPECT_EQ(drawn[level].renderWidth, static_cast<int>(Offscreen::kWidth * q.resolutionScale));
        EXPECT_EQ(drawn[level].farPlane, q.drawDistance);
        EXPECT_EQ(drawn[level].shadows, q.shadows ? 1 : 0);
    }
    // Shapes besides the shadows: both towers, and nothing else, out of the lowest reach.
    const auto shapes = [&](int level) { return drawn[level].instances - drawn[level].shadows; };
    EXPECT_EQ(shapes(5) - shapes(0), 2);
    EXPECT_EQ(shapes(5) - shapes(3), 1);
}

}  // namespace render_quality_test
}  // namespace sl::frontend
