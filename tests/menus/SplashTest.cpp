// The splash scene on a profile file across starts: its timeline, the interstitials of the first
// and later starts, the update notice, the road into the world, and the one-time mission move.
#include "menus/OWSplash.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FrameStep.h"
#include "ads/AdScene.h"
#include "content/Scenes.h"
#include "menus/QualityManager.h"
#include "platform/Preferences.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "platform/ads/AdsSystem.h"
#include "platform/ui/UIQuery.h"
#include "profile/ProfileKeys.h"

namespace sl {
namespace splash_test {

class SplashTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int n = 0;
        file_ = std::filesystem::temp_directory_path() /
                ("streetline-splash-" + std::to_string(getpid()) + "-" + std::to_string(n++) + ".db");
        std::filesystem::remove(file_);
    }
    void TearDown() override {
        world_.reset();
        std::filesystem::remove(file_);
    }
    // A start of the game on the same profile; `prepare` writes keys first.
    void Start(const std::function<void(Preferences&)>& prepare = {}) {
        if (world_) world_->Quit();
        world_ = std::make_unique<World>(3);
        world_->SetPreferences(std::make_unique<Preferences>(file_, &world_->GetLog()));
        if (prepare) prepare(world_->Prefs());
        content::RegisterScenes(*world_);
        ASSERT_TRUE(world_->Scenes().Load("Splash"));
        // Both networks always fill, quickly, so only the game decides when an ad shows.
        content::ConfigureAdNetworks(*world_, test::Data(test::Network(1.0f, 0.125f), test::Network(1.0f, 0.125f)));
        shows_.clear();
    }
    // Steps to `seconds` of game time since the start, noting when an ad began to show and
    // closing it after half a second of real time (while it shows, game time stands still).
    void RunTo(float seconds) {
        AdsSystem& ads = GetAds(*world_);
        while (world_->GetTime().time + kFrame / 2 < seconds) {
            const bool before = ads.Showing() != nullptr;
            world_->Step(kFrame);
            if (!before && ads.Showing()) shows_.push_back(world_->GetTime().time);
            if (ads.Showing() && ads.ShowingElapsed() >= 0.5f) ads.CloseShowingAd();
        }
    }
    bool Live(const char* name) { return world_->Find(name) != nullptr; }
    bool Click(const char* op) {
        auto found = UIQuery::FindClickables(*world_, op);
        return found.size() == 1 && UIQuery::Click(*found.front());
    }
    World& W() { return *world_; }

    std::vector<float> shows_;  // game times at which an ad began to show

private:
    std::filesystem::path file_;
    std::unique_ptr<World> world_;
};

