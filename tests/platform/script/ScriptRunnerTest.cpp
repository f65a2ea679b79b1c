// The script runner against a small interface built in code: checking before running, timing,
// names, clicks and typing, preferences, the dump, the extension API.
#include "platform/script/ScriptRunner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "FrameStep.h"
#include "platform/World.h"
#include "platform/input/Input.h"
#include "platform/script/ScriptTargets.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/Text3D.h"
#include "platform/ui/Toggle.h"

namespace sl {
namespace {

namespace fs = std::filesystem;

// Shows a panel half a second after it is asked to, as the game's menus do.
class Opener : public Component {
public:
    // Tested again after the wait, just before use, because the scene can change in the meantime.
    ObjectRef panel;
    // Only starts the sequence. The panel is still hidden when the click returns, so a script has
    // to wait for it.
    void Open() { StartSequence(ShowLater()); }

private:
    Sequence ShowLater() {
        // Game time, so the script's timescale counts: at 2 the panel comes after 0.25 real
        // seconds, at 0 not at all.
        co_await WaitSeconds(0.5f);
        if (panel) panel->SetActive(true);
        // Gives scripts a log line to look for, and one that is missing if the wait never ended.
        GetLog().Write("panel shown");
    }
};

// Counts the frames on which the throttle was held, and how hard.
class ThrottleMeter : public Component {
public:
    int heldFrames = 0;
    float last = 0;
    void Update() override {
        // Overwritten every frame, so after a release it goes back to 0 while heldFrames keeps its
        // count.
        last = GetInput(GetWorld()).GetAction(InputAction::Throttle);
        if (last > 0) ++heldFrames;
    }
};

// op names the listener, and scripts can use that name in place of the object's: "click SaveScore"
// presses the button called Save.
Button& AddButton(World& w, const char* name, GameObject& parent, const char* op,
                  std::function<void()> call) {
    GameObject& o = w.CreateObject(name, &parent);
    auto& b = o.AddComponent<Button>();
    b.onClick.AddListener(op, std::move(call));
    return b;
}

// Canvas/Menu/{Open/Label, Save, Locked, Quit, Name, Greeting}, Canvas/Panel/Title (hidden),
// Canvas/Left/Item, Canvas/Right/Item, Sign (a 3D text), Meter.
struct Stage {
    // Must stay above the runner, which is built from it: members are constructed in the order
    // they are declared.
    World world{7};
    ScriptRunner runner{world};
    ThrottleMeter* meter = nullptr;

    Stage() {
        // The listeners below run long after this constructor has returned. That works because w
        // stands for the member world, and the components they capture live in it.
        World& w = world;
        w.BeginBuild();
        GameObject& canvas = w.CreateObject("Canvas");
        GameObject& menu = w.CreateObject("Menu", &canvas);
        GameObject& panel = w.CreateObject("Panel", &canvas);
        panel.SetActive(false);
        // Carries markup so that a test can see that scripts compare the text as shown, "Details",
        // without the tags.
        w.CreateObject("Title", &panel).AddComponent<Text>("<color=red>Details</color>");
        auto& opener = menu.AddComponent<Opener>();
        opener.panel = &panel;
        Button& open = AddButton(w, "Open", menu, "OpenPanel", [&opener] { opener.Open(); });
        // The label has no button itself; a click on it has to find the one on its parent.
        w.CreateObject("Label", &open.GetGameObject()).AddComponent<Text>("Open");
        AddButton(w, "Save", menu, "SaveScore", [&w] { w.Prefs().SetInt("Score", 42); });
        AddButton(w, "Locked", menu, "Locked", [] {}).interactable = false;
        AddButton(w, "Quit", menu, "QuitGame", [&w] { w.Quit(); });
        GameObject& greeting = w.CreateObject("Greeting", &menu);
        auto& greetingText = greeting.AddComponent<Text>();
        auto& field = w.CreateObject("Name", &menu).AddComponent<InputField>();
        // Escape keeps typed tags visible as plain characters: typing <b>Ann</b> must show exactly
        // that and not a bold Ann.
        field.onEndEdit.AddListener("Greet", [&greetingText](const std::string& s) {
            greetingText.SetText("Hello, " + RichText::Escape(s));
        });
        // Two live objects with the same name make "Item" ambiguous, while "Right/Item" still
        // names just one.
        w.CreateObject("Item", &w.CreateObject("Left", &canvas));
        w.CreateObject("Item", &w.CreateObject("Right", &canvas));
        w.CreateObject("Sign").AddComponent<Text3D>("Hello");
        meter = &w.CreateObject("Meter").AddComponent<ThrottleMeter>();
        w.EndBuild();
    }

