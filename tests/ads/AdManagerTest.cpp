/*
 * Runs the interstitial controller, and in one test the rewarded one, against simulated networks
 * whose fill, latency and failures each test picks. The usual course is to build an AdScene, let
 * world time run until the loads have answered, ask for a show, then read the load counts, the
 * showing video, the flags or the log. Waits are chosen against the latency: 0.25 s loads are done
 * after RunFor(0.5f) but not after a single 1/64 s step.
 */
#include "ads/AdManager.h"

#include <gtest/gtest.h>

#include "ads/AdScene.h"
#include "platform/Scenes.h"

namespace sl {
namespace {

using test::AdScene;
using test::Data;
using test::Network;

TEST(AdManager, ShowsAdMobFirstAndFallsBackToYandex) {
    const AdNetworkSettings good = Network(1.0f, 0.25f);
    const struct {
        const char* name;
        AdNetworkSettings admob, yandex;
        const char* shown;     // the network whose video shows, "" for none
        // The load made at the start counts too, so 1 means the show request added none and 2
        // means it asked again.
        int admobLoadsAfter;   // AdMob loads asked for once the request was made
        int yandexLoadsAfter;
    } cases[] = {
        {"AdMob loaded: Yandex is not touched", good, good, "AdMob", 1, 1},
        {"AdMob empty (fill 0 %), Yandex loaded", Network(0.0f, 0.25f), good, "Yandex", 2, 1},
        {"AdMob failing, Yandex loaded", Network(1.0f, 0.25f, AdFailure::LoadError), good, "Yandex", 2, 1},
        {"AdMob slow: its load is left to answer", Network(1.0f, 20.0f), good, "Yandex", 1, 1},
        {"AdMob silent, Yandex loaded", Network(1.0f, 0.25f, AdFailure::NoAnswer), good, "Yandex", 1, 1},
        {"nothing anywhere: both ask again", Network(0.0f, 0.25f), Network(0.0f, 0.25f), "", 2, 2},
    };
    // In the slow row 20 s of latency is still running after the 1 s wait, and in the silent row
    // no answer ever comes; both loads count as pending, so the request must not start a second
    // one.
    for (const auto& c : cases) {
        AdScene s(test::Interstitial, Data(c.admob, c.yandex));
        const uint64_t frames = s.world.GetTime().frameCount;
        s.world.RunFor(1.0f);
        // One second at 1/64 s a frame is exactly 64 frames.
        EXPECT_EQ(s.world.GetTime().frameCount, frames + 64) << c.name << ": the game never stalls";
        s.interstitial->ShowBanner();
        EXPECT_EQ(s.ShowingNetwork(), c.shown) << c.name;
        EXPECT_EQ(s.AdMob().LoadRequests(), c.admobLoadsAfter) << c.name;
        EXPECT_EQ(s.Yandex().LoadRequests(), c.yandexLoadsAfter) << c.name;
        EXPECT_EQ(s.Yandex().VideosShown(), std::string(c.shown) == "Yandex" ? 1 : 0) << c.name;
    }
}

TEST(AdManager, AClosedInterstitialIsReleasedAndTheNextOneLoads) {
    AdScene s(test::Interstitial, Data(Network(1.0f, 0.25f), Network(1.0f, 0.25f)));
    s.world.RunFor(1.0f);
    EXPECT_TRUE(s.world.GetLog().Contains("Loading the interstitial ad."));
    EXPECT_TRUE(s.world.GetLog().Contains("Interstitial ad loaded with response : "));
    EXPECT_FALSE(s.interstitial->AllResponse.empty());
    // Holding the first ad here lets the test ask about it after the controller has moved on to
    // another.
    AdPtr first = s.interstitial->interstitial.ad;
    s.world.SendMessage(s.world.Find("Interstitial Ad"), "ShowOvraAd");
    EXPECT_EQ(s.ShowingNetwork(), "AdMob");
    // The game stands still while the video shows; the check at the end of the test expects the
    // scale back at 1.
    EXPECT_EQ(s.world.GetTime().timeScale, 0.0f);
    s.interstitial->ShowOvraAd();  // while one shows: skipped, and the shown one is kept
    s.world.SendMessage(s.world.Find("Interstitial Ad"), "loadAd");
    EXPECT_EQ(s.Ads().Showing(), first.get());
    EXPECT_FALSE(first->IsDestroyed()) << "never released while on the screen";
    s.WatchAndClose();
    s.world.RunFor(0.5f);
    EXPECT_TRUE(first->IsDestroyed());
    // One load at the start and one after the close; neither the skipped show nor the loadAd sent
    // during the video may add a third.
    EXPECT_EQ(s.AdMob().LoadRequests(), 2);
    EXPECT_TRUE(s.interstitial->interstitial.IsReady());
    EXPECT_NE(s.interstitial->interstitial.ad, first);
    EXPECT_EQ(s.world.GetTime().timeScale, 1.0f);
}

TEST(AdManager, TheYandexFallbackRecoversAndAFailedShowReloads) {
    // Yandex fills nothing at first: its failed load is tried again at the next show request.
    AdScene s(test::Interstitial, Data(Network(0.0f, 0.25f), Network(0.0f, 0.25f)));
    s.world.RunFor(1.0f);
    EXPECT_FALSE(s.interstitial->YandexAdsManager->AdAvailable);
    // Changed on the running network, so the retry made by the next show request finds an ad.
    s.Yandex().settings = Network(1.0f, 0.25f);
    s.interstitial->ShowBanner();
    s.world.RunFor(0.5f);
    EXPECT_TRUE(s.interstitial->YandexAdsManager->AdAvailable);
    // The late ad is only kept ready; it must not pop up by itself after the request that found
    // nothing.
    EXPECT_FALSE(s.Ads().Showing());

    // A Yandex video that fails to show is dropped and another one loaded.
    s.Yandex().settings = Network(1.0f, 0.25f, AdFailure::ShowError);
    // AdMob still fills nothing, so this request falls to Yandex again.
    s.interstitial->ShowBanner();
    // One frame is shorter than the 0.25 s latency, so the dropped ad is seen before its
    // replacement arrives.
    s.world.Step(kFrame);
    EXPECT_FALSE(s.interstitial->YandexAdsManager->AdAvailable);
    s.world.RunFor(0.5f);
    EXPECT_TRUE(s.interstitial->YandexAdsManager->AdAvailable);
    // The empty load at the start, the retry at the first show request, and the reload after the
    // failed show.
    EXPECT_EQ(s.Yandex().LoadRequests(), 3);
}

TEST(AdTestMode, EveryControllerAsksOnlyForTestUnits) {
    // AdMob videos fail to show, so the rewarded controller also loads its alternate unit.
    content::AdsData d = Data(Network(1.0f, 0.25f, AdFailure::ShowError), Network(1.0f, 0.25f));
    // Data also fills in other ids for the AdMob units, so finding the test ids in the slots below
    // shows that the flags were followed.
    d.interstitialIsTest = d.rewardedIsTest = d.yandexIsTest = d.yandexRewardedIsTest = true;
    d.InterstitialTestID = "test-interstitial";
    d.RewardedTestID = "test-rewarded";
    d.yandexInterstitialTestId = "test-yandex-interstitial";
    d.yandexRewardedTestId = "test-yandex-rewarded";
    AdScene s(test::Interstitial | test::Rewarded, d);
    s.world.RunFor(1.0f);
    // An empty slot reads as "(empty)", so a missing ad fails the comparison instead of
    // dereferencing null.
    auto unit = [](const AdSlot& slot) {
        return slot.ad ? slot.ad->UnitId() : std::string("(empty)");
    };
    EXPECT_EQ(unit(s.interstitial->interstitial), "test-interstitial");
    EXPECT_EQ(unit(s.interstitial->YandexAdsManager->interstitial), "test-yandex-interstitial");
    EXPECT_EQ(unit(s.reward->rewardedAd), "test-rewarded");
    EXPECT_EQ(unit(s.reward->YandexRewardManager->rewardedAd), "test-yandex-rewarded");
    s.reward->ShowRepairRewarded();
    s.world.RunFor(0.5f);
    // Must hold first: the main unit has the same test id, so without the switch to the alternate
    // the next check would pass and prove nothing.
    ASSERT_TRUE(s.reward->loadAlternate);
    EXPECT_EQ(unit(s.reward->rewardedAd), "test-rewarded") << "the alternate unit in test mode";
}

TEST(AdManager, LivesAcrossSceneLoadsAndIsFoundByName) {
    World world;
    EXPECT_FALSE(AdManager::ShowInterstitial(world)) << "absent in a scene started on its own";
    const content::AdsData data = Data(Network(1.0f, 0.25f), Network(1.0f, 0.25f));
    // Both scenes build the same object, so the second load would leave two of them if the
    // arriving copy were not dropped.
    auto build = [&data](World& w) { content::AddInterstitialAd(w, data); };
    world.Scenes().Register("Splash", build);
    world.Scenes().Register("World", build);
    world.Scenes().Load("Splash");
    AdManager* first = AdManager::Find(world);
    ASSERT_TRUE(first);
    world.RunFor(1.0f);
    world.Scenes().Load("World");
    world.Step(kFrame);
    EXPECT_EQ(AdManager::Find(world), first);
    int copies = 0;
    // Objects already destroyed can still be listed, so they are left out of the count.
    for (GameObject* o : world.Objects())
        copies += !o->IsDestroyed() && o->GetName() == AdManager::kObjectName;
    EXPECT_EQ(copies, 1);
    EXPECT_TRUE(first->interstitial.IsReady()) << "the loaded ad survived the load";
    EXPECT_TRUE(AdManager::ShowInterstitial(world));
    EXPECT_TRUE(GetAds(world).Showing());
}

TEST(AdManager, ConsentAsksThroughTheForm) {
    AdNetworkSettings admob = Network(1.0f, 0.25f);
    admob.consentRequired = true;
    AdScene s(test::Interstitial, Data(admob, Network(1.0f, 0.25f)));
    s.world.Step(kFrame);
    s.interstitial->ConsentStart();
    s.world.RunFor(0.5f);
    ASSERT_TRUE(s.Ads().IsConsentFormOpen());
    // An open form is not yet an answer; requests are allowed only after the accept button is
    // pressed.
    EXPECT_FALSE(s.interstitial->canRequestAds);
    auto accept = UIQuery::FindClickables(s.world, "ConsentAcceptButton");
    // Asserted rather than expected, because the next line indexes the first button.
    ASSERT_EQ(accept.size(), 1u);
    UIQuery::Click(*accept[0]);
    s.world.Step(kFrame);
    EXPECT_TRUE(s.interstitial->canRequestAds);
    EXPECT_TRUE(s.AdMob().IsPersonalized());

    // Set only after the accepted round, so the same controller now runs into the failing update.
    s.AdMob().settings.consentError = "No network";
    s.interstitial->ConsentStart();
    s.world.RunFor(0.5f);
    EXPECT_TRUE(s.world.GetLog().Contains("Consent information update failed: No network"));
}

}  // namespace
}  // namespace sl
