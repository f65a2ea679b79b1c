/*
 * Picks, stores and shows the language. A stored choice sends LanguageChecker straight to
 * NextScene; without one its picker opens, and SelectLanguage clicks move the selection until the
 * continue click stores it through Choose. ChangeLanguage stores at once by the same path. Labels
 * read the index from the shared CareerLanguage when they are enabled, so that copy has to be set
 * before their OnEnable runs.
 */
#include "menus/LanguageChecker.h"

#include <algorithm>

#include "platform/IndexRead.h"
#include "platform/Localization.h"
#include "platform/Preferences.h"
#include "platform/ReferenceCheck.h"
#include "platform/SceneOps.h"
#include "platform/World.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "profile/ProfileKeys.h"

namespace sl {

namespace {

void TurnOn(const Ref<Toggle>& t) {
    if (Toggle* toggle = t.Get()) toggle->SetIsOnWithoutNotify(true);
}

// Stores the choice, sets the run's copy and switches the texts when the language is loaded.
void Choose(World& world, const std::string& code, int id) {
    Preferences& p = world.Prefs();
    p.SetString(keys::SelectedLanguage, code);
    p.SetInt(keys::LangID, id);
    CareerLanguage& shared = world.Static<CareerLanguage>();
    shared.SelectedLanguage = code;
    shared.LangID = id;
    Localization& loc = GetLocalization(world);
    // A code the localization does not know is still stored and shared; only the switch of the
    // texts is left out.
    if (!loc.FindLanguage(code).empty()) loc.SetLanguage(code);
    p.DeleteKey("Language");  // the localization's own key; the profile's two are the ones kept
}

}  // namespace

void LanguageChecker::Start() {
    const Preferences& p = Prefs();
    if (p.HasKey(keys::SelectedLanguage)) {
        CareerLanguage& shared = GetWorld().Static<CareerLanguage>();
        shared.SelectedLanguage = p.GetString(keys::SelectedLanguage);
        // An empty list still passes a size of 1, so there is at least index 0 to check the stored
        // value against.
        shared.LangID = StoredIndex(p, GetLog(), "LanguageChecker", keys::LangID, std::max<size_t>(Languages.size(), 1),
                                    "Languages");
        if (shared.LangID < static_cast<int>(toggles.size())) TurnOn(toggles[static_cast<size_t>(shared.LangID)]);
        if (GetWorld().Scenes().Has(NextScene))
            GetWorld().Scenes().Load(NextScene);
        else
            GetLog().Write("LanguageChecker: no scene named \"" + NextScene + "\"");
        return;
    }
    Show(LanguageSelection, true);
    SelectNewLanguage(0);
}

void LanguageChecker::SelectNewLanguage(int id) {
    if (id < 0 || id >= static_cast<int>(Languages.size())) return;
    // Held only in this component: nothing reaches the profile until SaveLanguage, so leaving the
    // picker early stores no choice.
    selected = id;
    if (id < static_cast<int>(toggles.size())) TurnOn(toggles[static_cast<size_t>(id)]);
}

void LanguageChecker::SaveLanguage() {
    if (selected < 0 || selected >= static_cast<int>(Languages.size())) return;
    // Stored before the scene changes, so the next Start finds the key and skips the picker.
    Choose(GetWorld(), Languages[static_cast<size_t>(selected)], selected);
    if (GetWorld().Scenes().Has(NextScene)) GetWorld().Scenes().Load(NextScene);
}

void LanguageChecker::CheckReferences(ReferenceCheck& check) const {
    check.Require(!Languages.empty(), "Languages");
    check.Require(LanguageSelection, "LanguageSelection");
}

void myLanguage::OnEnable() {
    const int id = GetWorld().Static<CareerLanguage>().LangID;
    if (!texts.empty())
        ChangeNow(CheckedIndex(GetLog(), "myLanguage", "LangID", id, texts.size(), "texts"));
}

void myLanguage::ChangeNow(int id) {
    if (id < 0 || id >= static_cast<int>(texts.size())) return;
    if (Text* t = label.Get()) t->SetText(texts[static_cast<size_t>(id)]);
}

void SelectLanguage::OnClick() {
    // Tested before isContinue, so a settings button stays inert even with both flags set.
    if (isSettings) return;
    LanguageChecker* c = checker.Get();
    if (!c) return;
    if (isContinue) {
        c->SaveLanguage();
        return;
    }
    c->SelectNewLanguage(myID);
    for (const Ref<myLanguage>& sample : samples)
        if (myLanguage* s = sample.Get()) s->ChangeNow(myID);
}

void ChangeLanguage::OnEnable() {
    const CareerLanguage& shared = GetWorld().Static<CareerLanguage>();
    // Either match is enough. With the defaults, "en" and 0, the toggle for that code or that
    // index is on before anything has been chosen.
    if (shared.SelectedLanguage == myLang || shared.LangID == myID) TurnOn(toggle);
}

void ChangeLanguage::OnClick() {
    Choose(GetWorld(), myLang, myID);
    TurnOn(toggle);
}

}  // namespace sl