    // A script that fails its check is never run; the caller gets the exit code of the failed load
    // instead.
    int Run(std::string_view script) {
        if (!runner.Load(script)) return runner.ExitCode();
        return runner.Run();
    }
    std::string Messages() const {
        std::string all;
        for (const auto& m : runner.Messages()) all += m + "\n";
        return all;
    }
};

// A fresh folder per test, removed afterwards.
class TempDir {
public:
    TempDir() {
        // The process id keeps test processes that run side by side apart, the counter the folders
        // within one process. With n at 0, process 12 gets a name ending in "-12-0".
        static std::atomic<int> n{0};
        path_ = fs::temp_directory_path() /
                ("streetline-script-" + std::to_string(getpid()) + "-" + std::to_string(n++));
        // Process ids are used again, so an earlier run that was cut short may have left a folder
        // of this name.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() {
        // With an error code remove_all reports failure instead of throwing, which a destructor
        // must not do.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

struct ScriptCase {
    const char* name;
    const char* script;
    int exitCode;
    // 0 when no line failed; otherwise counted from 1.
    int failedLine;
    const char* message;  // a fragment of the messages; "" for none expected
};

void RunTable(std::initializer_list<ScriptCase> cases) {
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh stage per row, so preferences, clicks and the log of one script cannot help the
        // next.
        Stage s;
        EXPECT_EQ(s.Run(c.script), c.exitCode) << s.Messages();
        EXPECT_EQ(s.runner.FailedLine(), c.failedLine) << s.Messages();
        // An empty fragment is found in any text, so rows that expect no message pass here as
        // well.
        EXPECT_NE(s.Messages().find(c.message), std::string::npos) << s.Messages();
    }
}

// ---- Checking before running --------------------------------------------------------------

TEST(ScriptRunner, MalformedLineFailsTheCheckAndNothingRuns) {
    // Each bad line with the start of the complaint that must follow "script:4: ".
    const std::pair<const char*, const char*> bad[] = {
        {"clik Open", "unknown verb 'clik'"},
        {"wait soon", "wait needs a number of seconds >= 0, not 'soon'"},
        {"wait -1", "wait needs a number of seconds >= 0"},
        {"wait", "missing seconds"},
        {"frames 2.5", "frames needs a whole number"},
        {"until Panel open", "until needs 'shown' or 'hidden', not 'open'"},
        {"until Panel shown 0", "until needs a time-out in seconds > 0"},
        {"until Panel shown 3 extra", "unexpected 'extra'"},
        {"click Interstitial Ad", "unexpected 'Ad' (quote names that contain spaces)"},
        {"click \"Interstitial Ad", "unterminated quote"},
        {"type", "missing NAME"},
        {"hold Trottle", "no input action is called 'Trottle'"},
        {"hold Throttle 2", "hold needs a value above 0 and at most 1"},
        {"release", "missing ACTION"},
        {"set pref Money int 1.5", "not a 32-bit int: '1.5'"},
        {"set pref Money int 99999999999", "not a 32-bit int"},
        {"set pref Volume float", "missing VALUE"},
        {"set pref Money long 1", "set pref needs int, float or string, not 'long'"},
        {"set Money int 1", "set knows only 'set pref'"},
        {"expect visible Panel", "expect shown, hidden, text, pref, nopref or log, not 'visible'"},
        {"expect pref Money", "missing VALUE"},
        {"expect nopref", "missing KEY"},
        {"expect log", "missing TEXT"},
        {"dump", "missing FILE"},
        {"load Nowhere", "no scene is called 'Nowhere'"},
        {"timescale -1", "timescale needs a number >= 0"},
    };
    for (const auto& [line, error] : bad) {
        SCOPED_TRACE(line);
        Stage s;
        // Three good lines come first. The remark counts as a line too, which puts the bad one at
        // 4, and the preference and frames before it would leave traces if anything ran.
        const std::string script =
            std::string("set pref Ran int 1\nframes 3\n# note\n") + line + "\n";
        EXPECT_FALSE(s.runner.Load(script));
        EXPECT_EQ(s.runner.ExitCode(), ScriptRunner::kMalformed);
        EXPECT_EQ(s.runner.FailedLine(), 4);
        EXPECT_NE(s.Messages().find(std::string("script:4: ") + error), std::string::npos)
            << s.Messages();
        // Running after a failed load must not start the good part of the script; it only returns
        // the same code again.
        EXPECT_EQ(s.runner.Run(), ScriptRunner::kMalformed);
        EXPECT_FALSE(s.world.Prefs().HasKey("Ran"));
        EXPECT_EQ(s.world.GetTime().frameCount, 0u);
    }
}

TEST(ScriptRunner, EveryMalformedLineIsReportedAndTheFirstNamed) {
    Stage s;
    EXPECT_FALSE(s.runner.Load("wait x\nframes 1\nbogus\n"));
    EXPECT_EQ(s.runner.FailedLine(), 1);
    const std::string m = s.Messages();
    EXPECT_NE(m.find("script:1: wait needs"), std::string::npos) << m;
    EXPECT_NE(m.find("script:3: unknown verb 'bogus'"), std::string::npos) << m;
    EXPECT_EQ(m.find("script:2:"), std::string::npos) << m;
}

TEST(ScriptRunner, UnreadableFileIsMalformed) {
    // The process id keeps test runs that share the temporary folder from writing the same file.
    const auto big = std::filesystem::temp_directory_path() / ("streetline-big-" + std::to_string(::getpid()) + ".script");
    {
        // The stream lives in its own block, so the file is flushed and closed before the runner
        // reads it.
        std::ofstream out(big);
        // Each line is 9 bytes but counts as 8, so the file is sure to end up above the limit,
        // whatever that is.
        for (size_t i = 0; i * 8 <= ScriptRunner::kMaxScriptBytes; ++i) out << "frames 1\n";
    }
    const struct {
        std::string path;
        const char* why;
    } cases[] = {
        {"/nonexistent/streetline.script", "no such file"},
        {std::filesystem::temp_directory_path().string(), "it is a folder"},
        {"/dev/zero", "bytes a script may have"},  // never ends
        {big.string(), "bytes a script may have"},
    };
    // A folder, an endless device and a file that is too large must each be refused with a reason;
    // for the device that means reading has to stop at the limit and not wait for an end.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Stage s;
        EXPECT_FALSE(s.runner.LoadFile(c.path));
        EXPECT_EQ(s.runner.ExitCode(), ScriptRunner::kMalformed);
        EXPECT_NE(s.Messages().find("cannot read " + c.path + ": "), std::string::npos) << s.Messages();
        EXPECT_NE(s.Messages().find(c.why), std::string::npos) << s.Messages();
    }
    // The loop uses EXPECT and not ASSERT, so a failed check does not return before the file is
    // removed.
    std::filesystem::remove(big);
}

// poke clicks live controls that respond, never a locked one, and says which.
TEST(ScriptRunner, PokeClicksOnlyLiveControlsThatRespond) {
    Stage s;
    World& w = s.world;
    w.BeginBuild();
    GameObject& canvas = w.CreateObject("PokeCanvas");
    // Counted by the listeners themselves, so a click is proved by its effect and not just by what
    // the runner reports.
    int a = 0, b = 0, locked = 0;
    AddButton(w, "A", canvas, "CountA", [&a] { ++a; });
    AddButton(w, "B", canvas, "CountB", [&b] { ++b; });
    // Live and with a listener, but not interactable: a poke that looked only at visibility would
    // raise its count.
    AddButton(w, "NoTap", canvas, "CountLocked", [&locked] { ++locked; }).interactable = false;
    w.EndBuild();
    // Only the poke canvas: the stage's own menu is hidden, its quit button out of reach.
    w.Find("Canvas")->SetActive(false);
    std::string script;
    for (int i = 0; i < 40; ++i) script += "poke\n";
    ASSERT_TRUE(s.runner.Load(script));
    EXPECT_EQ(s.runner.Run(), 0);
    // Each of the 40 pokes must reach one of the two open buttons; a poke wasted on the locked one
    // would lower the sum.
    EXPECT_EQ(a + b, 40);
    // Both must have had a turn, so always pressing the first control found is not enough.
    EXPECT_GT(a, 0);
    EXPECT_GT(b, 0);
    EXPECT_EQ(locked, 0);
    EXPECT_NE(s.Messages().find("poked PokeCanvas/"), std::string::npos);
    // poke takes no argument, and the check says so before anything runs.
    EXPECT_FALSE(s.runner.Load("poke twice"));
}

// ---- Time -----------------------------------------------------------------------------------

TEST(ScriptRunner, WaitsAndFramesStepWholeFixedFrames) {
    struct Case {
        const char* script;
        uint64_t frames;
    };
    // A frame is 1/64 s by default: 0.5 s and 0.25 s are 32 and 16 frames, and 0.01 s is 0.64 of a
    // frame, rounded up to one. Waits of zero pass without a frame.
    const Case cases[] = {
        {"wait 1", 64},
        {"wait 0.5\nwait 0.25", 48},
        {"wait 0.01", 1},  // a part of a frame still takes the frame
        {"frames 5", 5},
        {"frames 0\nwait 0\nexpect shown Open", 0},
        {"timescale 0\nwait 1", 64},  // real seconds: a frozen game still lets a wait end
        {"timescale 0.5\nwait 1", 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Stage s;
        EXPECT_EQ(s.Run(c.script), 0) << s.Messages();
        EXPECT_EQ(s.world.GetTime().frameCount, c.frames);
        // The runner's own count must match the world's, so no frame is stepped unseen or counted
        // twice.
        EXPECT_EQ(s.runner.FramesRun(), c.frames);
    }
    Stage s;
    // Twice the default frame length, so the same second takes half as many frames. Powers of two
    // add up in floats without rounding.
    s.runner.SetFrameLength(1.0f / 32.0f);
    EXPECT_EQ(s.Run("wait 1"), 0);
    EXPECT_EQ(s.world.GetTime().frameCount, 32u);
}

TEST(ScriptRunner, UntilWaitsForTheStateOrTimesOutWithWhatItFound) {
    {
        // The log check on the last line runs without a further frame, so the panel and its log
        // line must both be there when the wait ends.
        Stage s;
        EXPECT_EQ(s.Run("click OpenPanel\nuntil Panel shown\nexpect log panel shown"), 0)
            << s.Messages();
        EXPECT_EQ(s.world.GetTime().frameCount, 32u);  // the panel's 0.5 s, not a frame more
    }
    RunTable({
        {"TimesOutNamingTheHiddenObject", "click OpenPanel\n\nuntil Panel shown 0.25\n", 1, 3,
         "script:3: Panel not shown after 0.25 s: Canvas/Panel is hidden"},
        {"HiddenParentIsNamed", "until Title shown 0.1", 1, 1,
         "Canvas/Panel/Title is hidden (by its parent Canvas/Panel)"},
        {"NothingByThatName", "until Nobody shown 0.1", 1, 1, "nothing live is called 'Nobody'"},
        {"UntilHidden", "until Open hidden 0.1", 1, 1,
         "Open not hidden after 0.1 s: Canvas/Menu/Open is shown"},
        // Game time is frozen: the time-out runs on real time, so the run fails, not hangs.
        {"FrozenGameStillTimesOut", "timescale 0\nclick OpenPanel\nuntil Panel shown 1", 1, 3,
         "not shown after 1 s"},
    });
    Stage s;
    // Half a second of game time at double speed is a quarter of a real second, 16 of the 64
    // frames.
    EXPECT_EQ(s.Run("timescale 2\nclick OpenPanel\nuntil Panel shown"), 0) << s.Messages();
    EXPECT_EQ(s.world.GetTime().frameCount, 16u);  // game time runs twice as fast
}

// ---- Names ------------------------------------------------------------------------------------

TEST(ScriptRunner, NamesPathsAndOperations) {
    // A name matches an object, the end of its path, or a listener on it; a leading '/' ties the
    // path to a root. shown needs exactly one live match, so two are an error, whereas hidden
    // needs none, so a name nobody has counts as hidden.
    RunTable({
        {"ByName", "expect shown Open", 0, 0, ""},
        {"ByPathSuffix", "expect shown Menu/Open", 0, 0, ""},
        {"ByRootedPath", "expect shown /Canvas/Menu/Open", 0, 0, ""},
        {"RootedPathMustStartAtARoot", "expect shown /Menu/Open", 1, 1,
         "nothing live is called '/Menu/Open'"},
        {"ByOperation", "expect shown SaveScore", 0, 0, ""},
        {"AmbiguousListsTheCandidates", "expect shown Item", 1, 1,
         "'Item' is ambiguous: Canvas/Left/Item, Canvas/Right/Item"},
        {"PathSettlesIt", "expect shown Right/Item", 0, 0, ""},
        {"HiddenHolds", "expect hidden Panel\nexpect hidden Title\nexpect hidden Nobody", 0, 0, ""},
        {"HiddenFailsOnAShownObject", "expect hidden Item", 1, 1,
         "Canvas/Left/Item, Canvas/Right/Item is shown"},
        {"ShownFailsOnAHiddenObject", "expect shown Panel", 1, 1,
         "Panel is not shown: Canvas/Panel is hidden"},
    });
}

// ---- Clicks, typing and texts ---------------------------------------------------------------

TEST(ScriptRunner, ClicksTypingAndTextsAsThePlayerSeesThem) {
    Stage s;
    // The lines build on each other: the title can be read only once the panel is shown, and the
    // greeting only changes when typing ends. Open has no text of its own, so its label's is
    // taken.
    EXPECT_EQ(s.Run("click Open/Label\n"  // a button's label clicks its button
                    "until Panel shown\n"
                    "expect text Title Details\n"  // markup removed
                    "click SaveScore\n"
                    "expect pref Score 42\n"
                    "type Name <b>Ann</b>\n"
                    "expect text Greeting Hello, <b>Ann</b>\n"
                    "expect text Name <b>Ann</b>\n"
                    "expect text Open Open\n"
                    "expect text Sign Hello\n"),
              0)
        << s.Messages();
    // A click or typing fails on an object that is locked, hidden, of the wrong kind or not
    // unique, and each message gives the full path of what was found. Reading a text needs exactly
    // one at or below the object: Canvas has several and Save has none.
    RunTable({
        {"NotInteractable", "click Locked", 1, 1,
         "cannot click Locked: Canvas/Menu/Locked is not interactable"},
        {"NotAButton", "click Greeting", 1, 1, "Canvas/Menu/Greeting has no button"},
        {"AmbiguousClick", "click Item", 1, 1, "'Item' is ambiguous"},
        {"HiddenButton", "click Panel/Title", 1, 1,
         "cannot click Panel/Title: Canvas/Panel/Title is hidden"},
        {"NotAField", "type Open hello", 1, 1, "Canvas/Menu/Open has no input field"},
        {"WrongText", "type Name Bo\nexpect text Greeting Hello, Al", 1, 2,
         "Canvas/Menu/Greeting shows 'Hello, Bo', expected 'Hello, Al'"},
        {"SeveralTexts", "expect text Canvas x", 1, 1, "Canvas holds several texts"},
        {"NoText", "expect text Save x", 1, 1, "Canvas/Menu/Save shows no text"},
    });
}

TEST(ScriptRunner, HeldActionsReachTheGameFromTheNextFrame) {
    Stage s;
    // Action names ignore case, and a second hold replaces the value of the first: four frames at
    // full, one at half, then three released.
    EXPECT_EQ(
        s.Run("hold Throttle\nframes 4\nhold throttle 0.5\nframes 1\nrelease Throttle\nframes 3"),
        0)
        << s.Messages();
    // The 4 + 1 frames from each hold up to the release. One more or less would mean the change
    // reached the game a frame late or early.
    EXPECT_EQ(s.meter->heldFrames, 5);
    EXPECT_EQ(s.meter->last, 0.0f);
    // A second stage that ends while the action is still held, since the first can only show the
    // value after the release.
    Stage half;
    EXPECT_EQ(half.Run("hold Throttle 0.5\nframes 1"), 0);
    EXPECT_EQ(half.meter->last, 0.5f);
}

// ---- Preferences and the log --------------------------------------------------------------

TEST(ScriptRunner, PreferencesAndLogExpectations) {
    // The stored type decides how values are compared. Ints compare as numbers, so +5 equals 5.
    // For floats a difference of 0.00009 passes and 0.0002 does not. Strings take the rest of the
    // line with its double blanks, and no text at all stores an empty string. A key set to 0 is
    // still set, so nopref fails on it.
    RunTable({
        {"Int", "set pref I int 5\nexpect pref I 5\nexpect pref I +5", 0, 0, ""},
        {"IntMismatch", "set pref I int 5\nexpect pref I 6", 1, 2, "I is int 5, expected '6'"},
        {"IntAgainstText", "set pref I int 5\nexpect pref I five", 1, 2,
         "I is int 5, expected 'five'"},
        {"FloatWithinTolerance", "set pref F float 0.5\nexpect pref F 0.50009", 0, 0, ""},
        {"FloatBeyondTolerance", "set pref F float 0.5\nexpect pref F 0.5002", 1, 2,
         "F is float 0.5"},
        {"StringIsTheRestOfTheLine", "set pref S string two  words\nexpect pref S two  words", 0, 0,
         ""},
        {"EmptyString", "set pref S string\nexpect nopref T\nexpect pref S x", 1, 3,
         "S is string ''"},
        {"Missing", "expect pref Gone 1", 1, 1, "Gone is not set (expected '1')"},
        {"NoPref", "expect nopref Gone\nset pref Gone int 0\nexpect nopref Gone", 1, 3,
         "Gone is set: int 0"},
        {"Log", "click OpenPanel\nwait 0.5\nexpect log panel shown", 0, 0, ""},
        {"NoSuchLog", "expect log panel shown", 1, 1, "no log line contains 'panel shown'"},
    });
}

TEST(ScriptRunner, StoreIsCommittedWhenTheScriptFails) {
    // Declared before the stage and therefore destroyed after it, so the folder is removed once
    // the stage and its store are gone.
    TempDir dir;
    const fs::path file = dir.Path() / "profile.db";
    Stage s;
    // Swaps in a store backed by a file, so that what the script sets can be read back from
    // outside.
    s.world.SetPreferences(std::make_unique<Preferences>(file, &s.world.GetLog()));
    // Set between frames and never followed by one: only the runner's own commit saves it.
    EXPECT_EQ(s.Run("frames 1\nset pref Before int 7\nexpect shown Nobody\nset pref After int 1"),
              1);
    Preferences reopened(file, nullptr);  // while the game still has it open
    EXPECT_EQ(reopened.GetInt("Before"), 7);
    EXPECT_FALSE(reopened.HasKey("After"));
}

TEST(ScriptRunner, LoadReplacesTheScene) {
    Stage s;
    // Registered before the script is loaded, because the check refuses a load line whose scene is
    // unknown.
    s.world.Scenes().Register("Other", [](World& w) { w.CreateObject("Marker"); });
    // The lines after load already see the new scene, without a frame in between, and the old
    // scene's objects are gone.
    EXPECT_EQ(s.Run("load Other\nexpect shown Marker\nexpect hidden Open"), 0) << s.Messages();
    EXPECT_EQ(s.world.Scenes().ActiveName(), "Other");
}

TEST(ScriptRunner, QuittingEndsTheRun) {
    // Quitting on the last line is a pass. With lines left over the run fails and names the first
    // one that could not run, even though the button itself worked.
    RunTable({
        {"QuitLast", "click QuitGame", 0, 0, "passed"},
        {"LinesAfterQuit", "click QuitGame\nexpect shown Open", 1, 2,
         "script:2: the game quit before this line could run"},
    });
}

// ---- Dump -------------------------------------------------------------------------------------

TEST(ScriptRunner, DumpWritesSortedStableJson) {
    TempDir dir;
    // The folder "sub" does not exist yet, so the dump has to create it.
    const fs::path file = dir.Path() / "sub" / "state.json";
    Stage s;
    s.world.GetLog().Write("bad byte \xff here");  // a dump must not choke on it
    EXPECT_EQ(s.Run("set pref F float 0.1\nset pref I int 3\nset pref S string x\n"
                    "type Name <i>\nframes 2\ndump " +
                    file.string()),
              0)
        << s.Messages();
    std::ifstream in(file);
    // Stream buffer iterators take every byte, blanks and line ends included, which the exact
    // comparison below needs.
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The same state must give the same text each time, so that dumps of two runs can be compared
    // as files.
    EXPECT_EQ(text, s.runner.DumpText());  // nothing changed since the dump
    const auto j = nlohmann::json::parse(text);
    // nlohmann::json keeps object keys sorted, so the names can be checked as one list.
    std::vector<std::string> keys;
    for (const auto& [k, v] : j.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"frame", "log", "objects", "player", "prefs", "rects",
                                              "scene", "texts"}));
    EXPECT_NE(text.find("\"F\": 0.1,"), std::string::npos) << text;  // not 0.10000000149011612
    EXPECT_EQ(j["prefs"]["I"], 3);
    EXPECT_EQ(j["prefs"]["S"], "x");
    // Counts the frames stepped; the lines that set, type and dump add none.
    EXPECT_EQ(j["frame"], 2);
    // No player probe has been set on this runner yet.
    EXPECT_TRUE(j["player"].is_null());
    const std::vector<std::string> objects = j["objects"];
    // Asserted, because the three lines below index into the list.
    ASSERT_GE(objects.size(), 3u);
    EXPECT_EQ(objects[0], "Canvas");
    EXPECT_EQ(objects[1], "Canvas/Menu");
    EXPECT_EQ(objects[2], "Canvas/Menu/Open");  // creation order; the hidden panel is left out
    EXPECT_EQ(std::count(objects.begin(), objects.end(), "Canvas/Panel"), 0);
    // The typed <i> was escaped by the listener, so it appears as the player sees it and is not
    // removed as markup.
    EXPECT_EQ(j["texts"]["Canvas/Menu/Greeting"], "Hello, <i>");
    EXPECT_EQ(j["texts"]["Sign"], "Hello");
    EXPECT_FALSE(j["texts"].contains("Canvas/Panel/Title"));
    // The byte 0xFF cannot occur in UTF-8, so it is written as the replacement character, the
    // three bytes EF BF BD.
    EXPECT_EQ(j["log"][0], "bad byte \xef\xbf\xbd here");
    EXPECT_NE(s.Messages().find("script:6: dumped to " + file.string()), std::string::npos);

