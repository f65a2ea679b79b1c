// The pinned state hashes: a street race played through the executable ends in its pinned
// state, and the canonical form the hashes are taken over keeps every real change and drops
// only what differs between runs. The demo's hash is checked on the demo's own run, in
// HeadlessRunTest.cpp.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "StateHash.h"
#include "StreetlineBinary.h"

namespace sl::testing {
namespace {

namespace fs = std::filesystem;

TEST(StateHash, Fnv1a64KnownValues) {
    EXPECT_EQ(Fnv1a64(""), 0xcbf29ce484222325ull);
    EXPECT_EQ(Fnv1a64("a"), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(Fnv1a64("foobar"), 0x85944171f73967e8ull);
    EXPECT_EQ(Fnv1a64(std::string_view("\xff\x00", 2)), 0x0a99a607b6f60beaull)
        << "bytes are taken unsigned and a zero byte counts";
    EXPECT_EQ(HashHex(0xaf63dc4c8601ec8cull), "0xaf63dc4c8601ec8c");
    EXPECT_EQ(HashHex(1), "0x0000000000000001");
}

TEST(StateHash, CanonicalFormDropsWhatDiffersBetweenRunsOnly) {
    const fs::path run = "/tmp/streetline-app-4242-0";
    const std::string base =
        R"({"frame": 10, "log": ["Profile RUN/profile.db is damaged, kept as )"
        R"(RUN/profile.db.corrupt-20240131-235959", "Claimed on 2024-01-31 23:59:59"],)"
        R"( "player": {"position": [1.5, 0.25, -3.0], "speedKmh": 48.2},)"
        R"( "prefs": {"PlayerName": "Ann"}, "scene": "OpenWorld", "texts": {"Clock": "Clock 3"}})";
    auto with = [&](const std::string& from, const std::string& to, std::string text) {
        for (size_t at = text.find(from); at != std::string::npos;
             at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        return text;
    };
    const std::string here = with("RUN", run.string(), base);
    const std::string canonical = CanonicalDump(here, run);
    EXPECT_EQ(canonical.find("4242"), std::string::npos) << canonical;
    EXPECT_EQ(canonical.find("2024"), std::string::npos) << canonical;
    EXPECT_NE(canonical.find("<run>/profile.db.corrupt-<time>"), std::string::npos) << canonical;

    // Another run's folder, another day, other spacing: the same state.
    const std::string elsewhere = with(
        "2024-01-31 23:59:59", "2031-12-01 00:00:01",
        with("20240131-235959", "20311201-000001", with("RUN", "/tmp/streetline-app-77-3", base)));
    const std::string compact = nlohmann::json::parse(elsewhere).dump();
    EXPECT_EQ(Fnv1a64(CanonicalDump(compact, "/tmp/streetline-app-77-3")), Fnv1a64(canonical));

    // Any change to the state itself moves the hash.
    const std::pair<const char*, const char*> changes[] = {
        {"0.25", "0.2500001"},        {"48.2", "48.3"}, {"\"frame\": 10", "\"frame\": 11"},
        {"Clock 3", "Clock 4"},       {"Ann", "Anne"},  {"OpenWorld", "Garage"},
        {"Claimed on", "Claimed at"},
    };
    for (const auto& [from, to] : changes)
        EXPECT_NE(Fnv1a64(CanonicalDump(with(from, to, here), run)), Fnv1a64(canonical))
            << from << " -> " << to;
}

// A returning player's street race through the executable, as CI plays it, ending in its pinned
// state.
TEST(StateHash, StreetRaceEndsInItsPinnedState) {
    ASSERT_TRUE(fs::exists(StreetlineBinary())) << StreetlineBinary();
    const fs::path dir =
        fs::temp_directory_path() / ("streetline-state-race-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path script =
        fs::path(STREETLINE_SOURCE_DIR) / "tests" / "app" / "scripts" / "street_race.script";
    auto play = [&](const std::string& name) {
        const fs::path out = dir / (name + ".txt"), dump = dir / (name + ".json");
        for (const char* suffix : {"", "-wal", "-shm"})
            fs::remove(dir / ("profile.db" + std::string(suffix)));
        const std::string cmd = "XDG_DATA_HOME='" + dir.string() + "' '" +
                                StreetlineBinary().string() +
                                "' --headless --scene OpenWorld --seed 1 --profile '" +
                                (dir / "profile.db").string() + "' --script '" + script.string() +
                                "' --dump '" + dump.string() + "' > '" + out.string() + "' 2>&1";
        const int status = std::system(cmd.c_str());
        std::ifstream in(out);
        const std::string output{std::istreambuf_iterator<char>(in),
                                 std::istreambuf_iterator<char>()};
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
        return dump;
    };
    const fs::path dump = play("race");
    const auto state = StateHashHolds("street-race", dump, dir, kStreetRaceStateHash,
                                      [&] { return play("again"); });
    EXPECT_TRUE(state);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace sl::testing
