/*
 * Decides at Awake between the welcome card and the hub's contents, going by whether keys exist
 * and not by their values. The card's button, GotIt, stores the answer and then calls GotItButton,
 * which makes the same switch without reloading the scene.
 */
#include "career/WelcomeScreenJS.h"

#include "platform/Preferences.h"
#include "platform/ReferenceCheck.h"
#include "platform/SceneOps.h"
#include "platform/World.h"
#include "profile/ProfileKeys.h"

namespace sl {

void WelcomeScreenJS::Awake() {
    Preferences& prefs = Prefs();
    // Must come before the ShowWelcome check: writing that key here sends a player who never
    // pressed the button straight to the contents.
    if (prefs.HasKey(keys::Welcome)) {
        prefs.SetString(keys::ShowWelcome, "Done");
        OfferPlayerEdit();
    }
    if (prefs.HasKey(keys::ShowWelcome)) {
        ShowContents();
        return;
    }
    isFirstTime = true;
    Show(WelcomeScreen, true);
    for (const ObjectRef& o : OtherContents) Show(o, false);
}

void WelcomeScreenJS::OfferPlayerEdit() {
    Preferences& prefs = Prefs();
    if (prefs.HasKey(keys::PlayerEdit)) return;
    Show(PlayerEdit, true);
    prefs.SetString(keys::PlayerEdit, "Shown");
}

void WelcomeScreenJS::ShowContents() {
    for (const ObjectRef& o : OtherContents) Show(o, true);
    Show(WelcomeScreen, false);
}

void WelcomeScreenJS::GotItButton() {
    OfferPlayerEdit();
    ShowContents();
}

void WelcomeScreenJS::CheckReferences(ReferenceCheck& check) const {
    check.Require(WelcomeScreen, "WelcomeScreen");
    check.Require(!OtherContents.empty(), "OtherContents");
}

void GotIt::OnClick() {
    Prefs().SetString(keys::ShowWelcome, "Done");
    // Saved before the panel is looked up, so the answer is kept even when the handle is empty.
    Prefs().Save();
    if (WelcomeScreenJS* p = panel.Get())
        p->GotItButton();
    else
        GetLog().Write("GotIt: no welcome panel to close");
}

}  // namespace sl
