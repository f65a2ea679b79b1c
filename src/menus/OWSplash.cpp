/*
 * Plays a timed opening sequence and picks the screen that follows it. Start adjusts the stored
 * mission index, finds the ad manager and opens the consent question before it launches the Show
 * coroutine, which later uses the same ad handle. Stored keys decide whether an ad is requested
 * and whether the notice is due; ShowLoadingScreen writes the key that Show tests.
 */
#include "menus/OWSplash.h"

#include "ads/AdManager.h"
#include "platform/GameObject.h"
#include "platform/Preferences.h"
#include "platform/ReferenceCheck.h"
#include "platform/SceneOps.h"
#include "platform/World.h"
#include "profile/ProfileKeys.h"

namespace sl {

namespace {
constexpr char kFirstTimeValue[] = "Yes";
}  // namespace

void OWSplash::Start() {
    SetupMissionChange();
    if (!FullScreenAd) FullScreenAd = AdManager::Find(GetWorld());
    // The consent question comes before any ad is asked for.
    if (AdManager* ads = FullScreenAd.Get()) ads->ConsentStart();
    StartSequence(Show());
}

Sequence OWSplash::Show() {
    // A copy, so a running sequence keeps its waits even if timeline is changed between two steps.
    const Timeline t = timeline;
    co_await WaitSeconds(t.beforeCompany);
    sl::Show(CompanyLogo, true);
    co_await WaitSeconds(t.company);
    sl::Show(Presents, true);
    co_await WaitSeconds(t.presents);
    sl::Show(CompanyLogo, false);
    sl::Show(Presents, false);
    co_await WaitSeconds(t.gap);
    sl::Show(Logo, true);
    co_await WaitSeconds(t.logo);
    sl::Show(BottomLogo, true);
    co_await WaitSeconds(t.bottomLogo);

    // Only the key's presence counts, not its text. It is stored this late, so a first run that
    // ends before this point counts as first again.
    if (Prefs().HasKey(keys::FirstTime)) {
        if (AdManager* ads = FullScreenAd.Get()) ads->ShowOvraAd();
    } else {
        Prefs().SetString(keys::FirstTime, kFirstTimeValue);
    }
    co_await WaitSeconds(t.afterAd);

    // Hiding the splash stops this sequence when it sits on the splash itself, so the screens
    // after it are shown first.
    const bool noticed = Prefs().HasKey(UpdateKey);
    sl::Show(noticed ? LoadingScreen : UpdateScreen, true);
    sl::Show(SplashScreen, false);
}

void OWSplash::ShowLoadingScreen() {
    sl::Show(UpdateScreen, false);
    // Stored on the button press, not when the notice appears, so a notice left unanswered comes
    // back at the next start.
    Prefs().SetInt(UpdateKey, 1);
    sl::Show(LoadingScreen, true);
}

void OWSplash::SetupMissionChange() {
    const Preferences& p = Prefs();
    if (p.HasKey(keys::MissionReset) || p.GetInt(keys::OWMissioIndex) <= 1 || p.HasKey(keys::MapEnabled) ||
        !p.HasKey(keys::GarageVisited))
        return;
    Prefs().SetInt(keys::OWMissioIndex, 2);
    // Makes the move a one-time one: an index of 5 becomes 2 once, and later starts return at the
    // MissionReset test.
    Prefs().SetInt(keys::MissionReset, 1);
}

// FullScreenAd is not required here, because Start looks it up and its uses test for null.
void OWSplash::CheckReferences(ReferenceCheck& check) const {
    check.Require(CompanyLogo, "CompanyLogo");
    check.Require(Presents, "Presents");
    check.Require(Logo, "Logo");
    check.Require(BottomLogo, "BottomLogo");
    check.Require(SplashScreen, "SplashScreen");
    check.Require(LoadingScreen, "LoadingScreen");
    check.Require(UpdateScreen, "UpdateScreen");
}

}  // namespace sl
