// The online race's set-up: connecting, the probe's answer, the opponent found, the race
// button's launch; and no connection, however it shows, ends on the prompt.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "../FrameStep.h"
#include "career/GameManager.h"
#include "career/OnlineMatch.h"
#include "content/Scenes.h"
#include "platform/GameObject.h"
#include "platform/Preferences.h"
#include "platform/World.h"
#include "platform/net/WebRequest.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIQuery.h"
#include "profile/ProfileKeys.h"

namespace sl::test {
namespace online_race_test {

// Builds canned web results and plays the multiplayer set-up scene against them, one fresh world
// per row, stepping frames until a named object turns up. The time that took is held to a window,
// and after the race button's click the preferences, car indices and loading level are read back.
// A success carries code 200 and the given body; a failure carries code 0 and an error text. The
// second test uses real sockets instead, so it waits in real time as well as in game time.
WebResult Answer(WebStatus status, std::string body) {
    WebResult r;
    r.status = status;
    r.httpCode = status == WebStatus::Success ? 200 : 0;
    r.body = std::move(body);
    if (status != WebStatus::Success) r.error = "refused";
    return r;
}

bool Live(World& world, const char* name) { return world.Find(name) != nullptr; }

// Frames until `name` shows; the seconds of game time that took, or -1.
float SecondsUntilShown(World& world, const char* name, float limit) {
    // The check comes before the step, so an object already there gives 0, not one frame. At 64
    // frames to the second a limit of 12 allows 768 steps.
    for (int f = 0; f < static_cast<int>(limit * 64); ++f) {
        if (Live(world, name)) return static_cast<float>(f) * kFrame;
        world.Step(kFrame);
    }
    return -1;
}

TEST(SetupMultiplayer, OnlyAnAnswerWithABodyFindsAnOpponent) {
    const struct {
        const char* name;
        WebResult answer;
        bool connects;
    } rows[] = {
        {"an answer", Answer(WebStatus::Success, "<html>hello</html>"), true},
        {"an empty answer", Answer(WebStatus::Success, ""), false},
        {"refused", Answer(WebStatus::ConnectionError, ""), false},
        {"timed out", Answer(WebStatus::TimedOut, ""), false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        World world(7);
        content::RegisterScenes(world);
        world.Prefs().SetInt(keys::SelectedIndex, 1);
        world.Prefs().SetString(keys::ExitAd, "No");
        // The lambda holds its own copy of the row's answer and ignores the address asked for, so
        // whatever the set-up requests gets the same reply.
        GetWeb(world).simulate = [answer = r.answer](const std::string&) { return answer; };
        world.Scenes().Load(SetupMultiplayer::kScene);
        world.Step(kFrame);
        EXPECT_TRUE(Live(world, "ConnectingObj"));
        EXPECT_FALSE(Live(world, "RaceButton"));
        // The limit of 12 s lies past the 9.1 s bound below, so a slow set-up fails on its time,
        // and -1 is left for one that shows nothing.
        const float connecting = SecondsUntilShown(world, r.connects ? "PlayerData" : "Prompt", 12);
        ASSERT_GE(connecting, 0) << "the set-up never moved on from connecting";
        // Counting starts after the frame stepped above: a wait of exactly 3 s reads about 2.98,
        // which this bound lets through.
        EXPECT_GE(connecting, 2.9f);
        EXPECT_LE(connecting, 9.1f);
        EXPECT_FALSE(Live(world, "ConnectingObj"));
        EXPECT_EQ(world.GetLog().Contains("Connected"), r.connects);
        if (!r.connects) {
            // Fourteen more seconds outlast the longest search accepted below, 12.1 s, so an
            // opponent turning up late after a failed connection would be caught.
            for (int f = 0; f < 64 * 14; ++f) world.Step(kFrame);
            EXPECT_FALSE(Live(world, "RaceButton"));
            EXPECT_FALSE(Live(world, "PlayerData"));
            continue;
        }
        EXPECT_TRUE(Live(world, "Searching"));
        EXPECT_EQ(world.FindPath("Canvas/Multiplayer/PlayerData/CarName")->GetComponent<Text>()->GetText(), "Rookie");
        const float searching = SecondsUntilShown(world, "RaceButton", 14);
        EXPECT_GE(searching, 2.9f);
        EXPECT_LE(searching, 12.1f);
        EXPECT_FALSE(Live(world, "Searching"));
        const std::string opponent =
            world.FindPath("Canvas/Multiplayer/EnemyData/CarName")->GetComponent<Text>()->GetText();
        const std::vector<std::string> names{"Vanta", "Rookie", "Racer", "Boss"};
        ASSERT_LT(GetCarIndices(world).EnemyIndex, 4);
        EXPECT_EQ(opponent, names[static_cast<size_t>(GetCarIndices(world).EnemyIndex)]);

        ASSERT_TRUE(UIQuery::Click(*world.FindPath("Canvas/Multiplayer/RaceButton")->GetComponent<Button>()));
        const GameManager& gm = GetGameManager(world);
        EXPECT_EQ(gm.GameType, "Multiplayer");
        EXPECT_FALSE(gm.isCop);
        EXPECT_FALSE(gm.isTimeTrial);
        EXPECT_EQ(world.Prefs().GetInt(keys::MultiplayerRaces), 1);
        EXPECT_EQ(world.Prefs().GetInt(keys::CurrentMoney), 1500);
        EXPECT_EQ(GetCarIndices(world).PlayerIndex, 1);
        const std::string level = GetLoadingLevel(world).Level;
        EXPECT_TRUE(level == "DriftRunway" || level == "DriftLondon") << level;
    }
}

// Through the real network stack: an address nobody listens on gives the prompt as soon as
// the connecting wait is over, not after the request's time-out.
TEST(SetupMultiplayer, NoNetworkGivesThePromptPromptly) {
    World world(7);
    content::RegisterScenes(world);
    world.Prefs().SetString(keys::ExitAd, "No");
    GetWeb(world).mode = WebMode::Network;
    world.Scenes().Load(SetupMultiplayer::kScene);
    SetupMultiplayer* setup = world.FindComponent<SetupMultiplayer>();
    ASSERT_NE(setup, nullptr);
    // Both fields are written before the first frame is stepped, so the request made while
    // connecting uses them.
    setup->url = "http://127.0.0.1:9/";
    setup->timeout = 5.0f;
    // The connecting wait is game time; the request's answer comes in real time.
    for (int f = 0; f < 64 * 10; ++f) world.Step(kFrame);
    // Ten game seconds can pass in far less real time, so the socket's answer may still be on its
    // way. The four real seconds allowed here are shorter than the 5 s time-out, which keeps a
    // mere time-out from passing as a prompt refusal.
    const auto start = std::chrono::steady_clock::now();
    while (!Live(world, "Prompt") && std::chrono::steady_clock::now() - start < std::chrono::seconds(4)) world.Step(kFrame);
    EXPECT_TRUE(Live(world, "Prompt"));
    EXPECT_FALSE(Live(world, "ConnectingObj"));
    EXPECT_TRUE(world.GetLog().Contains("SetupMultiplayer: no connection"));
}

}  // namespace online_race_test
}  // namespace sl::test
