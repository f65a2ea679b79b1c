// streetline: the game's executable. In a window by default; headless it runs a script, the
// demo script, or a number of frames against a scene. Options: platform/script/HeadlessOptions.h; the script
// language: docs/SCRIPTS.md.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ads/CheckConnection.h"
#include "career/CareerScript.h"
#include "career/GameManager.h"
#include "content/Scenes.h"
#include "menus/MenuScript.h"
#include "missions/MissionAutopilot.h"
#include "platform/World.h"
#include "platform/net/WebRequest.h"
#include "platform/script/HeadlessOptions.h"
#include "platform/script/ScriptRunner.h"
#include "platform/ui/Canvas.h"
#include "platform/vehicles/CarCatalog.h"
#include "platform/vehicles/VehicleScript.h"
#include "undercover/HeliScript.h"

#ifdef STREETLINE_WITH_WINDOW
#include "frontend/App.h"
#endif

namespace {

constexpr float kFrameLength = sl::ScriptRunner::kDefaultFrameLength;
constexpr const char* kStartScene = "Splash";

// Window-only options, taken off the command line before the shared parser sees it.
constexpr const char* kFrameStats = "--frame-stats";

int Usage(const std::string& why) {
    std::fprintf(stderr,
                 "streetline: %s\n%s"
                 "in a window or a --screenshot run, --frame-stats prints the frame times to "
                 "stdout once a second and a summary at the end\n",
                 why.c_str(), sl::HeadlessUsage());
    return 2;
}

std::string SceneList(sl::World& world) {
    std::string out;
    for (const auto& n : world.Scenes().Names()) out += (out.empty() ? "" : ", ") + n;
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const auto statsFlag = std::find(args.begin(), args.end(), kFrameStats);
    const bool frameStats = statsFlag != args.end();
    if (frameStats) args.erase(statsFlag);
    const sl::ParsedOptions parsed = sl::ParseHeadlessOptions(args);
    if (!parsed.options) return Usage(parsed.error);
    const sl::HeadlessOptions& opt = *parsed.options;
    if (opt.help) {
        std::fputs(sl::HeadlessUsage(), stdout);
        return 0;
    }
    if (frameStats && !opt.window && !opt.hasWindowQuery)
        return Usage(std::string(kFrameStats) + " measures the window, not --headless");
    if (opt.hasWindowQuery) {
#ifdef STREETLINE_WITH_WINDOW
        return sl::frontend::CanOpenWindow() ? 0 : 1;
#else
        return 1;  // built without the window front end
#endif
    }

    sl::World world(opt.seed);
    world.GetLog().SetEcho(stderr);
    sl::content::RegisterScenes(world);
    world.Static<sl::OfflinePlay>().forced = opt.offline;
    // Headless the UI lays out at the asked size, so a dump's rects show what a window would.
    if (!opt.window && opt.sizeGiven)
        sl::GetScreenSize(world) = sl::ScreenSize{static_cast<float>(opt.width), static_cast<float>(opt.height)};
    // A player's window reaches the real network (the connectivity probe); headless runs and
    // offscreen captures keep the simulated web so they end the same on every machine.
    if (opt.window && opt.screenshot.empty()) sl::GetWeb(world).mode = sl::WebMode::Network;
    for (const auto& [key, value] : opt.career) {
        const std::string error = sl::SetCareerSetting(world, key, value);
        if (!error.empty()) return Usage("--career: " + error);
    }
    if (!world.Scenes().Has(opt.scene))
        return Usage("no scene is called '" + opt.scene + "' (scenes: " + SceneList(world) + ")");

    sl::ScriptRunner runner(world);
    runner.SetFrameLength(kFrameLength);
    runner.SetOutput(stdout, stderr);
    // Verbs and probes that other engine parts add (the autopilot, the player probe) are
    // registered here, before the script is loaded: the check rejects verbs it does not know.
    // The game adds the autopilot's mission word.
    sl::RegisterVehicleScriptCommands(runner, sl::WithCareerEvents(sl::MissionAutopilotModes()));
    sl::RegisterCareerScriptCommands(runner);
    sl::RegisterMenuScriptCommands(runner);
    sl::RegisterHeliScriptCommands(runner);

    const std::string script =
        opt.demo ? sl::DataDirectory() + "/scripts/demo.script" : opt.script;
    // The whole script is checked before the profile is opened or the scene built, so a
    // malformed line changes nothing at all.
    if (!script.empty() && !runner.LoadFile(script)) return runner.ExitCode();

    // The demo writes to the profile; unless told where, it keeps the player's own out of it
    // and runs on the world's in-memory store.
    if (!opt.demo || !opt.profile.empty()) {
        const auto profile = opt.profile.empty() ? sl::Preferences::DefaultPath()
                                                 : std::filesystem::path(opt.profile);
        world.SetPreferences(std::make_unique<sl::Preferences>(profile, &world.GetLog()));
    }
    // A player's window opens on the splash; scripts, captures and headless runs start where told.
    const bool playing = opt.window && !opt.sceneGiven && script.empty() && opt.screenshot.empty();
    world.Scenes().Load(playing ? std::string(kStartScene) : opt.scene);

    int code = 0;
    if (opt.window) {
#ifdef STREETLINE_WITH_WINDOW
        sl::frontend::WindowOptions w;
        w.width = opt.width;
        w.height = opt.height;
        w.fullscreen = opt.fullscreen;
        w.screenshot = opt.screenshot;
        w.frames = opt.frames;
        w.frameStats = frameStats;
        if (script.empty()) {
            code = sl::frontend::RunWindow(world, w);
        } else {
            // The script plays in the window, frame by frame; a screenshot is taken at its end.
            sl::frontend::GameWindow window(world);
            if (!window.Open(w)) return 1;
            runner.SetStepper([&window](float dt) { window.Frame(dt); });
            code = runner.Run();
            if (code == 0 && !opt.screenshot.empty()) {
                window.Frame(kFrameLength);
                if (!window.Capture(opt.screenshot)) code = 1;
            } else if (code == 0) {
                while (window.Frame()) {
                }
            }
        }
#else
        return Usage("this build has no window: pass --headless");
#endif
    } else if (!script.empty()) {
        code = runner.Run();
    } else {
        for (int f = 0; f < opt.frames && !world.QuitRequested(); ++f) world.Step(kFrameLength);
        std::printf("streetline: ran %d frames of scene %s (%.3f s of game time)\n", opt.frames,
                    opt.scene.c_str(), world.GetTime().time);
    }
    // Written whatever the outcome: the state a failing run stopped in is what a bug report needs.
    if (!opt.dump.empty()) {
        if (runner.WriteDump(opt.dump)) {
            std::printf("streetline: dumped to %s\n", opt.dump.c_str());
        } else {
            std::fprintf(stderr, "streetline: cannot write %s\n", opt.dump.c_str());
            if (code == 0) code = 1;
        }
    }
    world.Quit();
    return code;
}
