#pragma once
// The ad and connectivity objects of a scene, for its builder to add, with their numbers and
// unit ids from data/ads.json. Object names are the field names:
//
//   "Interstitial Ad"   AdManager, YandexFullScreenAd (YandexAdsManager) and ShowAdMob; kept
//                       across loads: when one already lives, it is returned instead.
//   rewarded videos     OWReward and YandexRewardedAd on one object (default name
//                       "rewardManager", the hub's field), with the panel "NoAds" (its button
//                       "NoAdsCloseButton", bound "CloseNoAds") under the canvas given.
//   "CheckConnection"   the probe, a canvas of its own with "connectedSprite",
//                       "connectingIndicator" and "retryPopup" (its button "RetryButton",
//                       bound "RetryNow").
//
// The texts shown are localized terms: "NoAdsAvailable", "Close", "NoConnection", "Retry",
// "Connecting".
//
// Whatever adds the game's ad objects to a world (the interstitial, the rewarded videos, or
// only the networks' settings) also gives the world's ad system the game's screens
// (content/AdScreens.h), so every scene that can show an ad shows it on them.

#include <filesystem>
#include <map>
#include <string>

#include "platform/Handle.h"
#include "platform/ads/AdTypes.h"

namespace sl {
class AdManager;
class CheckConnection;
class GameObject;
class Log;
class OWReward;
class World;
}  // namespace sl

namespace sl::content {

struct AdsData {
    std::map<std::string, AdNetworkSettings, std::less<>> networks;
    float autoCloseAfter = -1.0f;

    std::string AppID, FullScreenID, InterstitialTestID;
    bool interstitialIsTest = false;
    std::string RewardedID, RewardedAlternateID, RewardedTestID;
    bool rewardedIsTest = false;
    std::string yandexInterstitialId = "demo-interstitial-yandex";
    std::string yandexInterstitialTestId = "demo-interstitial-yandex";
    bool yandexIsTest = false;
    std::string yandexRewardedId = "demo-rewarded-yandex";
    std::string yandexRewardedTestId = "demo-rewarded-yandex";
    bool yandexRewardedIsTest = false;
    float yandexRetryDelay = 2.0f, yandexMaxRetryDelay = 60.0f;
    float exitAdDelay = 2.0f;

    std::string probeUrl = "https://example.com/";
    bool isCheckingConnection = true;
    // "popup" (the default): no connection opens the retry popup; "badge": a small offline
    // badge and no ads, so the game plays on. --offline forces the badge and sends no probe.
    bool offlineBadge = false;
    bool forcedOffline = false;
    float probeTimeout = 10.0f, probeInterval = 5.0f, probeErrorDelay = 3.0f,
          probeRetryDelay = 2.0f;
};

// data/ads.json (or another file). A file that cannot be read logs one "Ads: ..." line and
// gives the defaults; a value of the wrong type or out of range keeps its default, with one
// line naming it.
AdsData LoadAdsData(const std::filesystem::path& file, Log& log);
AdsData LoadAdsData(World& world);

// Sets the world's simulated networks as the data says (and installs the game's ad screens).
void ConfigureAdNetworks(World& world, const AdsData& data);

// "Interstitial Ad" (also configures the networks).
Ref<AdManager> AddInterstitialAd(World& world, const AdsData& data);
// The rewarded-video controller and its NoAds panel under canvas (a canvas or an element).
Ref<OWReward> AddRewardedAds(World& world, GameObject& canvas, const AdsData& data,
                             const std::string& objectName = "rewardManager");
// The connectivity probe.
Ref<CheckConnection> AddConnectionCheck(World& world, const AdsData& data);

}  // namespace sl::content
