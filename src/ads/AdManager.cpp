#include "ads/AdManager.h"

#include "ads/AdNetworks.h"
#include "ads/CheckConnection.h"
#include "ads/YandexFullScreenAd.h"
#include "platform/World.h"
#include "platform/ads/AdsSystem.h"

namespace sl {

namespace {
// Lines of listResponse kept for the debug label.
constexpr size_t kDiagnosticLines = 16;
}  // namespace

AdManager* AdManager::Find(const World& world) {
    GameObject* obj = world.Find(kObjectName);
    return obj ? obj->GetComponent<AdManager>() : nullptr;
}

bool AdManager::ShowInterstitial(World& world) {
    AdManager* m = Find(world);
    if (!m) return false;
    m->ShowOvraAd();
    return true;
}

void AdManager::Awake() {
    GetGameObject().SetKeepAcrossLoads();
    OnMessage("ShowOvraAd", [this](const MessageArg&) { ShowOvraAd(); });
    OnMessage("ShowBanner", [this](const MessageArg&) { ShowBanner(); });
    OnMessage("loadAd", [this](const MessageArg&) { loadAd(); });
    OnMessage("ConsentStart", [this](const MessageArg&) { ConsentStart(); });
}

void AdManager::Start() {
    if (isTest) FullScreenID = TestID;
    // Our networks always raise their events on the main thread, as the game asks of them.
    GetAds(GetWorld()).Network(adnet::AdMob).Initialize(GetGameObject().Ref(), [this] {
        initialized = true;
        Note("AdMob initialised (app " + AppID + ")");
        loadAd();
    });
}

void AdManager::OnDestroy() { interstitial.Release(); }

void AdManager::Note(std::string line) {
    listResponse += line + "\n";
    size_t lines = 0;
    for (char c : listResponse) lines += c == '\n';
    while (lines-- > kDiagnosticLines) listResponse.erase(0, listResponse.find('\n') + 1);
    GetLog().Write(std::move(line));
}

void AdManager::loadAd() {
    // A video on the screen is never pulled from under the player; its close reloads.
    if (interstitial.IsShowing()) return;
    Note("Loading the interstitial ad.");
    interstitial.Load(GetWorld(), adnet::AdMob, AdFormat::Interstitial, FullScreenID, GetGameObject().Ref(),
                      [this](const AdPtr& ad, const std::optional<AdError>& error) {
                          if (error) {
                              Note("interstitial ad failed to load an ad with error : " + error->ToString());
                              return;
                          }
                          AllResponse = ad->ResponseInfo();
                          Note("Interstitial ad loaded with response : " + AllResponse);
                          RegisterEventHandlers(*ad);
                      });
}

void AdManager::RegisterEventHandlers(FullScreenAd& ad) {
    ad.onOpened = [this] { Note("Interstitial ad full screen content opened."); };
    ad.onClosed = [this] {
        Note("Interstitial ad full screen content closed.");
        interstitial.Release();
        loadAd();
    };
    ad.onFailedToShow = [this](const AdError& e) {
        Note("Interstitial ad failed to open full screen content with error : " + e.ToString());
        loadAd();
    };
}

void AdManager::ShowOvraAd() {
    AdsSystem& ads = GetAds(GetWorld());
    // One video at a time: a second one would only fail and cost the loaded ad.
    if (ads.Showing()) {
        Note("An ad is already showing; the interstitial is skipped.");
        return;
    }
    // Offline play: not even an ad loaded before the network went.
    if (CheckConnection::PlayingOffline(GetWorld())) {
        Note("Offline: the interstitial is skipped.");
        return;
    }
    if (interstitial.IsReady()) {
        Note("Showing interstitial ad.");
        interstitial.ad->Show();
        return;
    }
    if (YandexFullScreenAd* yandex = YandexAdsManager.Get()) {
        if (yandex->AdAvailable)
            yandex->ShowInterstitial();
        else if (!yandex->IsLoading())
            yandex->RequestInterstitial();  // a failed fallback gets another chance at each request
    }
    // A load already under way is left to answer; restarting it would starve a slow network.
    if (!interstitial.IsLoading(GetWorld())) loadAd();
}

void AdManager::ConsentStart() {
    GetAds(GetWorld()).Network(adnet::AdMob).RequestConsentInfoUpdate(
        GetGameObject().Ref(), [this](std::optional<AdError> error) { OnConsentInfoUpdated(error); });
}

void AdManager::OnConsentInfoUpdated(const std::optional<AdError>& error) {
    if (error) {
        Note("Consent information update failed: " + error->ToString());
        return;
    }
    AdNetwork& admob = GetAds(GetWorld()).Network(adnet::AdMob);
    admob.LoadAndShowConsentFormIfRequired(GetGameObject().Ref(), [this](std::optional<AdError> formError) {
        if (formError) {
            Note("Consent form error: " + formError->ToString());
            return;
        }
        canRequestAds = GetAds(GetWorld()).Network(adnet::AdMob).CanRequestAds();
        Note(canRequestAds ? "Consent given: ads may be requested." : "Ads may not be requested yet.");
    });
}

}  // namespace sl
