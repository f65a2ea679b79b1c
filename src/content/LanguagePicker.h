#pragma once
// The language picker any scene can place: a button showing the current language's name that
// opens the list of every loaded language (LanguageSettings). In the main menu's settings it
// also re-labels the menu's own texts.

#include "platform/Math.h"

namespace sl {
class GameObject;
class LanguageSettings;
class MenuManager;
}  // namespace sl

namespace sl::content {

struct UiKit;

struct LanguagePickerDef {
    Vec2 anchor{0.5f, 0.5f};
    Vec2 offset{0, 0};
    Vec2 buttonSize{520, 110};
    MenuManager* menu = nullptr;  // set in the main menu's settings
};

// "LanguagePicker" under parent, with its "CurrentLanguage" button and the list
// "LanguageDropDown" (one "Language<i>" button per language, bound "SetLanguage").
LanguageSettings& AddLanguagePicker(const UiKit& ui, GameObject& parent, const LanguagePickerDef& def);

}  // namespace sl::content
