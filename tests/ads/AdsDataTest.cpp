/*
 * Checks the ad settings from file to running world: the shipped values, the log line and defaults
 * left by bad input, and a world started on a data directory with altered networks. Temporary
 * names carry the process id, so test processes running side by side do not overwrite each other's
 * files.
 */
#include "content/AdsObjects.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "ads/AdNetworks.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/ads/AdsSystem.h"
#include "platform/vehicles/CarCatalog.h"
#include "content/Scenes.h"
#include <nlohmann/json.hpp>
#include <cstdlib>

namespace sl {
namespace {

std::filesystem::path Write(const std::string& name, const std::string& text) {
    const auto path = std::filesystem::temp_directory_path() / name;
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the path is returned.
    std::ofstream(path) << text;
    return path;
}

TEST(AdsData, TheShippedFileReadsCleanly) {
    World world;
    const content::AdsData d = content::LoadAdsData(world);
    // The message after << is evaluated only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(world.GetLog().Lines().empty()) << world.GetLog().Lines().front();
    ASSERT_TRUE(d.networks.count(adnet::AdMob) && d.networks.count(adnet::Yandex));
    EXPECT_FALSE(d.FullScreenID.empty());
    EXPECT_FALSE(d.RewardedID.empty());
    EXPECT_NE(d.RewardedID, d.RewardedAlternateID);
    EXPECT_EQ(d.yandexInterstitialId, "demo-interstitial-yandex");
    EXPECT_EQ(d.yandexRewardedId, "demo-rewarded-yandex");
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(d.probeUrl.rfind("https://", 0), 0u);
    EXPECT_FLOAT_EQ(d.probeTimeout, 10.0f);
    EXPECT_FALSE(d.interstitialIsTest || d.rewardedIsTest || d.yandexIsTest ||
                 d.yandexRewardedIsTest)
        << "the shipped game asks for live units";
}

TEST(AdsData, ABrokenFileOrValueLogsOneLineAndKeepsTheDefaults) {
    const struct {
        const char* name;
        std::string text;
        const char* logged;
        bool networkRead;  // the network is there, the bad value at its default
    } cases[] = {
        {"not JSON", "{ fill", "Ads: ", false},
        {"an unknown failure", R"({"networks": {"AdMob": {"failure": "sometimes"}}})",
         "networks.AdMob.failure must be one of none, loadError, showError, noAnswer, is \"sometimes\"", true},
        {"a number as text", R"({"networks": {"AdMob": {"fillRate": "most"}}})",
         "networks.AdMob.fillRate must be a number, is \"most\"", true},
        {"a share above one", R"({"networks": {"AdMob": {"fillRate": 1.5}}})",
         "networks.AdMob.fillRate must be between 0 and 1, is 1.5", true},
    };
    for (const auto& c : cases) {
        Log log;
        const auto path = Write("streetline-ads-test-" + std::to_string(::getpid()) + ".json", c.text);
        const content::AdsData d = content::LoadAdsData(path, log);
        // Asserted, since the next check reads the first line.
        ASSERT_EQ(log.Lines().size(), 1u) << c.name;
        EXPECT_NE(log.Lines()[0].find(c.logged), std::string::npos) << c.name << ": " << log.Lines()[0];
        // Text that does not parse yields no networks at all, while one bad value costs only that
        // value and its network stays.
        EXPECT_EQ(d.networks.size(), c.networkRead ? 1u : 0u) << c.name;
        if (c.networkRead) {
            const AdNetworkSettings& admob = d.networks.at(adnet::AdMob);
            // Compared with a fresh struct rather than a number, so the test keeps holding if the
            // default changes.
            EXPECT_EQ(admob.fillRate, AdNetworkSettings{}.fillRate) << c.name;
            EXPECT_EQ(admob.failure, AdFailure::None) << c.name;
        }
        EXPECT_EQ(d.probeUrl, content::AdsData{}.probeUrl) << c.name;
        std::filesystem::remove(path);
    }
    Log log;
    content::LoadAdsData("/nonexistent/ads.json", log);
    EXPECT_TRUE(log.Contains("Ads: cannot read /nonexistent/ads.json"));
}

// The settings of data/ads.json hold in every scene with ads, also in a world started straight
// in the open world (tests, scripts, the demo), which never passes the loading scene.
TEST(AdsData, AWorldStartedInTheOpenWorldUsesTheFilesNetworks) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("streetline-ads-data-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left, since create_symlink
    // fails on an existing name.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Links everything but ads.json, so the world finds its other data as usual. A link for
    // ads.json too would make the write below go through to the shipped file.
    for (const auto& e : fs::directory_iterator(DataDirectory()))
        if (e.path().filename() != "ads.json") fs::create_symlink(e.path(), dir / e.path().filename());
    std::ifstream shipped(fs::path(DataDirectory()) / "ads.json");
    nlohmann::json ads = nlohmann::json::parse(shipped);
    // A fill of 0 in every network is the mark looked for once the world is running.
    for (auto& [name, network] : ads["networks"].items()) network["fillRate"] = 0.0;
    std::ofstream(dir / "ads.json") << ads.dump();
    const char* old = std::getenv("STREETLINE_DATA");
    // Copied, because the pointer from getenv may no longer be valid after setenv.
    const std::string saved = old ? old : "";
    ::setenv("STREETLINE_DATA", dir.c_str(), 1);
    {
        // The inner block ends the world's life before the variable is put back and the directory
        // removed.
        World world(1);
        content::RegisterScenes(world);
        ASSERT_TRUE(world.Scenes().Load("OpenWorld"));
        world.Step(1.0f / 64.0f);
        EXPECT_EQ(GetAds(world).Network("AdMob").settings.fillRate, 0.0f);
        EXPECT_EQ(GetAds(world).Network("Yandex").settings.fillRate, 0.0f);
    }
    // A variable that was not set before is removed again rather than left empty.
    if (old)
        ::setenv("STREETLINE_DATA", saved.c_str(), 1);
    else
        ::unsetenv("STREETLINE_DATA");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace sl
