/*
 * Reads the stored exit mark at start and, when it is armed, shows one interstitial after the
 * delay.
 */
#include "ads/ShowAdMob.h"

#include "ads/AdManager.h"
#include "platform/World.h"
#include "profile/ProfileKeys.h"

namespace sl {

namespace {
constexpr char kYes[] = "Yes";
constexpr char kNo[] = "No";
}  // namespace

void ShowAdMob::Start() {
    if (isExit) return;
    if (!Prefs().HasKey(keys::ExitAd)) {
        Prefs().SetString(keys::ExitAd, keys::ExitAdDefault);
        Prefs().Save();
    }
    if (Prefs().GetString(keys::ExitAd) == kYes) StartSequence(ShowAfterDelay());
}

Sequence ShowAdMob::ShowAfterDelay() {
    co_await WaitSeconds{delay};
    // Disarmed and saved before the show, so the mark is used up even when no interstitial is
    // available.
    Prefs().SetString(keys::ExitAd, kNo);
    Prefs().Save();
    // The controller on this object goes first; otherwise it is looked up by object name.
    if (AdManager* m = GetComponent<AdManager>())
        m->ShowOvraAd();
    else
        AdManager::ShowInterstitial(GetWorld());
}

void ShowAdMob::OnClick() {
    Prefs().SetString(keys::ExitAd, kYes);
    Prefs().Save();
}

}  // namespace sl
