// The streetline executable run headless, as CI and players run it: exit codes, line numbers,
// determinism by seed, and a profile that keeps what a failing script wrote.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "StateHash.h"
#include "StreetlineBinary.h"
#include "platform/Preferences.h"

namespace sl {
namespace {

namespace fs = std::filesystem;
using testing::StreetlineBinary;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class HeadlessRun : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> n{0};
        dir_ = fs::temp_directory_path() /
               ("streetline-app-" + std::to_string(getpid()) + "-" + std::to_string(n++));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        ASSERT_TRUE(fs::exists(StreetlineBinary()))
            << StreetlineBinary() << " is missing; set STREETLINE_BIN";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path Path(const std::string& name) const { return dir_ / name; }

    fs::path WriteScript(const std::string& text, const std::string& name = "test.script") {
        const fs::path p = Path(name);
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

    // Runs the binary with args; stdout and stderr go to files so nothing can block.
    Outcome Launch(std::vector<std::string> args) {
        const fs::path out = Path("stdout.txt"), err = Path("stderr.txt");
        const std::string bin = StreetlineBinary().string();
        std::vector<char*> argv{const_cast<char*>(bin.c_str())};
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(o, 1);
            dup2(e, 2);
            // Keep the child's environment but never touch the real profile folder.
            setenv("XDG_DATA_HOME", dir_.c_str(), 1);
            execv(bin.c_str(), argv.data());
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        Outcome r;
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = ReadFile(out);
        r.err = ReadFile(err);
        return r;
    }

    // Runs a script against the test scene with a profile in the test's folder.
    Outcome RunScript(const std::string& text, std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"--headless", "--script", WriteScript(text).string(),
                                      "--scene", "RunnerTest", "--profile",
                                      Path("profile.db").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return Launch(args);
    }

    fs::path dir_;
};

// `autopilot mission` from a fresh profile: the first call's race is driven to, accepted, won
// and continued; the garage visit and the map message end the verb with their dead ends; after
// the map the next mission is taken on the map, and with the calls switched back on in the map
// the next call rings by itself (the script checks the switch, the call and its offer).
TEST_F(HeadlessRun, TheAutopilotPlaysTheFirstRaceAndNamesTheCampaignsDeadEnds) {
    const Outcome r = Launch({"--headless", "--scene", "OpenWorld", "--script",
                              STREETLINE_SOURCE_DIR "/scripts/campaign/races.script", "--profile",
                              Path("profile.db").string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("Autopilot: mission 0 (Race) accepted"), std::string::npos);
    EXPECT_NE(r.err.find("Autopilot: mission 0 (Race) won; continued; autopilot off"), std::string::npos);
    EXPECT_NE(r.err.find("Autopilot: mission 1 (Garage) is a dead end: the garage step"), std::string::npos);
    // The message step's call offers no race point: its dead end is named at once, not waited
    // out as a missing offer; after the map the calls stop.
    EXPECT_NE(r.err.find("Autopilot: mission 2 (Message) is a dead end: a message step"), std::string::npos);
    // After the map the calls stop; the verb takes the next mission on the map and plays it.
    EXPECT_NE(r.err.find("Autopilot: mission 3 (campaign) taken on the map"), std::string::npos);
    EXPECT_NE(r.err.find("Autopilot: mission 3 (Delivery) won"), std::string::npos);
    Preferences profile(Path("profile.db"), nullptr);
    EXPECT_EQ(profile.GetInt("OWMissioIndex"), 4);
    EXPECT_FALSE(profile.HasKey("AutoMission")) << "the calls are on again";
}

// `autopilot mission` on the campaign's first delivery: the pick-up, the police released as the
// car leaves the pick-up zone, the chase shaken off, the hand-over and the campaign moving on
// (the script checks each in the log and the profile).
TEST_F(HeadlessRun, TheAutopilotDeliversTheFirstDeliveryAfterShakingOffTheChase) {
    const Outcome r = Launch({"--headless", "--scene", "OpenWorld", "--script",
                              STREETLINE_SOURCE_DIR "/scripts/campaign/delivery.script", "--profile",
                              Path("profile.db").string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    Preferences profile(Path("profile.db"), nullptr);
    EXPECT_EQ(profile.GetInt("OWMissioIndex"), 4);
    EXPECT_GT(profile.GetInt("Money"), 250) << "paid by the car's health";
}

// `autopilot mission` on the campaign's cop smash: the tutorial closed, both police cars rammed
// and shocked by the EMP down (three hits each), the finish and the campaign moving on (the
// script checks each in the log and the profile), and the mission's reward paid.
TEST_F(HeadlessRun, TheAutopilotRamsEveryPoliceCarDownInTheCopSmash) {
    const Outcome r = Launch({"--headless", "--scene", "OpenWorld", "--seed", "1", "--script",
                              STREETLINE_SOURCE_DIR "/tests/app/scripts/cop_smash.script", "--profile",
                              Path("profile.db").string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    Preferences profile(Path("profile.db"), nullptr);
    EXPECT_EQ(profile.GetInt("OWMissioIndex"), 6);
}

// Each side mission from its point in the city: the player drives in, the box offers the
// point's own mission, and accepting starts that kind (the scripts check the box and the log).
TEST_F(HeadlessRun, EachSideMissionStartsFromItsPointInTheCity) {
    for (const char* script : {"side_race", "side_delivery", "side_cop_smash"}) {
        const Outcome r = Launch({"--headless", "--scene", "OpenWorld", "--script",
                                  STREETLINE_SOURCE_DIR "/scripts/side/" + std::string(script) + ".script",
                                  "--profile", Path(std::string(script) + ".db").string()});
        EXPECT_EQ(r.exitCode, 0) << script << ": " << r.err;
    }
}

// The career from the main menu: the hub, a drag event won by the autopilot, the results paid
// and the line moved on, then back to the world; the profile keeps the payout and the line.
TEST_F(HeadlessRun, TheCareerFromTheMenuWinsADragEventAndKeepsThePayout) {
    const Outcome r = Launch({"--headless", "--script", STREETLINE_SOURCE_DIR "/tests/career/career_run.script",
                              "--profile", Path("profile.db").string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("Autopilot: drag race won; autopilot off"), std::string::npos) << r.err;
    Preferences profile(Path("profile.db"), nullptr);
    EXPECT_EQ(profile.GetInt("Money"), 1500);
    EXPECT_EQ(profile.GetInt("CurrentMission"), 1);
    EXPECT_EQ(profile.GetString("Sam Drag 1 T1"), "Win");
    EXPECT_EQ(profile.GetInt("CurrentMoney"), 0);
}

// The career's events chosen by the autopilot on the hub: a drag and a drift event won and
// paid, each line moved on; then the police races: lost and busted, bail, won, the wait on a
// fast clock, the next race open. The profile keeps what each paid and where each line stands.
TEST_F(HeadlessRun, TheCareerEventsAndThePoliceRacesKeepTheirProgress) {
    const Outcome events = Launch({"--headless", "--script", STREETLINE_SOURCE_DIR "/tests/career/career_events.script",
                                   "--profile", Path("events.db").string()});
    EXPECT_EQ(events.exitCode, 0) << events.err;
    {
        Preferences profile(Path("events.db"), nullptr);
        EXPECT_EQ(profile.GetInt("Money"), 2700);
        EXPECT_EQ(profile.GetInt("CurrentMission"), 1);
        EXPECT_EQ(profile.GetInt("CurrentDriftMission"), 1);
        EXPECT_EQ(profile.GetString("Sam Drift 1 T1"), "Win");
        // The results' rank bar: the events' style points ranked the player up from 0.
        EXPECT_GT(profile.GetInt("TotalPoints"), 0);
        EXPECT_GT(profile.GetInt("CurrentRank"), 0) << "the rank bar moved";
    }
    const Outcome police = Launch({"--headless", "--seed", "2", "--scene", "Underground", "--script",
                                   STREETLINE_SOURCE_DIR "/tests/career/police_race.script", "--profile",
                                   Path("police.db").string()});
    EXPECT_EQ(police.exitCode, 0) << police.err;
    Preferences profile(Path("police.db"), nullptr);
    EXPECT_EQ(profile.GetString("Busted"), "No");
    EXPECT_EQ(profile.GetInt("CopIndex"), 1);
    EXPECT_EQ(profile.GetString("StartCopTime"), "No");
    EXPECT_EQ(profile.GetInt("Money"), 500 + 2000) << "only the won police race paid";
}

TEST_F(HeadlessRun, PassingScriptExitsZero) {
    const Outcome r = RunScript(
        "click OpenPanel\nuntil Details shown\nexpect text Heading Details\n"
        "type NameField <b>Bo</b>\nexpect text Greeting Hello, <b>Bo</b>\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("script: passed: 5 lines"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("RunnerTest: details shown"), std::string::npos) << r.err;  // log echo
}

TEST_F(HeadlessRun, FailedExpectationExitsOneNamingItsLine) {
    const Outcome r = RunScript(
        "frames 2\n\n# the clock has not ticked yet\nexpect text Clock Clock 9\nframes 1\n");
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("script:4: Canvas/Menu/Clock shows 'Clock 0', expected 'Clock 9'"),
              std::string::npos)
        << r.err;
}

TEST_F(HeadlessRun, UntilTimeOutFailsWithItsLine) {
    const Outcome r = RunScript("frames 1\nuntil Details shown 1\n");
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("script:2: Details not shown after 1 s: Canvas/Details is hidden"),
              std::string::npos)
        << r.err;
}

TEST_F(HeadlessRun, MalformedLineExitsTwoAndNothingRuns) {
    const fs::path dump = Path("early.json");
    const Outcome r = RunScript("set pref Ran int 1\ndump " + dump.string() +
                                "\nclick SaveScore\nwiat 1\nframes 10\n");
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find("script:4: unknown verb 'wiat'"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dump));
    Preferences profile(Path("profile.db"), nullptr);
    EXPECT_FALSE(profile.HasKey("Ran"));
    EXPECT_FALSE(profile.HasKey("RunnerTestSaves"));
}

TEST_F(HeadlessRun, StoreIsCommittedWhenTheScriptFails) {
    const Outcome r = RunScript(
        "set pref Before int 7\nclick SaveScore\nset pref Name string Ann\n"
        "expect shown Nobody\nset pref After int 1\n");
    EXPECT_EQ(r.exitCode, 1) << r.err;
    Preferences profile(Path("profile.db"), nullptr);
    EXPECT_EQ(profile.GetInt("Before"), 7);
    EXPECT_EQ(profile.GetInt("RunnerTestSaves"), 1);
    EXPECT_EQ(profile.GetString("Name"), "Ann");
    EXPECT_FALSE(profile.HasKey("After"));
}

TEST_F(HeadlessRun, CorruptProfileIsKeptAsideAndTheGameStillStarts) {
    const std::string garbage = "this is not a profile, just text where the database should be";
    std::ofstream(Path("profile.db"), std::ios::binary) << garbage;
    const Outcome r = RunScript("set pref Fresh int 1\nclick SaveScore\nframes 2\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("is damaged"), std::string::npos) << r.err;

    std::vector<fs::path> aside;
    for (const auto& e : fs::directory_iterator(dir_))
        if (e.path().filename().string().rfind("profile.db.corrupt-", 0) == 0)
            aside.push_back(e.path());
    ASSERT_EQ(aside.size(), 1u) << r.err;
    EXPECT_EQ(ReadFile(aside[0]), garbage) << "the damaged file is kept as it was";

    Preferences profile(Path("profile.db"), nullptr);
    EXPECT_FALSE(profile.MovedAside().has_value());
    EXPECT_EQ(profile.GetInt("Fresh"), 1);
    EXPECT_EQ(profile.GetInt("RunnerTestSaves"), 1) << "the new profile started from empty";
}

TEST_F(HeadlessRun, SameSeedSameDumpOtherSeedOtherLuck) {
    const std::string body =
        "click OpenPanel\nhold Throttle 0.5\nwait 1.5\ntype NameField Cy\nclick SaveScore\ndump ";
    auto dumpWith = [&](const std::string& seed, const std::string& name) {
        fs::remove(Path("profile.db"));
        const Outcome r = RunScript(body + Path(name).string() + "\n", {"--seed", seed});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return ReadFile(Path(name));
    };
    const std::string a = dumpWith("5", "a.json");
    const std::string b = dumpWith("5", "b.json");
    const std::string c = dumpWith("6", "c.json");
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    const auto ja = nlohmann::json::parse(a), jc = nlohmann::json::parse(c);
    EXPECT_NE(ja["texts"]["Canvas/Menu/Lucky"], jc["texts"]["Canvas/Menu/Lucky"]);
    auto withoutLuck = [](nlohmann::json j) {
        j["texts"].erase("Canvas/Menu/Lucky");
        return j;
    };
    EXPECT_EQ(withoutLuck(ja), withoutLuck(jc));  // the seed moves nothing else in this scene
    EXPECT_EQ(ja["texts"]["Canvas/Menu/Odometer"], "Odometer 7.5 m");
    EXPECT_EQ(ja["prefs"]["RunnerTestSaves"], 1);
    EXPECT_EQ(ja["scene"], "RunnerTest");
}

// The demo's end state is pinned by hash on this run of it, rather than playing it once more.
TEST_F(HeadlessRun, DemoPassesLeavesTheDefaultProfileAloneAndEndsInItsPinnedState) {
    const Outcome r =
        Launch({"--headless", "--demo", "--seed", "1", "--dump", Path("demo.json").string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("script: passed"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(Path("streetline")));  // XDG_DATA_HOME points here
    const auto state =
        testing::StateHashHolds("demo", Path("demo.json"), dir_, testing::kDemoStateHash, [&] {
            Launch({"--headless", "--demo", "--seed", "1", "--dump", Path("again.json").string()});
            return Path("again.json");
        });
    EXPECT_TRUE(state);
}

// --dump writes the state where the run ended, also when it failed; a dump that cannot be
// written fails a run that passed.
TEST_F(HeadlessRun, DumpOptionWritesWhereTheRunEnded) {
    Outcome r = RunScript("set pref Before int 7\nexpect shown Nobody\nset pref After int 1\n",
                          {"--dump", Path("out/failed.json").string()});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    const auto dump = nlohmann::json::parse(ReadFile(Path("out/failed.json")));
    EXPECT_EQ(dump["prefs"], nlohmann::json({{"Before", 7}}));
    EXPECT_EQ(dump["scene"], "RunnerTest");

    r = RunScript("frames 1\n", {"--dump", dir_.string()});  // a folder is no file
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("cannot write " + dir_.string()), std::string::npos) << r.err;
}

TEST_F(HeadlessRun, FramesWithoutAScriptAndUsageErrors) {
    Outcome r = Launch({"--headless", "--frames", "5", "--scene", "Boot", "--profile",
                        Path("profile.db").string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("ran 5 frames of scene Boot"), std::string::npos) << r.out;

    struct Case {
        std::vector<std::string> args;
        const char* error;
        bool usage;  // the usage text follows the error
    };
    const Case cases[] = {
        {{"--headless", "--script"}, "--script needs a value", true},
        {{"--headless", "--frames", "1", "--scene", "Nowhere"},
         "no scene is called 'Nowhere'",
         true},
        {{"--headless", "--bogus"}, "unknown option '--bogus'", true},
        {{"--headless", "--script", "/nonexistent.script"},
         "cannot read /nonexistent.script",
         false},
    };
    for (const Case& c : cases) {
        r = Launch(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.error;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("usage: streetline") != std::string::npos, c.usage) << r.err;
    }
}

}  // namespace
}  // namespace sl