TEST_F(SplashTest, TheTimelineOfTheFirstAndTheSecondStart) {
    // First start of a fresh install: the exit ad at 2 s (ExitAd absent counts as armed), no
    // splash interstitial, "FirstTime" stored, then the update notice.
    Start();
    struct Step {
        float at;
        bool company, presents, logo, bottom;
    };
    const Step steps[] = {{0.25f, false, false, false, false}, {0.75f, true, false, false, false},
                          {2.75f, true, true, false, false},   {4.75f, false, false, false, false},
                          {5.25f, false, false, true, false},  {6.75f, false, false, true, true}};
    for (const Step& s : steps) {
        RunTo(s.at);
        SCOPED_TRACE(s.at);
        EXPECT_EQ(Live("CompanyLogo"), s.company);
        EXPECT_EQ(Live("Presents"), s.presents);
        EXPECT_EQ(Live("Logo"), s.logo);
        EXPECT_EQ(Live("BottomLogo"), s.bottom);
    }
    EXPECT_FALSE(W().Prefs().HasKey(keys::FirstTime));
    EXPECT_TRUE(W().GetLog().Contains("Consent given: ads may be requested.")) << "asked at the start";
    RunTo(9.75f);
    ASSERT_EQ(shows_.size(), 1u) << "only the exit ad";
    EXPECT_NEAR(shows_[0], 2.0f, 0.1f);
    EXPECT_EQ(W().Prefs().GetString(keys::FirstTime), "Yes");
    EXPECT_FALSE(Live("SplashScreen"));
    EXPECT_TRUE(Live("UpdateScreen"));
    EXPECT_FALSE(Live("LoadingScreen"));
    ASSERT_TRUE(Click("ShowLoadingScreen"));
    EXPECT_EQ(W().Prefs().GetInt("UpdateNotice1"), 1);
    EXPECT_TRUE(Live("LoadingScreen"));
    RunTo(W().GetTime().time + 4.25f);
    EXPECT_EQ(W().Scenes().ActiveName(), "OpenWorld");
    EXPECT_NE(W().Find("Interstitial Ad"), nullptr) << "kept across the load";

    // The second start: no exit ad (it was shown), the splash interstitial after the logos, and
    // the notice, once acknowledged, is not shown again.
    Start();
    RunTo(9.75f);
    ASSERT_EQ(shows_.size(), 1u);
    EXPECT_NEAR(shows_[0], 8.5f, 0.1f);
    EXPECT_FALSE(Live("UpdateScreen"));
    EXPECT_TRUE(Live("LoadingScreen"));

    // Left by the exit button: the next start shows the exit ad as well as the splash one.
    W().Prefs().SetString(keys::ExitAd, "Yes");
    Start();
    RunTo(9.75f);
    ASSERT_EQ(shows_.size(), 2u);
    EXPECT_NEAR(shows_[0], 2.0f, 0.1f);
    EXPECT_NEAR(shows_[1], 8.5f, 0.1f);
}

TEST_F(SplashTest, APlayerBetweenTheGarageAndTheMapRestartsAtMissionTwoOnce) {
    const struct {
        const char* name;
        bool reset, map, garage;
        int index;
        bool moved;
    } cases[] = {
        {"between the garage and the map", false, false, true, 5, true},
        {"already moved once", true, false, true, 5, false},
        {"still at the first missions", false, false, true, 1, false},
        {"the map is open", false, true, true, 5, false},
        {"never in the garage", false, false, false, 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start([&](Preferences& p) {
            if (c.reset) p.SetInt(keys::MissionReset, 1);
            if (c.map) p.SetString(keys::MapEnabled, "Done");
            if (c.garage) p.SetInt(keys::GarageVisited, 1);
            p.SetInt(keys::OWMissioIndex, c.index);
        });
        W().Step(kFrame);
        EXPECT_EQ(W().Prefs().GetInt(keys::OWMissioIndex), c.moved ? 2 : c.index);
        EXPECT_EQ(W().Prefs().HasKey(keys::MissionReset), c.moved || c.reset);
        TearDown();
        SetUp();
    }
}

TEST_F(SplashTest, TheStoredQualityIsAppliedAtStartAndKeptOnce) {
    const struct {
        const char* stored;  // nullptr: absent
        int level;
    } cases[] = {{nullptr, 1}, {"High", 4}, {"Medium", 1}, {"Low", 0}, {"Shiny", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        Start([&](Preferences& p) {
            if (c.stored) p.SetString(keys::Quality, c.stored);
        });
        W().Step(kFrame);
        EXPECT_EQ(GetServices(W()).GetQualityLevel(), c.level);
        EXPECT_EQ(W().Prefs().HasKey(keys::Quality), c.stored != nullptr) << "reading writes nothing";
    }
    // The splash again in the same run (and then the world, which brings one of its own): the
    // kept object stays the only one.
    W().Scenes().Load("Splash");
    W().Step(kFrame);
    W().Scenes().Load("OpenWorld");
    W().Step(kFrame);
    int count = 0;
    for (GameObject* o : W().Objects())
        if (!o->IsDestroyed() && o->GetName() == QualityManager::kObjectName) ++count;
    EXPECT_EQ(count, 1);
}

}  // namespace splash_test
}  // namespace sl
