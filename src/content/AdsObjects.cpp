// The ad and connectivity objects of a scene.
//
// Index:
//   [Data]           data/ads.json
//   [UI helpers]
//   [Interstitial]   "Interstitial Ad"
//   [Rewarded]       OWReward, YandexRewardedAd, NoAds
//   [Connectivity]   CheckConnection and its panels

#include "content/AdsObjects.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "ads/AdManager.h"
#include "ads/CheckConnection.h"
#include "ads/OWReward.h"
#include "ads/ShowAdMob.h"
#include "ads/YandexFullScreenAd.h"
#include "ads/YandexRewardedAd.h"
#include "content/AdScreens.h"
#include "platform/Localization.h"
#include "platform/World.h"
#include "platform/ads/AdsSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LocalizedText.h"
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
    if (s == "none") return AdFailure::None;
    if (s == "loadError") return AdFailure::LoadError;
    if (s == "showError") return AdFailure::ShowError;
    if (s == "noAnswer") return AdFailure::NoAnswer;
    throw std::invalid_argument("unknown failure \"" + s + "\" (none, loadError, showError, noAnswer)");
}

AdNetworkSettings ParseNetwork(const nlohmann::json& j) {
    AdNetworkSettings s;
    s.fillRate = j.value("fillRate", s.fillRate);
    s.minLatency = j.value("minLatency", s.minLatency);
    s.maxLatency = j.value("maxLatency", s.maxLatency);
    s.initLatency = j.value("initLatency", s.initLatency);
    s.failure = ParseFailure(j.value("failure", std::string("none")));
    s.interstitialLength = j.value("interstitialLength", s.interstitialLength);
    s.rewardedLength = j.value("rewardedLength", s.rewardedLength);
    s.consentRequired = j.value("consentRequired", s.consentRequired);
    s.consentError = j.value("consentError", s.consentError);
    return s;
}

const nlohmann::json& Section(const nlohmann::json& j, const char* name) {
    static const nlohmann::json empty = nlohmann::json::object();
    auto it = j.find(name);
    return it != j.end() && it->is_object() ? *it : empty;
}

// ============================================================================================
// [UI helpers]
// ============================================================================================

GameObject& Element(World& world, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 at,
                    Vec2 size) {
    GameObject& o = world.CreateObject(name, &parent);
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetAnchor(anchor);
    rt.pivot = anchor;
    rt.anchoredPosition = at;
    rt.sizeDelta = size;
    return o;
}

void Term(World& world, const std::string& name, GameObject& parent, Vec2 at, Vec2 size, const char* term,
          float fontSize) {
    GameObject& o = Element(world, name, parent, {0.5f, 0.5f}, at, size);
    auto& t = o.AddComponent<Text>();
    t.fontSize = fontSize;
    t.raycastTarget = false;
    o.AddComponent<LocalizedText>(term);
}

Button& TermButton(World& world, const std::string& name, GameObject& parent, Vec2 at, const char* term,
                   const char* operation, std::function<void()> call) {
    GameObject& o = Element(world, name, parent, {0.5f, 0.5f}, at, {420, 110});
    o.AddComponent<Image>().color = {0.95f, 0.55f, 0.1f, 1.0f};
    auto& b = o.AddComponent<Button>();
    b.onClick.AddListener(operation, std::move(call));
    Term(world, "Text", o, {0, 0}, {400, 100}, term, 40);
    return b;
}

// A hidden, centred popup with a dark card.
GameObject& Popup(World& world, const std::string& name, GameObject& parent, Vec2 size) {
    GameObject& o = Element(world, name, parent, {0.5f, 0.5f}, {0, 0}, size);
    o.AddComponent<Image>().color = {0.08f, 0.08f, 0.1f, 0.95f};
    o.SetActive(false);
    return o;
}

}  // namespace

