#pragma once
// The Yandex rewarded video: the fallback of OWReward, on the same object. A paid video calls
// OWReward::YandexListener. A failed load asks again by itself, after retryDelay seconds of
// real time, doubling after each further failure up to maxRetryDelay (a network without fill
// is not hammered every frame); a load that succeeds resets the delay.

#include <string>

#include "ads/AdNetworks.h"
#include "ads/AdSlot.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Sequence.h"
#include "platform/ads/AdTypes.h"

namespace sl {

class OWReward;

class YandexRewardedAd : public Component {
public:
    // ---- Scene fields ----------------------------------------------------------------------
    std::string adUnitId = "demo-rewarded-yandex";
    // With isTest, TestadUnitId replaces adUnitId as the object wakes (before any request).
    bool isTest = false;
    std::string TestadUnitId = "demo-rewarded-yandex";
    Ref<OWReward> rewardManager;
    float retryDelay = 2.0f;
    float maxRetryDelay = 60.0f;

    // ---- State -----------------------------------------------------------------------------
    bool AdAvailable = false;
    AdSlot rewardedAd;

    // Releases any loaded video and loads one (a video on the screen is left alone: its
    // dismissal asks for the next).
    void RequestRewardedAd();
    // Shows the loaded video, if any, listening for its reward.
    void ShowRewardedAd();
    adnet::AdRequest CreateAdRequest(const std::string& unitId) const { return {unitId}; }
    bool IsLoading() const;

    // ---- Handlers --------------------------------------------------------------------------
    void HandleAdLoaded();
    void HandleAdFailedToLoad(const AdError& error);
    void HandleAdShown();
    void HandleAdClicked();
    void HandleImpression();
    void HandleAdFailedToShow(const AdError& error);
    void HandleAdDismissed();
    void HandleRewarded(const AdReward& reward);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Sequence RetryAfter(float seconds);
    float nextRetry_ = 0.0f;
    SequenceHandle retry_;
};

}  // namespace sl
