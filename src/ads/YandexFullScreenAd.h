#pragma once
// The Yandex interstitial: the fallback of AdManager. It loads one interstitial at start and
// the next each time one is dismissed; a failed load is not retried by itself (AdManager asks
// again at its next show request).

#include <string>

#include "ads/AdNetworks.h"
#include "ads/AdSlot.h"
#include "platform/Component.h"
#include "platform/ads/AdTypes.h"

namespace sl {

class YandexFullScreenAd : public Component {
public:
    // ---- Scene fields ----------------------------------------------------------------------
    std::string adUnitId = "demo-interstitial-yandex";
    bool isTest = false;
    std::string TestadUnitId = "demo-interstitial-yandex";

    // ---- State -----------------------------------------------------------------------------
    // An interstitial is loaded.
    bool AdAvailable = false;
    AdSlot interstitial;

    // Releases any loaded interstitial and loads one for adUnitId.
    void RequestInterstitial();
    // Shows the loaded interstitial, if any.
    void ShowInterstitial();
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

    void Start() override;
    void OnDestroy() override;
};

}  // namespace sl
