/*
 * Plays rewarded videos on two simulated networks and compares what the controller pays with what
 * was asked for. A request goes to AdMob when it has a video and to Yandex otherwise, and the
 * grant arrives only after the video was watched and closed. Grants collects those payments as
 * text. Data takes the AdMob settings first and the Yandex settings second, so a zero first
 * argument to Network leaves that network without a video and steers a test to the other.
 */
#include "ads/OWReward.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdScene.h"

namespace sl {
namespace {

using test::AdScene;
using test::Data;
using test::Network;

// Every grant of the rewarded controller, as "kind amount".
struct Grants {
    // In order of payment; tests compare the whole list, so a second payment or a wrong kind fails
    // as well as a missing one.
    std::vector<std::string> paid;
    // The callbacks keep a pointer to this object, so it must stay in place for as long as the
    // controller may pay.
    void Register(OWReward& r) {
        for (int k = 0; k < kRewardKindCount; ++k) {
            const auto kind = static_cast<RewardKind>(k);
            r.SetGrant(kind, [this, kind](int amount) { paid.push_back(std::string(ToString(kind)) + " " + std::to_string(amount)); });
        }
    }
};

TEST(OWReward, PaysOnlyForAVideoWatchedToItsEndOnWhicheverNetworkHasOne) {
    const AdNetworkSettings good = Network(1.0f, 0.25f);
    const AdNetworkSettings empty = Network(0.0f, 0.25f);
    const struct {
        const char* name;
        AdNetworkSettings admob, yandex;
        // What RequestVideo returns at once, while shown is the network on screen a frame later.
        // The two differ when AdMob accepts the request and then fails to show.
        OWReward::VideoSource source;
        const char* shown;
        bool paid;
    } cases[] = {
        {"AdMob first", good, good, OWReward::VideoSource::AdMob, "AdMob", true},
        {"AdMob empty: Yandex", empty, good, OWReward::VideoSource::Yandex, "Yandex", true},
        {"AdMob failing: Yandex", Network(1.0f, 0.25f, AdFailure::LoadError), good, OWReward::VideoSource::Yandex, "Yandex", true},
        {"AdMob slow: Yandex", Network(1.0f, 30.0f), good, OWReward::VideoSource::Yandex, "Yandex", true},
        // The AdMob video starts but cannot show: the request goes on to Yandex.
        {"AdMob fails to show: Yandex", Network(1.0f, 0.25f, AdFailure::ShowError), good, OWReward::VideoSource::AdMob, "Yandex", true},
        {"nothing anywhere: NoAds", empty, empty, OWReward::VideoSource::None, "", false},
    };
    for (const auto& c : cases) {
        AdScene s(test::Rewarded, Data(c.admob, c.yandex));
        Grants g;
        g.Register(*s.reward);
        // Long enough for the 0.25 s loads but not for the 30 s one, which is still pending when
        // the request comes.
        s.world.RunFor(1.0f);
        EXPECT_EQ(s.reward->RequestVideo(RewardKind::Coins, 500), c.source) << c.name;
        EXPECT_TRUE(g.paid.empty()) << c.name << ": nothing before the video";
        s.world.Step(kFrame);
        EXPECT_EQ(s.ShowingNetwork(), c.shown) << c.name;
        EXPECT_EQ(s.NoAdsShown(), !c.paid) << c.name;
        s.WatchAndClose();
        s.world.RunFor(0.5f);
        EXPECT_EQ(g.paid, c.paid ? std::vector<std::string>{"coins 500"} : std::vector<std::string>{}) << c.name;
        // Game time must run at normal speed again afterwards, also in the row where no video
        // played.
        EXPECT_EQ(s.world.GetTime().timeScale, 1.0f) << c.name;
    }
}

TEST(OWReward, AVideoClosedEarlyPaysNothingAndTheNextOneLoads) {
    for (bool yandex : {false, true}) {
        AdScene s(test::Rewarded, Data(Network(yandex ? 0.0f : 1.0f, 0.25f), Network(1.0f, 0.25f)));
        Grants g;
        g.Register(*s.reward);
        s.world.RunFor(1.0f);
        s.reward->ShowGoldRewarded(20);
        s.world.RunFor(1.0f);
        ASSERT_EQ(s.ShowingNetwork(), yandex ? "Yandex" : "AdMob");
        s.Ads().CloseShowingAd();
        // Leaves ample time for the replacement video, which takes 0.25 s to load, before its
        // availability is checked.
        s.world.RunFor(3.0f);
        EXPECT_TRUE(g.paid.empty()) << (yandex ? "Yandex" : "AdMob");
        if (yandex) {
            EXPECT_TRUE(s.reward->YandexRewardManager->AdAvailable);
        } else {
            EXPECT_TRUE(s.reward->adAvailable);
        }
    }
}

TEST(OWReward, AVideoThatFailsToShowSwitchesTheNextLoadToTheOtherUnit) {
    AdScene s(test::Rewarded, Data(Network(1.0f, 0.25f, AdFailure::ShowError), Network(0.0f, 0.25f)));
    s.world.RunFor(1.0f);
    std::vector<std::string> units;
    // Three rounds show the unit switching and then switching back; a switch that happened only
    // once would repeat the alternate unit in the third.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(s.reward->rewardedAd.IsReady());
        // Read before the request, since the failed show leads to a load from the other unit.
        units.push_back(s.reward->rewardedAd.ad->UnitId());
        s.reward->ShowRepairRewarded();
        s.world.RunFor(0.5f);
    }
    EXPECT_EQ(units, (std::vector<std::string>{"rewarded-unit", "rewarded-alternate", "rewarded-unit"}));
    EXPECT_TRUE(s.NoAdsShown()) << "with no fallback the player is told";
}

TEST(OWReward, YandexPaysOnlyThePendingRequest) {
    AdScene s(test::Rewarded, Data(Network(0.0f, 0.25f), Network(1.0f, 0.25f)));
    Grants g;
    g.Register(*s.reward);
    s.world.RunFor(1.0f);
    const struct {
        void (*request)(OWReward&);
        std::vector<std::string> paid;
    } steps[] = {
        {[](OWReward& r) { r.ShowRewarded(300); }, {"coins 300"}},
        {[](OWReward& r) { r.ShowDowbleRewarded(750); }, {"double reward 750"}},
        {[](OWReward& r) { r.ShowSignatureAd(4); }, {"signature 4"}},
        // A coin request earlier in the run must not be paid again by these two.
        {[](OWReward& r) { r.ShowDailyDoubleRewarded(); }, {"daily double 0"}},
        {[](OWReward& r) { r.ShowCardClaimRewarded(); }, {}},
        {[](OWReward& r) { r.ShowEMPAd(); }, {"EMP 0"}},
    };
    // All steps share one controller, so a request left pending by one step would be paid in a
    // later one. The card claim expects no grant at all.
    for (const auto& step : steps) {
        g.paid.clear();
        step.request(*s.reward);
        EXPECT_EQ(s.ShowingNetwork(), "Yandex");
        s.WatchAndClose();
        s.world.RunFor(1.0f);
        EXPECT_EQ(g.paid, step.paid);
        EXPECT_FALSE(s.reward->URewarded || s.reward->UDouble || s.reward->UGold || s.reward->USignature ||
                     s.reward->UEmp || s.reward->URepair || s.reward->UDaily)
            << "no flag is left pending";
    }
}

TEST(OWReward, AKindWithoutAGrantLogsOnceAndAFailedAdMobLoadIsRetriedAtTheNextRequest) {
    AdScene s(test::Rewarded, Data(Network(0.0f, 0.25f), Network(0.0f, 0.25f)));
    s.world.RunFor(1.0f);
    EXPECT_TRUE(s.world.GetLog().Contains("Rewarded ad failed to load an ad with error : No fill (code 3)"));
    // One request after a full second: unlike Yandex, a failed AdMob load is not repeated by a
    // timer.
    EXPECT_EQ(s.AdMob().LoadRequests(), 1);
    s.AdMob().settings = Network(1.0f, 0.25f);
    s.reward->ShowRewarded(100);  // nothing yet: NoAds, and AdMob is asked again
    EXPECT_TRUE(s.NoAdsShown());
    s.world.RunFor(0.5f);
    EXPECT_TRUE(s.reward->adAvailable);
    // Two paid videos tell the two messages apart: the missing grant is reported for the first
    // only, the payment for both.
    for (int i = 0; i < 2; ++i) {
        s.reward->ShowRewarded(100);
        s.WatchAndClose();
        s.world.RunFor(0.5f);
    }
    EXPECT_EQ(s.world.GetLog().Count("no grant registered for the coins reward"), 1u);
    EXPECT_EQ(s.world.GetLog().Count("coins video paid (100)"), 2u);
}

TEST(YandexRewardedAd, AFailedLoadRetriesWithAGrowingDelay) {
    AdScene s(test::Rewarded, Data(Network(0.0f, 0.25f), Network(0.0f, 0.25f)));
    s.reward->YandexRewardManager->retryDelay = 1.0f;
    s.reward->YandexRewardManager->maxRetryDelay = 4.0f;
    // Asked on the first frame, answered 0.25 s later; retries follow 1, 2, 4, 4 s after each
    // failure: at about 1.27, 3.52, 7.77 and 12.02 s.
    const struct {
        float at;
        int loads;
    } checks[] = {{1.0f, 1}, {1.5f, 2}, {3.5f, 2}, {4.0f, 3}, {7.5f, 3}, {8.0f, 4}, {11.5f, 4}, {12.5f, 5}};
    float now = 0.0f;
    for (const auto& c : checks) {
        // The times in the table are absolute, but RunFor takes a duration.
        s.world.RunFor(c.at - now);
        now = c.at;
        EXPECT_EQ(s.Yandex().LoadRequests(), c.loads) << "at " << c.at << " s";
    }
    s.Yandex().settings = Network(1.0f, 0.25f);
    // The fifth load fails at about 12.27 s, so the next goes out at about 16.27 s and is filled
    // 0.25 s later, before this run ends at 17.5 s.
    s.world.RunFor(5.0f);
    EXPECT_TRUE(s.reward->YandexRewardManager->AdAvailable);
}

}  // namespace
}  // namespace sl
