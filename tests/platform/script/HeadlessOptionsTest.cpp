// The executable's command line.
#include "platform/script/HeadlessOptions.h"

#include <gtest/gtest.h>

namespace sl {
namespace {

TEST(HeadlessOptions, AcceptedCommandLines) {
    // The result holds either options or an error text. Each block asserts the options before
    // using them, since reading an empty optional is undefined, and then replaces p with a fresh
    // result.
    auto p = ParseHeadlessOptions({"--headless", "--script", "a.script", "--profile", "/tmp/p.db",
                                   "--seed", "77", "--scene", "Boot"});
    ASSERT_TRUE(p.options) << p.error;
    EXPECT_EQ(p.options->script, "a.script");
    EXPECT_EQ(p.options->profile, "/tmp/p.db");
    EXPECT_EQ(p.options->seed, 77u);
    EXPECT_EQ(p.options->scene, "Boot");

    // An option that was not given leaves its text empty.
    EXPECT_TRUE(p.options->dump.empty());

    p = ParseHeadlessOptions({"--headless", "--demo", "--dump", "out/state.json"});
    ASSERT_TRUE(p.options) << p.error;
    EXPECT_TRUE(p.options->demo);
    // The demo brings its own scene, and a seed that is not given is 1.
    EXPECT_EQ(p.options->scene, HeadlessOptions::kDemoScene);
    EXPECT_EQ(p.options->seed, 1u);
    EXPECT_EQ(p.options->dump, "out/state.json");

    // A headless run needs no script when the number of frames is given.
    p = ParseHeadlessOptions({"--headless", "--frames", "10"});
    ASSERT_TRUE(p.options) << p.error;
    EXPECT_EQ(p.options->frames, 10);
    EXPECT_TRUE(p.options->script.empty());

    p = ParseHeadlessOptions({"--has-window"});
    ASSERT_TRUE(p.options) << p.error;
    EXPECT_TRUE(p.options->hasWindowQuery);

    p = ParseHeadlessOptions({});
    ASSERT_TRUE(p.options) << p.error;
    EXPECT_TRUE(p.options->window) << "no --headless: the window";

    // Here --frames is accepted without --headless because --screenshot is present; on its own it
    // is an error, as the next test shows.
    p = ParseHeadlessOptions({"--screenshot", "out.png", "--frames", "30", "--size", "640x360"});
    ASSERT_TRUE(p.options) << p.error;
    EXPECT_EQ(p.options->screenshot, "out.png");
    EXPECT_EQ(p.options->frames, 30);
    EXPECT_EQ(p.options->width, 640);
    EXPECT_EQ(p.options->height, 360);

    // --career may be repeated. Each value is split at its '=', so "MissionName=" is a key with an
    // empty value, while a missing '=' or an empty key is refused.
    p = ParseHeadlessOptions({"--headless", "--scene", "Runway", "--career", "isWin=true", "--career", "MissionName="});
    ASSERT_TRUE(p.options) << p.error;
    using Setting = std::pair<std::string, std::string>;
    EXPECT_EQ(p.options->career, (std::vector<Setting>{{"isWin", "true"}, {"MissionName", ""}}))
        << "in order; an empty value is a value";
}

TEST(HeadlessOptions, UsageErrorsSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        // A part of the expected message, which may stand anywhere in it.
        const char* error;
    };
    // An option that needs a value does not take the next option for it: "--script --seed 1"
    // complains about --script. Signs, fractions and letters are refused for whole numbers.
    // Options valid one by one still fail in pairs that contradict each other, such as --demo with
    // --script.
    const Case cases[] = {
        {{"--frames", "3"}, "--frames goes with --headless or --screenshot"},
        {{"--headless", "--screenshot", "a.png"}, "need the window"},
        {{"--size", "12x"}, "--size needs WIDTHxHEIGHT"},
        {{"--headless", "--script"}, "--script needs a value"},
        {{"--headless", "--script", "--seed", "1"}, "--script needs a value"},
        {{"--headless", "--seed", "x"}, "--seed needs a whole number"},
        {{"--headless", "--seed", "-3"}, "--seed needs a whole number"},
        {{"--headless", "--frames", "1.5"}, "--frames needs a whole number"},
        {{"--headless", "--fast"}, "unknown option '--fast'"},
        {{"--headless", "--profile", ""}, "--profile needs a path, not an empty one"},
        {{"--headless", "--script", ""}, "--script needs a path"},
        {{"--headless", "--demo", "--script", "a"}, "exclude each other"},
        {{"--headless", "--demo", "--scene", "Boot"}, "--demo runs its own scene"},
        {{"--headless", "--script", "a", "--frames", "3"}, "--frames runs without a script"},
        {{"--headless", "--demo", "--dump"}, "--dump needs a file name"},
        {{"--demo", "--dump", "state.json"}, "--dump goes with --headless"},
        {{"--headless", "--career", "isWin"}, "--career needs KEY=VALUE"},
        {{"--headless", "--career", "=1"}, "--career needs KEY=VALUE"},
    };
    for (const Case& c : cases) {
        const auto p = ParseHeadlessOptions(c.args);
        // A failed parse must leave no options behind, so a caller cannot start from half-read
        // ones.
        EXPECT_FALSE(p.options) << c.error;
        EXPECT_NE(p.error.find(c.error), std::string::npos) << "got: " << p.error;
    }
}

}  // namespace
}  // namespace sl
