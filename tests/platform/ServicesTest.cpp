// Quality levels, screen capture, links and quit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "Recorder.h"
#include "platform/Services.h"

namespace sl::test {
namespace {

namespace fs = std::filesystem;

// Exercises the per-world Services object and its static helpers: quality levels, screenshot
// requests and file names, the pictures folder, opening links, running programs and quitting.
// Tests of per-world state get their Services from GetServices, act on it, then compare its
// records, its callbacks and the world's log. The path and program tests work on real files, which
// TempDir keeps in a folder named after the process and the running test, so parallel runs do not
// collide. TempDir must be created inside a test, since GoogleTest has no current test info
// elsewhere; it empties the folder first and deletes it when it goes out of scope.
struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() /
               ("sl_services_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

// ---- Quality ----------------------------------------------------------------------------

TEST(Services, QualityNamesAndBounds) {
    const char* names[] = {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    for (int i = 0; i < kQualityLevelCount; ++i) {
        EXPECT_EQ(Services::QualityName(i), names[i]);
        EXPECT_EQ(Services::QualityLevelOf(names[i]), i);
    }
    // Both lookups report a miss by value: an empty name for a level outside 0 to
    // kQualityLevelCount - 1, and -1 for an unknown name.
    EXPECT_EQ(Services::QualityName(-1), "");
    EXPECT_EQ(Services::QualityName(kQualityLevelCount), "");
    EXPECT_EQ(Services::QualityLevelOf("Epic"), -1);

    World world;
    Services& s = GetServices(world);
    EXPECT_EQ(&s, &GetServices(world));
    EXPECT_EQ(s.GetQualityLevel(), kDefaultQualityLevel);
    std::vector<std::pair<int, bool>> heard;
    s.onQualityChanged = [&](int level, bool expensive) { heard.emplace_back(level, expensive); };

    s.SetQualityLevel(4);
    EXPECT_EQ(s.GetQualityName(), "Very High");
    s.SetQualityLevel(4);  // no change, not heard
    // 9 is clamped to 5 before it is stored, and the listener hears the clamped level together
    // with the flag as passed; the flag is true when left out.
    s.SetQualityLevel(9, false);
    EXPECT_EQ(s.GetQualityLevel(), 5);
    s.SetQualityLevel(-3);
    EXPECT_EQ(s.GetQualityLevel(), 0);
    // Four calls give three entries, because the repeated 4 changed nothing.
    EXPECT_EQ(heard, (std::vector<std::pair<int, bool>>{{4, true}, {5, false}, {0, true}}));
    EXPECT_TRUE(world.GetLog().Contains("Quality level 9 is out of range 0..5; using 5"));
    EXPECT_TRUE(world.GetLog().Contains("Quality level -3 is out of range 0..5; using 0"));

    World other;
    EXPECT_EQ(GetServices(other).GetQualityLevel(), kDefaultQualityLevel) << "per world";
}

// ---- Screen capture -----------------------------------------------------------------------

TEST(Services, ScreenshotRequestsAreRecordedAndQueuedOnce) {
    World world;
    Services& s = GetServices(world);
    world.Step(kFrame);
    s.CaptureScreenshot("MyCar", "Street Album");
    world.Step(kFrame);
    // Refused without leaving an entry, so "Second" lands at index 1 below.
    s.CaptureScreenshot("");
    s.CaptureScreenshot("Second");

    ASSERT_EQ(s.Screenshots().size(), 2u);
    EXPECT_EQ(s.Screenshots()[0].fileName, "MyCar");
    EXPECT_EQ(s.Screenshots()[0].album, "Street Album");
    EXPECT_EQ(s.Screenshots()[0].frame, 1u);
    EXPECT_EQ(s.Screenshots()[1].frame, 2u);
    EXPECT_TRUE(world.GetLog().Contains("Screenshot refused: no file name"));

    // Taking empties the pending queue but not the history, which is why Screenshots() still grows
    // to 3 after the third request.
    EXPECT_EQ(s.TakePendingScreenshots().size(), 2u);
    EXPECT_TRUE(s.TakePendingScreenshots().empty());
    s.CaptureScreenshot("Third");
    auto pending = s.TakePendingScreenshots();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].fileName, "Third");
    EXPECT_EQ(s.Screenshots().size(), 3u);
}

TEST(Services, ScreenshotPathStaysInsideTheFolderAndNeverOverwrites) {
    TempDir dir;
    struct Case {
        const char* name;
        const char* album;
        const char* expected;
    };
    // Separators and control characters become underscores, leading dots are dropped, and an
    // existing .png ending is replaced whatever its case. "../../etc/passwd" turns into
    // ".._.._etc_passwd" and then loses its first two dots. A name with nothing left falls back to
    // "Screenshot", and an album with nothing left adds no folder.
    const Case cases[] = {
        {"MyCar", "Torvane's Album", "Torvane's Album/MyCar.png"},
        {"MyCar.PNG", "", "MyCar.png"},
        {"../../etc/passwd", "", "_.._etc_passwd.png"},
        {"..", "..", "Screenshot.png"},
        {"a/b", "x/../y", "x_.._y/a_b.png"},
        {".hidden", "", "hidden.png"},
        {"tab\there", "", "tab_here.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Services::ScreenshotPath({c.name, c.album, 0}, dir.path), dir.path / c.expected)
            << c.name;

    // The temporary stream closes at the end of the statement, so the file exists before the path
    // is asked for. With the plain name and (2) taken, the first free number is 3.
    std::ofstream(dir.path / "MyCar.png") << "x";
    std::ofstream(dir.path / "MyCar (2).png") << "x";
    EXPECT_EQ(Services::ScreenshotPath({"MyCar", "", 0}, dir.path), dir.path / "MyCar (3).png");
}

TEST(Services, PicturesFolderFollowsTheDesktopSettings) {
    TempDir dir;
    const fs::path config = dir.path / "config";
    fs::create_directories(config);
    // The comment line and the desktop entry come first, so the reader has to skip both to find
    // the pictures entry; its $HOME is filled in from the HOME passed by the test.
    std::ofstream(config / "user-dirs.dirs")
        << "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
           "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";

    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        fs::path expected;
    };
    // The order of preference is a non-empty XDG_PICTURES_DIR, then the entry in user-dirs.dirs
    // under XDG_CONFIG_HOME, then Pictures under HOME.
    const Case cases[] = {
        {"Variable", {{"HOME", "/home/p"}, {"XDG_PICTURES_DIR", "/data/pics"}}, "/data/pics"},
        {"UserDirsFile",
         {{"HOME", "/home/p"}, {"XDG_CONFIG_HOME", config.string()}},
         "/home/p/Bilder"},
        {"NoFile", {{"HOME", "/home/p"}, {"XDG_CONFIG_HOME", (dir.path / "none").string()}},
         "/home/p/Pictures"},
        {"EmptyVariableIgnored",
         {{"HOME", "/home/p"}, {"XDG_PICTURES_DIR", ""}, {"XDG_CONFIG_HOME", "/nowhere"}},
         "/home/p/Pictures"},
    };
    for (const Case& c : cases) {
        // Stands in for getenv: null means unset, while a variable set to nothing gives an empty
        // string, a difference the last case depends on. The returned pointers stay valid as long
        // as the case table does.
        auto env = [&](const char* key) -> const char* {
            auto it = c.env.find(key);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(Services::PicturesFolder(env), c.expected) << c.name;
    }
}

// ---- Links --------------------------------------------------------------------------------

TEST(Services, OpenURLRecordsWebAddressesAndRefusesTheRest) {
    World world;
    Services& s = GetServices(world);
    std::vector<std::string> opened;
    s.urlOpener = [&](const std::string& url) { opened.push_back(url); };

    const std::pair<const char*, bool> cases[] = {
        {"https://example.com/game?id=1", true},
        {"HTTP://example.com", true},
        {"mailto:support@example.com", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"-https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--help", false},
        {"", false},
    };
    std::vector<std::string> accepted;
    for (const auto& [url, ok] : cases) {
        EXPECT_EQ(s.OpenURL(url), ok) << url;
        if (ok) accepted.push_back(url);
    }
    EXPECT_EQ(s.OpenedURLs(), accepted);
    EXPECT_EQ(opened, accepted);
    // One log line for each row marked false, so this number must change when such a row is added
    // or removed.
    EXPECT_EQ(world.GetLog().Count("OpenURL refused"), 7u);
}

TEST(Services, ProgramsGetTheURLAsOneArgumentWithoutAShell) {
    TempDir dir;
    const fs::path out = dir.path / "arg.txt";
    const std::string url = "https://example.com/?q=$(touch pwned)&x=`id`;rm -rf ~ 'quoted'";
    // With sh -c, the first argument after the script becomes $0 and the next $1. The output path
    // is therefore not counted in $#, and the count is 1 only if the URL arrived unsplit.
    const int status = Services::RunProgram(
        {"sh", "-c", "printf '%s|%s' \"$#\" \"$1\" > \"$0\"", out.string(), url}, true);
    EXPECT_EQ(status, 0);
    std::ifstream in(out);
    std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, "1|" + url);
    // Had a shell expanded the URL, its touch would have left this file in the working directory.
    EXPECT_FALSE(fs::exists("pwned"));

    // A program that ran hands back its own exit code; -1 stands for one that could not be
    // started, including an empty argument list.
    EXPECT_EQ(Services::RunProgram({"sh", "-c", "exit 3"}, true), 3);
    EXPECT_EQ(Services::RunProgram({"no-such-program-streetline"}, true), -1);
    EXPECT_EQ(Services::RunProgram({}, true), -1);
}

// ---- Quit ---------------------------------------------------------------------------------

TEST(Services, QuitIsRecordedAndStopsTheWorld) {
    World world;
    Services& s = GetServices(world);
    EXPECT_FALSE(world.QuitRequested());
    s.Quit();
    EXPECT_EQ(s.QuitRequests(), 1);
    // The request is counted in Services but also reaches the world, whose flag was still false
    // before Quit.
    EXPECT_TRUE(world.QuitRequested());
}

}  // namespace
}  // namespace sl::test
