#pragma once
// The interstitial controller, on the one object named "Interstitial Ad", kept alive across
// scene loads; every screen finds it by that name. AdMob is tried first, the Yandex
// interstitial (YandexAdsManager) is the fallback.
//
// Callers show an interstitial with ShowOvraAd or ShowBanner (the same operation), directly or
// by message name ("ShowOvraAd", "ShowBanner"), or through AdManager::ShowInterstitial(world),
// which skips quietly when the object is absent (a scene started on its own).

#include <optional>
#include <string>

#include "ads/AdSlot.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/ads/AdTypes.h"

namespace sl {

class World;
class YandexFullScreenAd;

class AdManager : public Component {
public:
    static constexpr const char* kObjectName = "Interstitial Ad";
    // The controller on the live object "Interstitial Ad"; null when there is none.
    static AdManager* Find(const World& world);
    // Shows an interstitial through it; false when there is no controller.
    static bool ShowInterstitial(World& world);

    // ---- Scene fields ----------------------------------------------------------------------
    std::string FullScreenID;
    bool isTest = false;
    std::string TestID;
    std::string AppID;
    bool isSplash = false;
    Ref<YandexFullScreenAd> YandexAdsManager;

    // ---- State -----------------------------------------------------------------------------
    // Diagnostics for a debug label: the last response, and the recent events.
    std::string AllResponse;
    std::string listResponse;
    // The AdMob interstitial slot (interstitial.ad: the loaded one, or none).
    AdSlot interstitial;
    bool initialized = false;
    // The last consent answer allows ad requests.
    bool canRequestAds = false;

    // Releases any loaded interstitial and requests a new one.
    void loadAd();
    // AdMob when loaded; otherwise the Yandex interstitial when available, and a new AdMob load.
    void ShowOvraAd();
    void ShowBanner() { ShowOvraAd(); }
    // Refreshes the consent information and shows the consent form when the player must answer.
    void ConsentStart();
    void OnConsentInfoUpdated(const std::optional<AdError>& error);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void RegisterEventHandlers(FullScreenAd& ad);
    void Note(std::string line);
};

}  // namespace sl