    // The probe is asked at each dump, so setting it changes the next one without a frame in
    // between.
    s.runner.SetPlayerProbe([](World&) {
        return std::optional<PlayerProbe>({{1.5f, 0, -2}, 36.5f});
    });
    const auto p = s.runner.Dump()["player"];
    // The numbers have exact binary fractions, so turning floats into JSON numbers keeps them
    // equal.
    EXPECT_EQ(p["position"], nlohmann::json({1.5, 0.0, -2.0}));
    EXPECT_EQ(p["speedKmh"], 36.5);
    s.runner.SetPlayerProbe([](World&) { return std::optional<PlayerProbe>(); });
    EXPECT_TRUE(s.runner.Dump()["player"].is_null());  // a probe without a car
}

// ---- Extensions -------------------------------------------------------------------------------

TEST(ScriptRunner, RegisteredCommandsAreCheckedAndCalledFrameByFrame) {
    Stage s;
    std::vector<std::string> calls;
    // The command is called once per frame until it returns something other than Again; first is
    // true only on the opening call. The second function checks the arguments at load time and
    // returns an empty text when they are fine.
    s.runner.RegisterCommand(
        "drive",
        [&calls](World& w, const std::string& args, bool first) {
            // Notes the frame number as well, so the list below proves that one frame passes
            // between calls.
            calls.push_back(args + (first ? " first" : " again") + " @" +
                            std::to_string(w.GetTime().frameCount));
            // The entry has already been added, so the first two calls ask for another frame and
            // the third ends the command.
            return calls.size() < 3 ? ScriptResult::Again() : ScriptResult::Done();
        },
        [](const std::string& args) { return args == "bad" ? "drive cannot go bad" : ""; });

    // The first line is valid, yet it must not run either, since the script as a whole is refused.
    EXPECT_FALSE(s.runner.Load("drive home\ndrive bad"));
    EXPECT_NE(s.Messages().find("script:2: drive cannot go bad"), std::string::npos);
    EXPECT_TRUE(calls.empty());  // the check never runs a command

    // The same runner takes a new script after the refused one.
    EXPECT_EQ(s.Run("drive home\nexpect shown Open"), 0) << s.Messages();
    // The first call comes before any frame has been stepped, so three calls take only two frames.
    EXPECT_EQ(calls, (std::vector<std::string>{"home first @0", "home again @1", "home again @2"}));

    // Failures a command finds while running end the run like the built-in ones.
    auto failing = [](World&, const std::string& a, bool) {
        return a == "fail" ? ScriptResult::Failed("lost the car")
                           : ScriptResult::Malformed("late complaint");
    };
    Stage f;
    // Registered without a check, so bad arguments come to light only while the command runs.
    f.runner.RegisterCommand("drive", failing);
    EXPECT_EQ(f.Run("frames 1\ndrive fail\nframes 1"), 1);
    EXPECT_NE(f.Messages().find("script:2: lost the car"), std::string::npos);
    EXPECT_EQ(f.world.GetTime().frameCount, 1u);
    Stage m;
    m.runner.RegisterCommand("drive", failing);
    // A complaint about the arguments made during the run gives code 2, where a failure gives 1.
    EXPECT_EQ(m.Run("drive x"), 2);
    EXPECT_NE(m.Messages().find("script:1: late complaint"), std::string::npos);
}

// ---- Names while the world changes --------------------------------------------------------

// Names a script polls stay right while the world changes under them. Every case looks its
// name up once before the change, so whatever the lookups keep between calls is in place, and
// again after it: a kept index that missed the change answers with the old world.

// Canvas/Menu/Play (button "StartRace"), Canvas/Panel/Title (panel hidden),
// Canvas/Left/Item, Canvas/Right/Item.
struct NamedStage {
    World world{3};
    // The members are initialised in the order they are declared, and each parent is passed to its
    // children below, so a parent must stay above them. That order also fixes the creation order
    // the expected paths follow.
    GameObject& canvas = world.CreateObject("Canvas");
    GameObject& menu = world.CreateObject("Menu", &canvas);
    GameObject& play = world.CreateObject("Play", &menu);
    GameObject& panel = world.CreateObject("Panel", &canvas);
    GameObject& title = world.CreateObject("Title", &panel);
    GameObject& left = world.CreateObject("Left", &canvas);
    GameObject& leftItem = world.CreateObject("Item", &left);
    GameObject& right = world.CreateObject("Right", &canvas);
    GameObject& rightItem = world.CreateObject("Item", &right);

