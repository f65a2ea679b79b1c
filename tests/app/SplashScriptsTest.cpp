// The splash as scripted (tests/app/scripts): the first and the second start on one profile,
// as a player would meet them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/Scenes.h"
#include "platform/Preferences.h"
#include "platform/World.h"
#include "platform/script/ScriptRunner.h"

namespace sl {
namespace splash_scripts_test {

// The scripted first and second start (tests/app/scripts), on one profile as a player would.
TEST(SplashScripts, TheFirstAndTheSecondStartPlayAsScripted) {
    const std::filesystem::path source = STREETLINE_SOURCE_DIR;
    const auto profile = std::filesystem::temp_directory_path() / ("streetline-splash-script-" + std::to_string(getpid()) + ".db");
    std::filesystem::remove(profile);
    for (const char* script : {"splash.script", "splash_second_start.script"}) {
        SCOPED_TRACE(script);
        World world(1);
        content::RegisterScenes(world);
        ScriptRunner runner(world);
        runner.SetOutput(nullptr, stderr);
        ASSERT_TRUE(runner.LoadFile(source / "tests/app/scripts" / script));
        world.SetPreferences(std::make_unique<Preferences>(profile, &world.GetLog()));
        world.Scenes().Load("Splash");
        EXPECT_EQ(runner.Run(), ScriptRunner::kPassed);
        world.Quit();
    }
    std::filesystem::remove(profile);
}

}  // namespace splash_scripts_test
}  // namespace sl
