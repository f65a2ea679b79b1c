// The career settings as scripts set them: `career KEY VALUE`, checked before anything runs.
#include <gtest/gtest.h>

#include "career/CareerScript.h"
#include "career/GameManager.h"
#include "content/Scenes.h"
#include "platform/Preferences.h"
#include "platform/World.h"
#include "profile/ProfileKeys.h"
#include "platform/script/ScriptRunner.h"
#include "platform/net/WebRequest.h"
#include "platform/vehicles/VehicleScript.h"

namespace sl::test {
namespace career_script_test {

TEST(CareerScript, SetsSettingsForTheNextSceneAndRejectsBadLines) {
    World world;
    ScriptRunner runner(world);
    runner.SetOutput(nullptr, nullptr);
    // The commands must be registered before Load, because Load already checks each line against
    // them. Run then carries the lines out.
    RegisterCareerScriptCommands(runner);
    ASSERT_TRUE(runner.Load("career isWin true\ncareer EnemyIndex 2\ncareer MissionName Sam Drag 2 T3\n"));
    EXPECT_EQ(runner.Run(), 0);
    EXPECT_TRUE(GetGameManager(world).isWin);
    EXPECT_EQ(GetCarIndices(world).EnemyIndex, 2);
    EXPECT_EQ(GetGameManager(world).MissionName, "Sam Drag 2 T3") << "the value is the rest of the line";

    // A second world, since isWin is already true in the first and would hide whether the bad
    // script had been applied.
    World other;
    ScriptRunner bad(other);
    bad.SetOutput(nullptr, nullptr);
    RegisterCareerScriptCommands(bad);
    // The first line is valid on its own, but "perhaps" is no truth value and "Nobody" is no
    // setting. The script is refused as a whole, so even the valid line has no effect.
    EXPECT_FALSE(bad.Load("career isWin true\ncareer isCop perhaps\ncareer Nobody 1\n"));
    // The code for a malformed script is set by Load, without any Run. A line that fails while
    // running gives 1, as the hub rows further down show.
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
    // WithDriftRuns extends the vehicle options so that `autopilot mission` can handle a drift
    // scene.
    RegisterVehicleScriptCommands(runner, WithDriftRuns({}));
    // The favour is set before the load, so it is in place when the drift scene starts.
    ASSERT_TRUE(runner.Load("career isWin true\nload DriftLondon\nautopilot mission\n"));
    // Run returns after the autopilot has finished, so the log, the result and the next level can
    // be read straight away.
    EXPECT_EQ(runner.Run(), 0);
    EXPECT_TRUE(world.GetLog().Contains("Autopilot: drift run won; autopilot off"));
    EXPECT_EQ(world.Prefs().GetString(keys::WinStatus), "Win");
    EXPECT_EQ(GetLoadingLevel(world).Level, "Stats");
}

// `autopilot mission` names its event on the hub: a bad name is malformed before anything runs,
// a locked card fails the line, and a busted police screen is a dead end that ends it.
TEST(CareerScript, AutopilotMissionChoosesAnEventOnTheHub) {
    // Card numbers start at 1, so 0 is refused. The others lack a number, name an unknown line,
    // give the police race a number it does not take, or carry one number too many.
    for (const char* bad : {"autopilot mission drag 0", "autopilot mission drift", "autopilot mission fly 1",
                            "autopilot mission police 2", "autopilot mission drag 1 2"}) {
        World world;
        ScriptRunner runner(world);
        runner.SetOutput(nullptr, nullptr);
        RegisterVehicleScriptCommands(runner, WithCareerEvents({}));
        EXPECT_FALSE(runner.Load(std::string(bad) + "\n")) << bad;
    }
    // The profile has no progress, so the third drag card is locked and its line fails with 1. The
    // police row ends in a dead end, which still counts as a completed line and gives 0.
    const struct {
        const char* line;
        int exitCode;
        const char* log;
    } rows[] = {
        {"autopilot mission drag 3", 1, nullptr},
        {"autopilot mission drift 9", 1, nullptr},
        {"autopilot mission police", 0, "Autopilot: career police race is a dead end: busted; autopilot off"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        World world{3};
        content::RegisterScenes(world);
        // Puts the police screen in its busted state. The drag and drift rows run with the same
        // keys.
        world.Prefs().SetString(keys::Busted, "Yes");
        world.Prefs().SetString(keys::ExitAd, "No");
        ScriptRunner runner(world);
        runner.SetOutput(nullptr, nullptr);
        RegisterVehicleScriptCommands(runner, WithCareerEvents({}));
        // The two frames let the hub come up before the autopilot looks for its cards.
        ASSERT_TRUE(runner.Load("load Underground\nframes 2\n" + std::string(r.line) + "\n"));
        EXPECT_EQ(runner.Run(), r.exitCode);
        if (r.log) {
            EXPECT_TRUE(world.GetLog().Contains(r.log));
        }
        EXPECT_EQ(world.Prefs().GetInt(keys::CurrentMission), 0) << "nothing was raced";
    }
}

// `web` sets how the simulated web answers; a bad line is malformed.
TEST(CareerScript, WebSetsTheSimulatedAnswer) {
    World world;
    ScriptRunner runner(world);
    runner.SetOutput(nullptr, nullptr);
    RegisterCareerScriptCommands(runner);
    // One bad line is enough to refuse the script. The same runner then accepts a good one, so a
    // refused Load does not block the next.
    EXPECT_FALSE(runner.Load("web ok\nweb empty now\nweb sideways\n"));
    ASSERT_TRUE(runner.Load("web ok hello there\n"));
    EXPECT_EQ(runner.Run(), 0);
    auto request = GetWeb(world).Get("https://example.com/", 1.0f);
    // The simulated answer is there at once, without a frame being stepped.
    ASSERT_TRUE(request->IsDone());
    EXPECT_TRUE(request->Result().Ok());
    EXPECT_EQ(request->Result().body, "hello there");
    // An empty return value means the setting was accepted. It applies to requests made from then
    // on in this world, as the next one shows.
    EXPECT_EQ(SetSimulatedWeb(world, "down"), "");
    EXPECT_EQ(GetWeb(world).Get("https://example.com/", 1.0f)->Result().status, WebStatus::ConnectionError);
}

}  // namespace career_script_test
}  // namespace sl::test
