#pragma once
// The language picker: the current language's name on a button that opens a list of the
// languages. Any scene can place one (content/LanguagePicker.h builds it); in the main menu's
// settings it also tells the menu to re-label what it translates itself.

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class MenuManager;
class Text;

class LanguageSettings : public Component {
public:
    // ---- Scene fields ----------------------------------------------------------------------
    std::vector<std::string> Languages;  // language codes as the localization knows them
    Ref<Text> CurrentLangaugeLabel;
    ObjectRef LanguageDropDown;          // the list of languages, one button each
    Ref<MenuManager> menuManager;
    bool isMenuSettings = false;

    // ---- State -----------------------------------------------------------------------------
    int LangIndex = 0;

    void OnEnable() override;
    // Finds the current language in Languages (the last match wins; none: LangIndex stays).
    void GetLanguage();
    void ShowDropDown();
    void HideDropDown();
    void SetLanguage(int index);
    void CheckReferences(ReferenceCheck& check) const override;

private:
    void ShowName();
};

}  // namespace sl
