// The career settings as scripts set them: `career KEY VALUE`, checked before anything runs.
#include <gtest/gtest.h>

#include "career/CareerScript.h"
#include "career/GameManager.h"
#include "content/Scenes.h"
#include "platform/Preferences.h"
#include "platform/World.h"
#include "profile/ProfileKeys.h"
#include "platform/script/ScriptRunner.h"

namespace sl::test {
namespace career_script_test {

TEST(CareerScript, SetsSettingsForTheNextSceneAndRejectsBadLines) {
    World world;
    ScriptRunner runner(world);
    runner.SetOutput(nullptr, nullptr);
    RegisterCareerScriptCommands(runner);
    ASSERT_TRUE(runner.Load("career isWin true\ncareer EnemyIndex 2\ncareer MissionName Sam Drag 2 T3\n"));
    EXPECT_EQ(runner.Run(), 0);
    EXPECT_TRUE(GetGameManager(world).isWin);
    EXPECT_EQ(GetCarIndices(world).EnemyIndex, 2);
    EXPECT_EQ(GetGameManager(world).MissionName, "Sam Drag 2 T3") << "the value is the rest of the line";

    World other;
    ScriptRunner bad(other);
    bad.SetOutput(nullptr, nullptr);
    RegisterCareerScriptCommands(bad);
    EXPECT_FALSE(bad.Load("career isWin true\ncareer isCop perhaps\ncareer Nobody 1\n"));
    EXPECT_EQ(bad.ExitCode(), 2);
    EXPECT_FALSE(GetGameManager(other).isWin) << "a malformed script runs nothing";
}

// `autopilot mission` in a drift scene drives the run to its hand-over.
TEST(CareerScript, AutopilotMissionPlaysADriftRun) {
    World world{3};
    content::RegisterScenes(world);
    world.Prefs().SetString(keys::DriftTut, "Done");
    ScriptRunner runner(world);
    runner.SetOutput(nullptr, nullptr);
    RegisterCareerScriptCommands(runner);
    RegisterVehicleScriptCommands(runner, WithDriftRuns({}));
    ASSERT_TRUE(runner.Load("career isWin true\nload DriftLondon\nautopilot mission\n"));
    EXPECT_EQ(runner.Run(), 0);
    EXPECT_TRUE(world.GetLog().Contains("Autopilot: drift run won; autopilot off"));
    EXPECT_EQ(world.Prefs().GetString(keys::WinStatus), "Win");
    EXPECT_EQ(GetLoadingLevel(world).Level, "Stats");
}

}  // namespace career_script_test
}  // namespace sl::test
