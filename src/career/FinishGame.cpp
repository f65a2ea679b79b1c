/*
 * Receives the points and the result as messages, then writes them to the preferences and opens
 * the next scene. GetPoints has to arrive before the two-second wait in Finish ends, since
 * SaveScore stores whatever Points holds then.
 */
#include "career/FinishGame.h"

#include "ads/AdManager.h"
#include "career/GameManager.h"
#include "career/RaceTimer.h"
#include "platform/GameObject.h"
#include "platform/Preferences.h"
#include "platform/ReferenceCheck.h"
#include "platform/World.h"
#include "platform/ui/Text.h"
#include "profile/ProfileKeys.h"

namespace sl {

void FinishGame::Awake() {
    OnMessage("GetPoints", [this](const MessageArg& a) {
        if (const int* p = ArgAs<int>(a)) GetPoints(*p);
    });
    OnMessage("FinishIt", [this](const MessageArg& a) {
        if (const std::string* s = ArgAs<std::string>(a)) FinishIt(*s);
    });
    if (GameObject* ad = GetWorld().Find("Interstitial Ad")) fullScreenAd = ad->GetComponent<AdManager>();
}

void FinishGame::CheckReferences(ReferenceCheck& check) const {
    check.Require(TimerUI, "TimerUI");
    check.Require(TimerObj, "TimerObj");
}

void FinishGame::FinishIt(std::string status) { StartSequence(Finish(std::move(status))); }

// Only sets the values; the Save call in Finish comes later and covers them. TotalTime must
// already be filled from the timer text.
void FinishGame::SaveScore() {
    Prefs().SetInt(keys::CurrentPoints, Points);
    Prefs().SetString(keys::CurrentTime, TotalTime);
}

Sequence FinishGame::Finish(std::string status) {
    World& world = GetWorld();
    if (const Text* t = TimerUI.Get()) TotalTime = t->GetText();
    if (RaceTimer* timer = TimerObj.Get()) timer->StopTimer();
    // Only the exact text "Win" counts as a win; anything else takes the losing branch.
    Win = status == "Win";
    co_await WaitSeconds(2.0f);
    if (AdManager* ad = fullScreenAd.Get()) ad->ShowOvraAd();
    // Names the scene to open after "Loading", so it must be set before that load.
    GetLoadingLevel(world).Level = "Stats";
    SaveScore();
    Preferences& prefs = Prefs();
    GameManager& gm = GetGameManager(world);
    if (Win) {
        prefs.SetString(keys::WinStatus, "Win");
        prefs.SetString(keys::Welcome, "Done");
    } else {
        prefs.SetString(keys::WinStatus, "Failed");
        if (gm.isCop) {
            prefs.SetString(keys::Busted, "Yes");
            prefs.SetString(keys::StartCopTime, "No");
        }
    }
    prefs.Save();
    // Checked after saving, so a lost tutorial is stored even though its scene stays. A win clears
    // the flag, so later events are not treated as the tutorial.
    if (gm.isTutorial) {
        if (!Win) co_return;  // the scene stays; its own controls lead on
        gm.isTutorial = false;
    }
    world.Scenes().Load("Loading");
}

}  // namespace sl
