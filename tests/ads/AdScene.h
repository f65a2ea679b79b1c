#pragma once
// A world with both networks set as a test needs, the interstitial object, and the rewarded
// controller with its NoAds panel, built by the same builders the scenes use.

#include <string>

#include "FrameStep.h"
#include "ads/AdManager.h"
#include "ads/AdNetworks.h"
#include "ads/OWReward.h"
#include "ads/YandexFullScreenAd.h"
#include "ads/YandexRewardedAd.h"
#include "content/AdsObjects.h"
#include "platform/World.h"
#include "platform/ads/AdsSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIQuery.h"

namespace sl::test {

inline AdNetworkSettings Network(float fill, float latency, AdFailure failure = AdFailure::None) {
    AdNetworkSettings s;
    s.fillRate = fill;
    s.minLatency = s.maxLatency = latency;
    s.initLatency = 0.125f;
    s.failure = failure;
    s.interstitialLength = 1.0f;
    s.rewardedLength = 2.0f;
    return s;
}

inline content::AdsData Data(const AdNetworkSettings& admob, const AdNetworkSettings& yandex) {
    content::AdsData d;
    d.networks = {{adnet::AdMob, admob}, {adnet::Yandex, yandex}};
    d.FullScreenID = "interstitial-unit";
    d.RewardedID = "rewarded-unit";
    d.RewardedAlternateID = "rewarded-alternate";
    return d;
}

// Which controllers a scene holds. The interstitial object brings the exit ad with it; it
// stays quiet (the profile says the game was not left by the exit button) unless asked for.
enum Parts { Interstitial = 1, Rewarded = 2, ExitAd = 4 };

struct AdScene {
    AdScene(int parts, const content::AdsData& data) {
        if (!(parts & ExitAd)) world.Prefs().SetString("ExitAd", "No");
        world.BeginBuild();
        if (parts & Interstitial) interstitial = content::AddInterstitialAd(world, data);
        else content::ConfigureAdNetworks(world, data);
        if (parts & Rewarded) {
            GameObject& canvas = world.CreateObject("Canvas");
            canvas.AddComponent<Canvas>();
            reward = content::AddRewardedAds(world, canvas, data);
        }
        world.EndBuild();
    }
    AdsSystem& Ads() { return GetAds(world); }
    AdNetwork& AdMob() { return Ads().Network(adnet::AdMob); }
    AdNetwork& Yandex() { return Ads().Network(adnet::Yandex); }
    // The showing video's network; "" when nothing shows.
    std::string ShowingNetwork() { return Ads().Showing() ? Ads().Showing()->NetworkName() : ""; }
    // Lets the showing video run to its end, then presses its close button.
    void WatchAndClose() {
        for (int i = 0; i < 64 * 10 && UIQuery::FindClickables(world, "AdCloseButton").empty(); ++i) world.Step(kFrame);
        auto close = UIQuery::FindClickables(world, "AdCloseButton");
        if (!close.empty()) UIQuery::Click(*close[0]);
    }
    bool NoAdsShown() {
        GameObject* o = reward ? reward->NoAds.Get() : nullptr;
        return o && o->IsLive();
    }

    World world{11};
    Ref<AdManager> interstitial;
    Ref<OWReward> reward;
};

}  // namespace sl::test
