// A damaged data file never stops a scene: the open world builds on a data folder whose
// world.json is broken, with the built-in settings and one line naming the file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "content/Scenes.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/vehicles/CarCatalog.h"
#include "world/GameplayManager.h"
#include "world/TransitionOverlay.h"

namespace sl {
namespace {

namespace fs = std::filesystem;

// The shipped data folder, every entry linked into a folder of its own but world.json, which
// each case writes itself. STREETLINE_DATA points there while the fixture lives.
class DamagedWorldFile : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path shipped = DataDirectory();
        dir_ = fs::temp_directory_path() / ("streetline-damaged-data-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        for (const auto& entry : fs::directory_iterator(shipped))
            if (entry.path().filename() != "world.json")
                fs::create_symlink(entry.path(), dir_ / entry.path().filename());
        if (const char* old = std::getenv("STREETLINE_DATA")) saved_ = old;
        ::setenv("STREETLINE_DATA", dir_.c_str(), 1);
    }
    void TearDown() override {
        if (saved_)
            ::setenv("STREETLINE_DATA", saved_->c_str(), 1);
        else
            ::unsetenv("STREETLINE_DATA");
        fs::remove_all(dir_);
    }
    fs::path WorldFile() const { return dir_ / "world.json"; }

    fs::path dir_;
    std::optional<std::string> saved_;
};

TEST_F(DamagedWorldFile, TheOpenWorldStillBuildsWithTheBuiltInSettings) {
    const struct {
        const char* name;
        const char* text;  // null: world.json is a folder
    } cases[] = {
        {"a folder", nullptr},
        {"a number beyond a double", R"({"transitionDuration": 1e400, "overlay": {"hold": 9}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(WorldFile());
        if (c.text)
            std::ofstream(WorldFile()) << c.text;
        else
            fs::create_directories(WorldFile());

        World world(1);
        content::RegisterScenes(world);
        ASSERT_TRUE(world.Scenes().Load("OpenWorld"));
        for (int i = 0; i < 16; ++i) world.Step(1.0f / 64.0f);

        const GameplayManager* hub = world.FindComponent<GameplayManager>();
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(hub->transitionDuration, 0.5f);
        const GameObject* transition = hub->Transition.Get();
        ASSERT_NE(transition, nullptr);
        EXPECT_EQ(transition->GetComponent<TransitionOverlay>()->Hold, 1.25f);
        EXPECT_EQ(world.GetLog().Count("world.json"), 1u);
        EXPECT_TRUE(world.GetLog().Contains("OpenWorld: "));
        EXPECT_EQ(world.GetLog().Count("missing reference"), 0u);
    }
}

}  // namespace
}  // namespace sl
