// Offline play: started with --offline, or with the badge mode in data/ads.json and no network,
// a player sees a small badge, never the retry card, keeps the HUD, and a video offer answers
// that there is no video instead of paying anything.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "ads/CheckConnection.h"
#include "content/Scenes.h"
#include "missions/MissionAutopilot.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/net/WebRequest.h"
#include "platform/script/ScriptRunner.h"
#include "platform/vehicles/VehicleScript.h"

namespace sl {
namespace OfflinePlayTest {

namespace fs = std::filesystem;

// The menu (its daily rewards and timer cards closed), the city, the free-rewards offer's coin
// video, and some minutes of play after it.
constexpr const char* kScript = R"(set pref FirstRun int 1
load OpenWorld
until MainMenuScreen shown 2
until DailyRewards shown 5
click CloseDailyRewards
until CardsScreen shown 5
click HideTimerScreen
click StoryButton
click BottomButton
until MobileControlsUI shown 3
wait 3
expect shown OfflineBadge
expect text OfflineBadge Offline - no ads
expect text MoneyLabel 0
click ShowRewardMenu
until VideoAdsPopup shown 2
click ShowRewarded
until NoAds shown 3
expect text NoAdsText No video is available right now
expect log OWReward: offline, no video for the coins reward
click CloseNoAds
click HideRewardMenu
wait 20
expect text MoneyLabel 0
expect shown OfflineBadge
)";

bool Live(World& world, const char* name) {
    for (const GameObject* o : world.Objects())
        if (o->GetName() == name && o->IsLive()) return true;
    return false;
}

struct OfflineRun {
    int exit = -1;
    int framesWithRetryCard = 0, framesWithConnectingLine = 0, framesWithoutHud = 0;
    int requests = 0;
    std::string log;  // the game's log, for a failure
};

// Plays the script; from the first frame the HUD shows, it must show on every frame after.
OfflineRun Play(const std::function<void(World&)>& setup) {
    World world(3);
    content::RegisterScenes(world);
    setup(world);
    ScriptRunner runner(world);
    runner.SetFrameLength(ScriptRunner::kDefaultFrameLength);
    runner.SetOutput(stdout, stderr);
    RegisterVehicleScriptCommands(runner, MissionAutopilotModes());
    OfflineRun r;
    bool hudSeen = false;
    runner.SetStepper([&](float dt) {
        world.Step(dt);
        r.framesWithRetryCard += Live(world, "retryPopup");
        r.framesWithConnectingLine += Live(world, "connectingIndicator");
        const bool hud = Live(world, "MobileControlsUI");
        hudSeen |= hud;
        r.framesWithoutHud += hudSeen && !hud;
    });
    EXPECT_TRUE(runner.Load(kScript));
    world.Scenes().Load("OpenWorld");
    r.exit = runner.Run();
    r.requests = GetWeb(world).RequestCount();
    for (const std::string& line : world.GetLog().Lines()) r.log += line + "\n";
    return r;
}

void NoNetwork(World& world) {
    GetWeb(world).simulate = [](const std::string&) {
        WebResult refused;
        refused.status = WebStatus::ConnectionError;
        refused.error = "unreachable";
        return refused;
    };
}

// A data folder like the game's, with the connection check's offline mode set to the badge.
class BadgeData {
public:
    BadgeData() : dir_(fs::temp_directory_path() / ("streetline-badge-" + std::to_string(getpid()))) {
        const fs::path source = STREETLINE_SOURCE_DIR "/data";
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        for (const auto& entry : fs::directory_iterator(source))
            if (entry.path().filename() != "ads.json") fs::create_symlink(entry.path(), dir_ / entry.path().filename());
        nlohmann::json ads = nlohmann::json::parse(std::ifstream(source / "ads.json"));
        ads["CheckConnection"]["offlineMode"] = "badge";
        std::ofstream(dir_ / "ads.json") << ads.dump(2);
        const char* old = std::getenv("STREETLINE_DATA");
        if (old) old_ = old;
        setenv("STREETLINE_DATA", dir_.c_str(), 1);
    }
    ~BadgeData() {
        if (old_.empty())
            unsetenv("STREETLINE_DATA");
        else
            setenv("STREETLINE_DATA", old_.c_str(), 1);
        fs::remove_all(dir_);
    }

private:
    fs::path dir_;
    std::string old_;
};

TEST(OfflinePlay, TheBadgeStandsInForTheRetryCardAndVideosSayThereIsNone) {
    const struct {
        const char* what;
        std::function<void(World&)> setup;
        bool probes;  // the connection check still asks the network
    } cases[] = {
        {"--offline", [](World& w) {
             w.Static<OfflinePlay>().forced = true;
             NoNetwork(w);
         }, false},
        {"badge mode in data/ads.json, no network", NoNetwork, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<BadgeData> data;
        if (c.probes) data.emplace();
        const OfflineRun r = Play(c.setup);
        EXPECT_EQ(r.exit, 0) << r.log;
        EXPECT_EQ(r.framesWithRetryCard, 0);
        EXPECT_EQ(r.framesWithConnectingLine, 0);
        EXPECT_EQ(r.framesWithoutHud, 0);
        if (c.probes)
            EXPECT_GT(r.requests, 1) << "the check goes on asking, so the game sees the network come back";
        else
            EXPECT_EQ(r.requests, 0);
    }
}

}  // namespace OfflinePlayTest
}  // namespace sl
