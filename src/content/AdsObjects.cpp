// The ad and connectivity objects of a scene.
//
// Index:
//   [Data]           data/ads.json
//   [Interstitial]   "Interstitial Ad"
//   [Rewarded]       OWReward, YandexRewardedAd, NoAds
//   [Connectivity]   CheckConnection and its panels

#include "content/AdsObjects.h"

#include "content/UiKit.h"

#include "ads/AdManager.h"
#include "ads/CheckConnection.h"
#include "ads/OWReward.h"
#include "ads/ShowAdMob.h"
#include "ads/YandexFullScreenAd.h"
#include "ads/YandexRewardedAd.h"
#include "content/AdScreens.h"
#include "platform/DataFile.h"
#include "platform/Localization.h"
#include "platform/World.h"
#include "platform/ads/AdsSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace sl::content {

namespace {

// Above the game's screens, below the networks' own (AdsSystem::kScreenSortOrder).
constexpr int kConnectionSortOrder = 1000;

// ============================================================================================
// [Data]
// ============================================================================================

AdFailure ParseFailure(const std::string& s) {
    if (s == "loadError") return AdFailure::LoadError;
    if (s == "showError") return AdFailure::ShowError;
    if (s == "noAnswer") return AdFailure::NoAnswer;
    return AdFailure::None;
}

AdNetworkSettings ParseNetwork(const DataNode& j) {
    constexpr float kLongest = 600.0f;  // seconds: anything longer is a typo
    AdNetworkSettings s;
    s.fillRate = j.Number("fillRate", s.fillRate, 0.0f, 1.0f);
    s.minLatency = j.Number("minLatency", s.minLatency, 0.0f, kLongest);
    s.maxLatency = j.Number("maxLatency", s.maxLatency, 0.0f, kLongest);
    s.initLatency = j.Number("initLatency", s.initLatency, 0.0f, kLongest);
    s.failure = ParseFailure(j.Choice("failure", "none", {"none", "loadError", "showError", "noAnswer"}));
    s.interstitialLength = j.Number("interstitialLength", s.interstitialLength, 0.0f, kLongest);
    s.rewardedLength = j.Number("rewardedLength", s.rewardedLength, 0.0f, kLongest);
    s.consentRequired = j.Flag("consentRequired", s.consentRequired);
    s.consentError = j.Text("consentError", s.consentError);
    return s;
}

// A popup of the ads and the connection check: a hidden, centred card.
GameObject& Popup(const UiKit& ui, const std::string& name, GameObject& parent, Vec2 size) {
    return ui.Panel(name, parent, {.size = size, .sprite = "", .color = kCardColor, .active = false});
}

// The card's one button: the way on, with a localized caption.
Button& CardButton(const UiKit& ui, const std::string& name, GameObject& parent, Vec2 at, const char* term,
                   const char* operation, std::function<void()> call) {
    Button& b = ui.MakeButton(name, parent, {.offset = at, .size = {420, 110}, .sprite = "", .color = kActionColor},
                              operation, std::move(call));
    ui.Label("Text", b.GetGameObject(), {.term = term, .size = {400, 100}});
    return b;
}

}  // namespace

