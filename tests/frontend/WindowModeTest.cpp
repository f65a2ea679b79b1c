// Where there is no display to show a window on. SDL then falls back to its offscreen driver,
// which opens windows nobody sees: the game must not take that for a window to play in, so a
// player's `make run` on a machine with a stale DISPLAY gets the headless demo, not a game
// running unseen until it is killed.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "StreetlineBinary.h"
#include "frontend/LeakChecks.h"
#include "frontend/Offscreen.h"
#include "platform/Preferences.h"
#include "platform/World.h"

namespace sl::frontend {
namespace {

namespace fs = std::filesystem;

// The variables that point SDL at a display, all pointing nowhere.
constexpr const char* kNoDisplay =
    "env -u SDL_VIDEODRIVER DISPLAY=:streetline-none WAYLAND_DISPLAY=streetline-none "
    "SDL_AUDIODRIVER=dummy ";

class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// The video driver SDL picks here with the display variables pointing nowhere.
std::string DriverWithoutDisplay() {
    PauseLeakChecks pause;
    ScopedEnv d("DISPLAY", ":streetline-none"), w("WAYLAND_DISPLAY", "streetline-none"),
        v("SDL_VIDEODRIVER", nullptr);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return "";
    const std::string name = SDL_GetCurrentVideoDriver();
    SDL_Quit();
    return name;
}

std::string Binary() {
    return sl::testing::StreetlineBinary().string();
}

struct Outcome {
    int code = -1;
    std::string output;
};

// A command under a time limit, so a game that waits forever fails the test instead of hanging it.
Outcome RunCommand(const std::string& cmd) {
    const fs::path out =
        fs::temp_directory_path() / ("sl_window_" + std::to_string(::getpid()) + ".txt");
    const int rc = std::system(("timeout 60 " + cmd + " > '" + out.string() + "' 2>&1").c_str());
    Outcome r;
    r.code = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    std::ifstream f(out);
    r.output.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    fs::remove(out);
    return r;
}

TEST(WindowMode, WithoutADisplayThereIsNoWindowToPlayIn) {
    const std::string driver = DriverWithoutDisplay();
    if (driver != "offscreen" && driver != "dummy")
        GTEST_SKIP() << "SDL finds a display here without DISPLAY (driver '" << driver << "')";
    // Exit codes are what is checked here, so the children's SDL and GL allocations must not
    // turn them into leak reports.
    const std::string bin = std::string(kChildWithoutLeakChecks) + "'" + Binary() + "'";

    EXPECT_EQ(RunCommand(kNoDisplay + bin + " --has-window").code, 1);

    const fs::path profile =
        fs::temp_directory_path() / ("sl_window_" + std::to_string(::getpid()) + ".db");
    const Outcome play =
        RunCommand(kNoDisplay + bin + " --scene RunnerTest --profile '" + profile.string() + "'");
    EXPECT_EQ(play.code, 1) << play.output;
    EXPECT_NE(play.output.find("no display"), std::string::npos) << play.output;
    EXPECT_NE(play.output.find("--headless"), std::string::npos) << "says what to do instead";
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(profile.string() + suffix);

    // Asked for by name, the offscreen driver is still there for captures and measurements.
    EXPECT_EQ(RunCommand("env SDL_VIDEODRIVER=offscreen " + bin + " --has-window").code, 0);
}

TEST(WindowMode, RunGameFallsBackToTheDemoAndSaysSo) {
    const std::string bin = Binary();
    const std::string tail = "/src/app/streetline";
    if (bin.size() <= tail.size() || bin.compare(bin.size() - tail.size(), tail.size(), tail) != 0)
        GTEST_SKIP() << bin << " is not inside a build folder";
    const std::string build = bin.substr(0, bin.size() - tail.size());
    const std::string script = std::string(STREETLINE_SOURCE_DIR) + "/scripts/run-game";
    const std::string driver = DriverWithoutDisplay();
    struct Case {
        const char* name;
        std::string env;
        bool runs;
    };
    const Case cases[] = {
        {"no display variables",
         "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ", true},
        // Only where SDL would fall back here too; a real display would rightly open the game.
        {"a display that is not there", kNoDisplay, driver == "offscreen" || driver == "dummy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.runs) continue;
        const Outcome r = RunCommand(c.env + "sh '" + script + "' '" + build + "'");
        EXPECT_EQ(r.code, 0) << r.output;
        EXPECT_NE(r.output.find("No display found: running the headless demo"), std::string::npos)
            << r.output;
        EXPECT_NE(r.output.find("script: passed"), std::string::npos) << "the demo ran to its end";
    }
}

// The game may not come back from losing focus (closed from the task bar, the session ends):
// the profile is committed and its journal folded into the file then, and again on quit.
TEST(WindowMode, LosingFocusAndQuittingLeaveTheProfileWholeInItsFile) {
    const fs::path dir = fs::temp_directory_path() / ("sl_focus_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path db = dir / "profile.db", wal = dir / "profile.db-wal";
    {
        World w;
        w.SetPreferences(std::make_unique<Preferences>(db, &w.GetLog()));
        Offscreen screen(w);
        OPEN_OR_SKIP(screen);
        auto journalAfterAFrameWriting = [&](const char* key, int value) {
            w.Prefs().SetInt(key, value);
            EXPECT_TRUE(screen.Frame());
            return fs::exists(wal) ? fs::file_size(wal) : 0;
        };
        ASSERT_GT(journalAfterAFrameWriting("Money", 100), 0u)
            << "a frame's writes go to the journal";
        SDL_Event lost{};
        lost.type = SDL_WINDOWEVENT;
        lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        SDL_PushEvent(&lost);
        EXPECT_TRUE(screen.Frame());
        EXPECT_EQ(fs::exists(wal) ? fs::file_size(wal) : 0, 0u)
            << "focus lost: folded into the file";

        EXPECT_GT(journalAfterAFrameWriting("Gold", 7), 0u);
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        EXPECT_FALSE(screen.Frame()) << "closing the window ends the game";
    }
    EXPECT_EQ(fs::exists(wal) ? fs::file_size(wal) : 0, 0u) << "quit: folded into the file";
    Preferences reopened(db, nullptr);
    EXPECT_EQ(reopened.GetInt("Money", 0), 100);
    EXPECT_EQ(reopened.GetInt("Gold", 0), 7);
    reopened.Close();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace sl::frontend
