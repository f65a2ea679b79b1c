// Offscreen screenshots of real scenes: the picture is not blank and the texts sit where their
// rectangles say. The executable renders (SDL's offscreen driver, Mesa's software GL); the test
// builds the same scene in-process, steps it the same way and reads where each text must be.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "StreetlineBinary.h"
#include "content/Scenes.h"
#include "frontend/Picture.h"
#include "platform/World.h"
#include "platform/script/ScriptRunner.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace sl::frontend {
namespace {

constexpr int kShotW = 1280, kShotH = 720;

std::filesystem::path TempDir() {
    auto d = std::filesystem::temp_directory_path() /
             ("sl_shot_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

// Runs the executable offscreen; returns the picture or fails the test.
Picture Shoot(const std::string& args, const std::filesystem::path& dir) {
    const std::string bin = sl::testing::StreetlineBinary().string();
    const auto out = dir / "shot.png";
    // The software GL driver is loaded and unloaded at run time and leaves a few allocations
    // behind that leak checking cannot even name; the game's own leaks are caught everywhere
    // else, so the rendering child runs without it.
    const std::string cmd =
        "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + bin +
        "' --size " + std::to_string(kShotW) + "x" + std::to_string(kShotH) + " --screenshot '" +
        out.string() + "' " + args + " > '" + (dir / "out.txt").string() + "' 2>&1";
    const int rc = std::system(cmd.c_str());
    EXPECT_EQ(rc, 0) << cmd;
    return LoadPicture(out.string());
}

// The picture has real content: many distinct colours, not one flat fill.
void ExpectNotBlank(const Picture& p) {
    ASSERT_EQ(p.w, kShotW);
    ASSERT_EQ(p.h, kShotH);
    std::set<uint32_t> colours;
    for (int y = 0; y < p.h; y += 7)
        for (int x = 0; x < p.w; x += 7) {
            const unsigned char* px = p.At(x, y);
            colours.insert((px[0] >> 3) << 10 | (px[1] >> 3) << 5 | (px[2] >> 3));
        }
    EXPECT_GT(colours.size(), 20u) << "the picture is (nearly) one colour";
}

// Checks that a live text's first colour run shows inside its rectangle and not in the same
// rectangle moved away by its own width.
void ExpectTextAt(World& w, const Picture& p, const std::string& path) {
    SCOPED_TRACE(path);
    GameObject* o = w.FindPath(path);
    if (!o) o = w.Find(path);
    for (GameObject* c : w.Objects())
        if (!o && c->IsLive() && c->Path().ends_with("/" + path)) o = c;
    ASSERT_NE(o, nullptr) << "no live object " << path;
    auto* text = o->GetComponent<Text>();
    auto* rt = o->GetComponent<RectTransform>();
    ASSERT_TRUE(text && rt);
    Canvas* canvas = Canvas::RootOf(*o);
    ASSERT_NE(canvas, nullptr);
    const auto runs = text->GetRuns();
    ASSERT_FALSE(runs.empty());
    const Rect r = rt->GetCanvasRect();
    const float s = canvas->ScaleFactor();
    const int x0 = static_cast<int>(r.x * s), x1 = static_cast<int>(r.xMax() * s);
    const int y0 = kShotH - static_cast<int>(r.yMax() * s), y1 = kShotH - static_cast<int>(r.y * s);
    const int inside = CountNear(p, x0, y0, x1, y1, runs.front().color);
    const int width = x1 - x0;
    const int elsewhere = std::max(CountNear(p, x0 + width, y0, x1 + width, y1, runs.front().color),
                                   CountNear(p, x0 - width, y0, x1 - width, y1, runs.front().color));
    EXPECT_GT(inside, 15) << "the text's colour is missing from its rectangle";
    EXPECT_GT(inside, elsewhere * 2 + 10) << "the text's colour is as common next to it";
}

// The same scene, stepped as the screenshot mode steps it (1/60 s frames).
struct Replica {
    World world{1};
    explicit Replica(const std::string& scene, int frames, const std::string& script = {}) {
        content::RegisterScenes(world);
        GetScreenSize(world) = ScreenSize{static_cast<float>(kShotW), static_cast<float>(kShotH)};
        if (!script.empty()) {
            ScriptRunner runner(world);
            EXPECT_TRUE(runner.Load(script));
            world.Scenes().Load(scene);
            EXPECT_EQ(runner.Run(), 0);
            world.Step(ScriptRunner::kDefaultFrameLength);
        } else {
            world.Scenes().Load(scene);
            for (int i = 0; i < frames; ++i) world.Step(1.0f / 60.0f);
        }
    }
};

TEST(Screenshot, RunnerTestSceneShowsItsTextsInTheirRectangles) {
    const auto dir = TempDir();
    const Picture p = Shoot("--scene RunnerTest --frames 10 --profile '" + (dir / "p.db").string() + "'", dir);
    ExpectNotBlank(p);
    Replica world("RunnerTest", 10);
    ExpectTextAt(world.world, p, "Title");
    std::filesystem::remove_all(dir);
}

std::string ReadFile(const std::string& path) {
    std::ifstream f(path);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

TEST(Screenshot, FirstRunIntroShowsTheCityAndTheTitle) {
    const auto dir = TempDir();
    const Picture p = Shoot("--scene OpenWorld --frames 150 --profile '" + (dir / "p.db").string() + "'", dir);
    ExpectNotBlank(p);
    Replica world("OpenWorld", 150);
    ASSERT_NE(world.world.Find("IntroStarter"), nullptr) << "a fresh profile starts the intro";
    ExpectTextAt(world.world, p, "IntroTitle");
    std::filesystem::remove_all(dir);
}

TEST(Screenshot, CityHudAfterTheFirstSpawn) {
    const auto dir = TempDir();
    const std::string script = std::string(STREETLINE_SOURCE_DIR) + "/tests/frontend/city_hud.script";
    const Picture p = Shoot("--scene OpenWorld --script '" + script + "' --profile '" +
                                (dir / "p.db").string() + "'",
                            dir);
    ExpectNotBlank(p);
    Replica world("OpenWorld", 0, ReadFile(script));
    ASSERT_NE(world.world.Find("MobileControlsUI"), nullptr);
    ExpectTextAt(world.world, p, "DummyMap/Label");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sl::frontend
