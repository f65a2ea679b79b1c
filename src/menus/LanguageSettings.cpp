/*
 * Shows the current language's name and switches to another one picked from a list. The component
 * counts languages by their place in its own Languages, while the localization has its own order,
 * so SetLanguage goes from one to the other by code. LangIndex is what ShowName reads, so it has
 * to be set first, by GetLanguage on enabling or by SetLanguage after a choice.
 */
#include "menus/LanguageSettings.h"

#include <algorithm>

#include "menus/GameLanguage.h"
#include "menus/MenuManager.h"
#include "platform/Localization.h"
#include "platform/ReferenceCheck.h"
#include "platform/SceneOps.h"
#include "platform/World.h"
#include "platform/ui/Text.h"

namespace sl {

void LanguageSettings::OnEnable() {
    GetLanguage();
    ShowName();
    HideDropDown();
}

void LanguageSettings::GetLanguage() {
    const std::string& current = GetLocalization(GetWorld()).CurrentLanguage();
    for (size_t i = 0; i < Languages.size(); ++i)
        if (Languages[i] == current) LangIndex = static_cast<int>(i);
}

void LanguageSettings::ShowDropDown() { Show(LanguageDropDown, true); }

void LanguageSettings::HideDropDown() { Show(LanguageDropDown, false); }

void LanguageSettings::SetLanguage(int index) {
    if (index < 0 || index >= static_cast<int>(Languages.size())) {
        GetLog().Write("LanguageSettings: no language at " + std::to_string(index));
        return;
    }
    Localization& loc = GetLocalization(GetWorld());
    const auto& codes = loc.Languages();
    // Turns the scene's index into the localization's. With Languages {"de", "en"} and loaded
    // codes {"en", "fr", "de"}, index 0 is "de", found at position 2: ChooseLanguage gets 2 and
    // LangIndex becomes 0.
    const auto it = std::find(codes.begin(), codes.end(), loc.FindLanguage(Languages[static_cast<size_t>(index)]));
    if (it == codes.end()) {
        GetLog().Write("LanguageSettings: language \"" + Languages[static_cast<size_t>(index)] + "\" is not loaded");
        return;
    }
    ChooseLanguage(GetWorld(), static_cast<int>(it - codes.begin()));
    LangIndex = index;
    ShowName();
    HideDropDown();
    // Told last, when the new language is already in force, so the menu's own label is translated
    // into it.
    if (isMenuSettings)
        if (MenuManager* menu = menuManager.Get()) menu->LangChange();
}

void LanguageSettings::ShowName() {
    if (LangIndex < 0 || LangIndex >= static_cast<int>(Languages.size())) return;
    if (Text* label = CurrentLangaugeLabel.Get())
        label->SetPlainText(GetLocalization(GetWorld()).DisplayName(Languages[static_cast<size_t>(LangIndex)]));
}

void LanguageSettings::CheckReferences(ReferenceCheck& check) const {
    check.Require(!Languages.empty(), "Languages");
    check.Require(CurrentLangaugeLabel, "CurrentLangaugeLabel");
    check.Require(LanguageDropDown, "LanguageDropDown");
    check.Require(!isMenuSettings || menuManager, "menuManager");
}

}  // namespace sl