AdsData LoadAdsData(const std::filesystem::path& file, Log& log) {
    constexpr float kLongest = 3600.0f;
    AdsData r;
    const DataFile data = DataFile::Read(file, log, "Ads", "using built-in settings");
    const DataNode j = data.Root();
    r.autoCloseAfter = j.Number("autoCloseAfter", r.autoCloseAfter, -1.0f, kLongest);  // -1: never
    for (const auto& [name, net] : j.Members("networks")) r.networks[name] = ParseNetwork(net);
    const DataNode am = j.Section("AdManager");
    r.AppID = am.Text("AppID", r.AppID);
    r.FullScreenID = am.Text("FullScreenID", r.FullScreenID);
    r.InterstitialTestID = am.Text("TestID", r.InterstitialTestID);
    r.interstitialIsTest = am.Flag("isTest", r.interstitialIsTest);
    const DataNode rw = j.Section("OWReward");
    r.RewardedID = rw.Text("RewardedID", r.RewardedID);
    r.RewardedAlternateID = rw.Text("RewardedAlternateID", r.RewardedAlternateID);
    r.RewardedTestID = rw.Text("TestID", r.RewardedTestID);
    r.rewardedIsTest = rw.Flag("isTest", r.rewardedIsTest);
    const DataNode yi = j.Section("YandexFullScreenAd");
    r.yandexInterstitialId = yi.Text("adUnitId", r.yandexInterstitialId);
    r.yandexInterstitialTestId = yi.Text("TestadUnitId", r.yandexInterstitialTestId);
    r.yandexIsTest = yi.Flag("isTest", r.yandexIsTest);
    const DataNode yr = j.Section("YandexRewardedAd");
    r.yandexRewardedId = yr.Text("adUnitId", r.yandexRewardedId);
    r.yandexRewardedTestId = yr.Text("TestadUnitId", r.yandexRewardedTestId);
    r.yandexRewardedIsTest = yr.Flag("isTest", r.yandexRewardedIsTest);
    r.yandexRetryDelay = yr.Number("retryDelay", r.yandexRetryDelay, 0.0f, kLongest);
    r.yandexMaxRetryDelay = yr.Number("maxRetryDelay", r.yandexMaxRetryDelay, 0.0f, kLongest);
    r.exitAdDelay = j.Section("ShowAdMob").Number("delay", r.exitAdDelay, 0.0f, kLongest);
    const DataNode cc = j.Section("CheckConnection");
    r.probeUrl = cc.Text("url", r.probeUrl);
    r.isCheckingConnection = cc.Flag("isCheckingConnection", r.isCheckingConnection);
    r.probeTimeout = cc.Number("timeout", r.probeTimeout, 0.1f, kLongest);
    r.probeInterval = cc.Number("interval", r.probeInterval, 0.1f, kLongest);
    r.probeErrorDelay = cc.Number("errorDelay", r.probeErrorDelay, 0.0f, kLongest);
    r.probeRetryDelay = cc.Number("retryDelay", r.probeRetryDelay, 0.0f, kLongest);
    r.offlineBadge = cc.Choice("offlineMode", "popup", {"popup", "badge"}) == "badge";
    return r;
}

AdsData LoadAdsData(World& world) {
    AdsData r = LoadAdsData(Localization::DataDir() / "ads.json", world.GetLog());
    if (world.Static<OfflinePlay>().forced) r.offlineBadge = r.forcedOffline = true;
    return r;
}

namespace {
// Offline, every network answers a load with a network error: the videos offer nothing.
std::map<std::string, AdNetworkSettings, std::less<>> NetworksFor(const AdsData& data, bool online) {
    auto networks = data.networks;
    if (!online)
        for (auto& [name, settings] : networks) settings.failure = AdFailure::LoadError;
    return networks;
}
}  // namespace

namespace {
// Set once the networks have their settings in this world (by the loading scene, a scene with
// ads started directly, or a test's own).
struct AdNetworksConfigured {
    bool done = false;
};
}  // namespace

void ConfigureAdNetworks(World& world, const AdsData& data) {
    world.Static<AdNetworksConfigured>().done = true;
    InstallAdScreens(world);
    AdsSystem& ads = GetAds(world);
    if (data.forcedOffline) {
        AdNetworkSettings others;
        others.failure = AdFailure::LoadError;
        ads.Configure(NetworksFor(data, false), others);
    } else {
        ads.Configure(data.networks);
    }
    ads.autoCloseAfter = data.autoCloseAfter;
}

// ============================================================================================
// [Interstitial]
// ============================================================================================

Ref<AdManager> AddInterstitialAd(World& world, const AdsData& data) {
    if (AdManager* existing = AdManager::Find(world)) return existing;
    ConfigureAdNetworks(world, data);
    GameObject& obj = world.CreateObject(AdManager::kObjectName);
    // Set now, not only at wake: a copy built by a later scene must see it to remove itself.
    obj.SetKeepAcrossLoads();
    auto& yandex = obj.AddComponent<YandexFullScreenAd>();
    yandex.adUnitId = data.yandexInterstitialId;
    yandex.TestadUnitId = data.yandexInterstitialTestId;
    yandex.isTest = data.yandexIsTest;
    auto& m = obj.AddComponent<AdManager>();
    m.AppID = data.AppID;
    m.FullScreenID = data.FullScreenID;
    m.TestID = data.InterstitialTestID;
    m.isTest = data.interstitialIsTest;
    m.YandexAdsManager = &yandex;
    obj.AddComponent<ShowAdMob>().delay = data.exitAdDelay;
    return &m;
}

// ============================================================================================
// [Rewarded]
// ============================================================================================