    NamedStage() {
        play.AddComponent<Button>().onClick.AddListener("StartRace", [] {});
        panel.SetActive(false);
    }
    // Looked up anew at each call, for cases that add or remove listeners later.
    Button& PlayButton() { return *play.GetComponent<Button>(); }
};

// All live matches in one string, joined by ", " and empty when there are none, so a case can
// state them as plain text.
std::string FoundPaths(const World& world, std::string_view name) {
    return ScriptTargets::Paths(ScriptTargets::Find(world, name));
}

TEST(ScriptTargetsIndex, LookupsFollowEveryChangeOfTheWorld) {
    struct Case {
        const char* name;
        const char* query;
        // The one change made between the two lookups; it gets the whole stage, so it can act on
        // objects, parents or listeners.
        std::function<void(NamedStage&)> change;
        const char* before;
        const char* after;
        const char* notLiveAfter;  // what a failure would say; nullptr: not checked
    };
    // The cases change each thing a lookup depends on: the object's name, its parents' names,
    // whether it exists, whether it is shown, where it hangs, and the listeners on it. Matches
    // come in creation order, so a new Item under Menu is listed last although Menu was made
    // before Left.
    const Case cases[] = {
        {"Renamed", "Left/Item", [](NamedStage& s) { s.leftItem.SetName("Gone"); },
         "Canvas/Left/Item", "", "nothing live is called 'Left/Item'"},
        {"RenamedToTheName", "Extra", [](NamedStage& s) { s.rightItem.SetName("Extra"); }, "",
         "Canvas/Right/Extra", nullptr},
        {"ParentRenamed", "Left/Item", [](NamedStage& s) { s.left.SetName("West"); },
         "Canvas/Left/Item", "", "nothing live is called 'Left/Item'"},
        {"Destroyed", "Item", [](NamedStage& s) { s.world.Destroy(&s.left); },
         "Canvas/Left/Item, Canvas/Right/Item", "Canvas/Right/Item", nullptr},
        {"DestroyedAndFreed", "Item",
         [](NamedStage& s) {
             // The case before this one looks right after Destroy; here a frame passes as well, so
             // a kept entry would point at an object the world has let go.
             s.world.Destroy(&s.leftItem);
             s.world.Step(kFrame);
         },
         "Canvas/Left/Item, Canvas/Right/Item", "Canvas/Right/Item", nullptr},
        {"Created", "Item", [](NamedStage& s) { s.world.CreateObject("Item", &s.menu); },
         "Canvas/Left/Item, Canvas/Right/Item",
         "Canvas/Left/Item, Canvas/Right/Item, Canvas/Menu/Item", nullptr},
        {"HiddenByItsParent", "Left/Item", [](NamedStage& s) { s.left.SetActive(false); },
         "Canvas/Left/Item", "", "Canvas/Left/Item is hidden (by its parent Canvas/Left)"},
        {"Hidden", "Item", [](NamedStage& s) { s.rightItem.SetActive(false); },
         "Canvas/Left/Item, Canvas/Right/Item", "Canvas/Left/Item", nullptr},
        {"Shown", "Title", [](NamedStage& s) { s.panel.SetActive(true); }, "", "Canvas/Panel/Title",
         nullptr},
        {"Reparented", "Right/Item", [](NamedStage& s) { s.leftItem.SetParent(&s.right); },
         "Canvas/Right/Item", "Canvas/Right/Item, Canvas/Right/Item", nullptr},
        {"ReparentedUnderAHiddenOne", "Menu/Play",
         [](NamedStage& s) { s.play.SetParent(&s.panel); }, "Canvas/Menu/Play", "",
         "nothing live is called 'Menu/Play'"},
        {"MadeARoot", "/Item", [](NamedStage& s) { s.rightItem.SetParent(nullptr); }, "", "Item",
         nullptr},
        // An object may carry a '/' in its own name; it and the path match in creation order.
        {"NameWithASlash", "Left/Item",
         [](NamedStage& s) {
             // The root object's own name equals the whole query, and the new child matches by its
             // path. Both count, in the order they were made, after the Item that was there
             // before.
             s.world.CreateObject("Left/Item");
             s.world.CreateObject("Item", &s.left);
         },
         "Canvas/Left/Item", "Canvas/Left/Item, Left/Item, Canvas/Left/Item", nullptr},
        {"ListenerAdded", "OpenShop",
         [](NamedStage& s) { s.PlayButton().onClick.AddListener("OpenShop", [] {}); }, "",
         "Canvas/Menu/Play", nullptr},
        {"ListenerRemoved", "StartRace",
         [](NamedStage& s) { s.PlayButton().onClick.RemoveListener("StartRace"); },
         "Canvas/Menu/Play", "", "nothing live is called 'StartRace'"},
        {"ToggleAdded", "SetTilt",
         [](NamedStage& s) {
             // Listeners on a toggle can be found by name just as those on a button can, even when
             // the component is added after the first lookup.
             s.leftItem.AddComponent<Toggle>().onValueChanged.AddListener("SetTilt", [](bool) {});
         },
         "", "Canvas/Left/Item", nullptr},
        {"ButtonHidden", "StartRace", [](NamedStage& s) { s.menu.SetActive(false); },
         "Canvas/Menu/Play", "", nullptr},
        {"ButtonDestroyedAndFreed", "StartRace",
         [](NamedStage& s) {
             // The same as for plain objects, but for a name that leads to the object through its
             // listener.
             s.world.Destroy(&s.play);
             s.world.Step(kFrame);
         },
         "Canvas/Menu/Play", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a new world, since the change cannot be undone.
        NamedStage s;
        EXPECT_EQ(FoundPaths(s.world, c.query), c.before);
        // The answer is dropped: the call only makes sure that whatever this function keeps is
        // also in place before the change.
        ScriptTargets::DescribeNotLive(s.world, c.query);
        c.change(s);
        EXPECT_EQ(FoundPaths(s.world, c.query), c.after);
        // Null means that the case does not check the message.
        if (c.notLiveAfter) {
            EXPECT_EQ(ScriptTargets::DescribeNotLive(s.world, c.query), c.notLiveAfter);
        }
    }
}

// Makes, renames and hides an object while a script waits for it, a frame apart.
class Stagehand : public Component {
public:
    void Start() override { StartSequence(Play()); }

private:
    Sequence Play() {
        // Each wait is 16 frames of 1/64 s, so the three changes come 16 frames apart.
        co_await WaitSeconds(0.25f);
        // The reference is used again after later waits. That holds because the object is renamed
        // and hidden here but never destroyed.
        GameObject& late = GetWorld().CreateObject("Late");
        late.AddComponent<Button>().onClick.AddListener("Finish",
                                                        [this] { GetLog().Write("finished"); });
        co_await WaitSeconds(0.25f);
        // From here on "Late" finds nothing and "Later" finds the same object, while "Finish"
        // still leads to it through the button.
        late.SetName("Later");
        co_await WaitSeconds(0.25f);
        // Hides the button as well, which ends the script's wait for Finish to be hidden.
        late.SetActive(false);
    }
};

TEST(ScriptTargetsIndex, WaitsSeeObjectsMadeRenamedAndHiddenWhileTheyPoll) {
    World world(3);
    world.CreateObject("Stage").AddComponent<Stagehand>();
    ScriptRunner runner(world);
    // Late does not exist yet when the script is loaded: names of objects are looked up when a
    // line runs, not during the check. The time-out of 1 s is well above the 0.25 s between
    // changes, so only a missed change can fail a wait.
    ASSERT_TRUE(
        runner.Load("until Late shown 1\n"
                    "click Finish\n"
                    "until Later shown 1\n"
                    "expect hidden Late\n"
                    "until Finish hidden 1\n"
                    "expect hidden Later\n"
                    "expect log finished\n"));
    EXPECT_EQ(runner.Run(), ScriptRunner::kPassed)
        << (runner.Messages().empty() ? "" : runner.Messages().front());
    // Each wait ended on the frame of its change (frames 17, 33 and 49), not a frame later.
    EXPECT_EQ(runner.FramesRun(), 49u);
}

}  // namespace
}  // namespace sl
