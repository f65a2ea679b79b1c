/*
 * Keeps a rewarded video ready and passes the network's events on to the game. Each load ends in
 * HandleAdLoaded or HandleAdFailedToLoad; a failure starts the timed sequence held in retry_,
 * which comes back to RequestRewardedAd. Showing binds the handlers to the loaded ad, and both a
 * dismissal and a failed show drop that ad and request the next. The reward arrives separately,
 * through HandleRewarded.
 */
#include "ads/YandexRewardedAd.h"

#include <algorithm>

#include "ads/OWReward.h"
#include "platform/World.h"

namespace sl {

// The reward controller asks for the first video in its Start, which may come before ours.
void YandexRewardedAd::Awake() {
    if (isTest) adUnitId = TestadUnitId;
}

// The reward controller may have asked already.
void YandexRewardedAd::Start() {
    if (!AdAvailable && !IsLoading()) RequestRewardedAd();
}

void YandexRewardedAd::OnDestroy() { rewardedAd.Release(); }

bool YandexRewardedAd::IsLoading() const { return rewardedAd.IsLoading(GetWorld()); }

void YandexRewardedAd::RequestRewardedAd() {
    if (rewardedAd.IsShowing()) return;
    // A request from elsewhere cancels the waiting retry, which would otherwise start another load
    // when its time ran out.
    StopSequence(retry_);
    AdAvailable = false;
    const adnet::AdRequest request = CreateAdRequest(adUnitId);
    rewardedAd.Load(GetWorld(), adnet::Yandex, AdFormat::Rewarded, request.adUnitId, GetGameObject().Ref(),
                    [this](const AdPtr&, const std::optional<AdError>& error) {
                        if (error)
                            HandleAdFailedToLoad(*error);
                        else
                            HandleAdLoaded();
                    });
}

void YandexRewardedAd::HandleAdLoaded() {
    AdAvailable = true;
    nextRetry_ = 0.0f;
    GetLog().Write("Yandex rewarded video loaded: " + rewardedAd.ad->ResponseInfo());
}

void YandexRewardedAd::HandleAdFailedToLoad(const AdError& error) {
    rewardedAd.Release();
    // With the default delays the waits run 2, 4, 8, 16, 32 and then 60 seconds, as 64 is cut to
    // maxRetryDelay. The first wait is not capped, and a negative retryDelay counts as zero.
    nextRetry_ = nextRetry_ <= 0.0f ? std::max(retryDelay, 0.0f) : std::min(nextRetry_ * 2.0f, maxRetryDelay);
    GetLog().Write("Yandex rewarded video failed to load: " + error.ToString());
    // An object that is no longer live starts no new wait, so the chain of retries ends with it.
    if (GetGameObject().IsLive()) retry_ = StartSequence(RetryAfter(nextRetry_));
}

Sequence YandexRewardedAd::RetryAfter(float seconds) {
    co_await WaitRealSeconds{seconds};
    RequestRewardedAd();
}

void YandexRewardedAd::ShowRewardedAd() {
    if (!rewardedAd.IsReady()) return;
    FullScreenAd& ad = *rewardedAd.ad;
    ad.onOpened = [this] { HandleAdShown(); };
    ad.onClicked = [this] { HandleAdClicked(); };
    ad.onImpression = [this] { HandleImpression(); };
    ad.onFailedToShow = [this](const AdError& e) { HandleAdFailedToShow(e); };
    ad.onClosed = [this] { HandleAdDismissed(); };
    ad.onRewarded = [this](const AdReward& r) { HandleRewarded(r); };
    ad.Show();
}

void YandexRewardedAd::HandleAdShown() { GetLog().Write("Yandex rewarded video shown."); }
void YandexRewardedAd::HandleAdClicked() { GetLog().Write("Yandex rewarded video clicked."); }
void YandexRewardedAd::HandleImpression() { GetLog().Write("Yandex rewarded video impression."); }

void YandexRewardedAd::HandleAdFailedToShow(const AdError& error) {
    GetLog().Write("Yandex rewarded video failed to show: " + error.ToString());
    HandleAdDismissed();
}

void YandexRewardedAd::HandleAdDismissed() {
    AdAvailable = false;
    // The slot is emptied before the request because RequestRewardedAd returns at once while an ad
    // counts as showing.
    rewardedAd.Release();
    RequestRewardedAd();
}

void YandexRewardedAd::HandleRewarded(const AdReward&) {
    GetLog().Write("Yandex rewarded video paid.");
    // Without a reward manager the payment is logged and nothing else happens.
    if (OWReward* r = rewardManager.Get()) r->YandexListener();
}

}  // namespace sl