Ref<OWReward> AddRewardedAds(World& world, GameObject& canvas, const AdsData& data,
                             const std::string& objectName) {
    // A world started past the loading scene (--scene OpenWorld, tests, the demo) gets the
    // networks' settings here; one already configured keeps its own.
    if (!world.Static<AdNetworksConfigured>().done)
        ConfigureAdNetworks(world, data);
    else
        InstallAdScreens(world);
    GameObject& obj = world.CreateObject(objectName);
    auto& reward = obj.AddComponent<OWReward>();
    auto& yandex = obj.AddComponent<YandexRewardedAd>();
    reward.RewardedID = data.RewardedID;
    reward.RewardedAlternateID = data.RewardedAlternateID;
    reward.TestID = data.RewardedTestID;
    reward.isTest = data.rewardedIsTest;
    reward.YandexRewardManager = &yandex;
    yandex.adUnitId = data.yandexRewardedId;
    yandex.TestadUnitId = data.yandexRewardedTestId;
    yandex.isTest = data.yandexRewardedIsTest;
    yandex.retryDelay = data.yandexRetryDelay;
    yandex.maxRetryDelay = data.yandexMaxRetryDelay;
    yandex.rewardManager = &reward;

    const UiKit ui{world};
    GameObject& noAds = Popup(ui, "NoAds", canvas, {900, 420});
    ui.Label("NoAdsText", noAds, {.term = "NoAdsAvailable", .offset = {0, 70}, .size = {820, 160}, .fontSize = 44});
    CardButton(ui, "NoAdsCloseButton", noAds, {0, -120}, "Close", "CloseNoAds", Hide(noAds));
    reward.NoAds = noAds.Ref();
    return &reward;
}

// ============================================================================================
// [Connectivity]
// ============================================================================================

Ref<CheckConnection> AddConnectionCheck(World& world, const AdsData& data) {
    GameObject& root = world.CreateObject("CheckConnection");
    auto& canvas = root.AddComponent<Canvas>();
    canvas.sortOrder = kConnectionSortOrder;
    canvas.expand = true;
    auto& check = root.AddComponent<CheckConnection>();
    check.url = data.probeUrl;
    check.isCheckingConnection = data.isCheckingConnection;
    check.timeout = data.probeTimeout;
    check.interval = data.probeInterval;
    check.errorDelay = data.probeErrorDelay;
    check.retryDelay = data.probeRetryDelay;

    // A small status dot in the top-right corner, under the pause button rather than over it.
    const UiKit ui{world};
    check.connectedSprite = &ui.Picture("connectedSprite", root,
                                        {.anchor = {1, 1},
                                         .offset = {-71, -150},
                                         .size = {28, 28},
                                         .color = check.disconnectedColor,
                                         .raycastTarget = false});

    // The connecting line and the offline badge take the same place: the strip under the
    // speedometer at the bottom edge. Beside the dot they ran into the close buttons that every
    // full screen (map, daily rewards, timer cards) keeps in its top-right corner.
    const auto statusLine = [](const char* term) {
        return LabelDef{.term = term, .anchor = {0.5f, 0}, .offset = {0, 4}, .size = {360, 36},
                        .fontSize = 26, .active = false};
    };
    check.connectingIndicator =
        ui.Label("connectingIndicator", root, statusLine("Connecting")).GetGameObject().Ref();

    GameObject& popup = Popup(ui, "retryPopup", root, {1000, 460});
    ui.Label("RetryText", popup, {.term = "NoConnection", .offset = {0, 80}, .size = {900, 180}, .fontSize = 46});
    CardButton(ui, "RetryButton", popup, {0, -130}, "Retry", "RetryNow", Call(check, &CheckConnection::RetryNow));
    check.retryPopup = popup.Ref();

    // Offline play: a small badge beside the status dot instead of the popup.
    check.badge = data.offlineBadge;
    check.forcedOffline = data.forcedOffline;
    check.offlineBadge = ui.Label("OfflineBadge", root, statusLine("OfflineBadge")).GetGameObject().Ref();
    if (data.offlineBadge) {
        World* w = &world;
        check.adsAvailable = [w, data](bool online) {
            AdNetworkSettings others;
            if (!online) others.failure = AdFailure::LoadError;
            GetAds(*w).Configure(NetworksFor(data, online), others);
        };
    }
    return &check;
}

}  // namespace sl::content
