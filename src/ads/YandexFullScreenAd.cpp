/*
 * Keeps one Yandex interstitial in its slot. Start requests it, the answer sets AdAvailable,
 * ShowInterstitial shows it, and a dismissal or a failed show releases it and requests the next. A
 * failed load is only logged, so after one the next request has to come from a caller.
 */
#include "ads/YandexFullScreenAd.h"

#include "platform/World.h"

namespace sl {

void YandexFullScreenAd::Start() {
    // Replaced before the first request, so test mode does not ask for the live unit.
    if (isTest) adUnitId = TestadUnitId;
    RequestInterstitial();
}

void YandexFullScreenAd::OnDestroy() { interstitial.Release(); }

bool YandexFullScreenAd::IsLoading() const { return interstitial.IsLoading(GetWorld()); }

void YandexFullScreenAd::RequestInterstitial() {
    if (interstitial.IsShowing()) return;  // its dismissal asks for the next one
    // Load drops the old video at once, so the flag stays false until HandleAdLoaded.
    AdAvailable = false;
    const adnet::AdRequest request = CreateAdRequest(adUnitId);
    interstitial.Load(GetWorld(), adnet::Yandex, AdFormat::Interstitial, request.adUnitId,
                      GetGameObject().Ref(), [this](const AdPtr&, const std::optional<AdError>& error) {
                          if (error)
                              HandleAdFailedToLoad(*error);
                          else
                              HandleAdLoaded();
                      });
}

void YandexFullScreenAd::HandleAdLoaded() {
    AdAvailable = true;
    // The slot is filled before AdSlot runs the callback, so the video can be read here.
    GetLog().Write("Yandex interstitial loaded: " + interstitial.ad->ResponseInfo());
}

void YandexFullScreenAd::HandleAdFailedToLoad(const AdError& error) {
    GetLog().Write("Yandex interstitial failed to load: " + error.ToString());
}

void YandexFullScreenAd::ShowInterstitial() {
    if (!interstitial.IsReady()) return;
    FullScreenAd& ad = *interstitial.ad;
    // The handlers are set before Show, so none of its reports is missed.
    ad.onOpened = [this] { HandleAdShown(); };
    ad.onClicked = [this] { HandleAdClicked(); };
    ad.onImpression = [this] { HandleImpression(); };
    ad.onFailedToShow = [this](const AdError& e) { HandleAdFailedToShow(e); };
    ad.onClosed = [this] { HandleAdDismissed(); };
    ad.Show();
}

void YandexFullScreenAd::HandleAdShown() { GetLog().Write("Yandex interstitial shown."); }
void YandexFullScreenAd::HandleAdClicked() { GetLog().Write("Yandex interstitial clicked."); }
void YandexFullScreenAd::HandleImpression() { GetLog().Write("Yandex interstitial impression."); }

// A video that could not show is spent: drop it and load another, or the fallback would keep
// offering a broken ad.
void YandexFullScreenAd::HandleAdFailedToShow(const AdError& error) {
    GetLog().Write("Yandex interstitial failed to show: " + error.ToString());
    HandleAdDismissed();
}

void YandexFullScreenAd::HandleAdDismissed() {
    AdAvailable = false;
    // Released before the new request, because RequestInterstitial returns early while the slot
    // still reports a showing ad.
    interstitial.Release();
    RequestInterstitial();
}

}  // namespace sl