AdsData LoadAdsData(const std::filesystem::path& file, Log& log) {
    AdsData d;
    std::ifstream in(file);
    if (!in) {
        log.Write("Ads: cannot read " + file.string());
        return d;
    }
    try {
        const nlohmann::json j = nlohmann::json::parse(in);
        AdsData r;
        r.autoCloseAfter = j.value("autoCloseAfter", r.autoCloseAfter);
        for (const auto& [name, net] : Section(j, "networks").items()) r.networks[name] = ParseNetwork(net);
        const auto& am = Section(j, "AdManager");
        r.AppID = am.value("AppID", r.AppID);
        r.FullScreenID = am.value("FullScreenID", r.FullScreenID);
        r.InterstitialTestID = am.value("TestID", r.InterstitialTestID);
        r.interstitialIsTest = am.value("isTest", r.interstitialIsTest);
        const auto& rw = Section(j, "OWReward");
        r.RewardedID = rw.value("RewardedID", r.RewardedID);
        r.RewardedAlternateID = rw.value("RewardedAlternateID", r.RewardedAlternateID);
        r.RewardedTestID = rw.value("TestID", r.RewardedTestID);
        r.rewardedIsTest = rw.value("isTest", r.rewardedIsTest);
        const auto& yi = Section(j, "YandexFullScreenAd");
        r.yandexInterstitialId = yi.value("adUnitId", r.yandexInterstitialId);
        r.yandexInterstitialTestId = yi.value("TestadUnitId", r.yandexInterstitialTestId);
        r.yandexIsTest = yi.value("isTest", r.yandexIsTest);
        const auto& yr = Section(j, "YandexRewardedAd");
        r.yandexRewardedId = yr.value("adUnitId", r.yandexRewardedId);
        r.yandexRewardedTestId = yr.value("TestadUnitId", r.yandexRewardedTestId);
        r.yandexRewardedIsTest = yr.value("isTest", r.yandexRewardedIsTest);
        r.yandexRetryDelay = yr.value("retryDelay", r.yandexRetryDelay);
        r.yandexMaxRetryDelay = yr.value("maxRetryDelay", r.yandexMaxRetryDelay);
        r.exitAdDelay = Section(j, "ShowAdMob").value("delay", r.exitAdDelay);
        const auto& cc = Section(j, "CheckConnection");
        r.probeUrl = cc.value("url", r.probeUrl);
        r.isCheckingConnection = cc.value("isCheckingConnection", r.isCheckingConnection);
        r.probeTimeout = cc.value("timeout", r.probeTimeout);
        r.probeInterval = cc.value("interval", r.probeInterval);
        r.probeErrorDelay = cc.value("errorDelay", r.probeErrorDelay);
        r.probeRetryDelay = cc.value("retryDelay", r.probeRetryDelay);
        return r;
    } catch (const std::exception& e) {
        log.Write("Ads: " + file.string() + ": " + e.what());
        return d;
    }
}

AdsData LoadAdsData(World& world) { return LoadAdsData(Localization::DataDir() / "ads.json", world.GetLog()); }

void ConfigureAdNetworks(World& world, const AdsData& data) {
    InstallAdScreens(world);
    AdsSystem& ads = GetAds(world);
    ads.Configure(data.networks);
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
    // The screens only, not ConfigureAdNetworks: a world started past the loading scene keeps
    // the networks' defaults, and its ad system is still made at the controllers' first use.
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

    GameObject& noAds = Popup(world, "NoAds", canvas, {900, 420});
    Term(world, "NoAdsText", noAds, {0, 70}, {820, 160}, "NoAdsAvailable", 44);
    ObjectRef noAdsRef = noAds.Ref();
    TermButton(world, "NoAdsCloseButton", noAds, {0, -120}, "Close", "CloseNoAds", [noAdsRef] {
        if (GameObject* p = noAdsRef.Get()) p->SetActive(false);
    });
    reward.NoAds = noAdsRef;
    return &reward;
}

// ============================================================================================
// [Connectivity]
// ============================================================================================

Ref<CheckConnection> AddConnectionCheck(World& world, const AdsData& data) {
    GameObject& root = world.CreateObject("CheckConnection");
    root.AddComponent<Canvas>().sortOrder = kConnectionSortOrder;
    auto& check = root.AddComponent<CheckConnection>();
    check.url = data.probeUrl;
    check.isCheckingConnection = data.isCheckingConnection;
    check.timeout = data.probeTimeout;
    check.interval = data.probeInterval;
    check.errorDelay = data.probeErrorDelay;
    check.retryDelay = data.probeRetryDelay;

    // A small status dot in the top-right corner, under the pause button rather than over it.
    GameObject& dot = Element(world, "connectedSprite", root, {1, 1}, {-71, -150}, {28, 28});
    auto& img = dot.AddComponent<Image>();
    img.color = check.disconnectedColor;
    img.raycastTarget = false;
    check.connectedSprite = &img;

    GameObject& indicator =
        Element(world, "connectingIndicator", root, {1, 1}, {-110, -142}, {360, 44});
    auto& t = indicator.AddComponent<Text>();
    t.fontSize = 28;
    t.alignment = TextAnchor::MiddleRight;
    t.raycastTarget = false;
    indicator.AddComponent<LocalizedText>("Connecting");
    indicator.SetActive(false);
    check.connectingIndicator = indicator.Ref();

    GameObject& popup = Popup(world, "retryPopup", root, {1000, 460});
    Term(world, "RetryText", popup, {0, 80}, {900, 180}, "NoConnection", 46);
    CheckConnection* c = &check;
    Ref<CheckConnection> ref(c);
    TermButton(world, "RetryButton", popup, {0, -130}, "Retry", "RetryNow", [ref] {
        if (CheckConnection* cc = ref.Get()) cc->RetryNow();
    });
    check.retryPopup = popup.Ref();
    return ref;
}

}  // namespace sl::content
