/*
 * Builds a button that opens a list of languages, with one button per language in it. One
 * LanguageSettings component on the picker ties them together: it holds the languages, the current
 * label and the list panel, and both kinds of button call it.
 */
#include "content/LanguagePicker.h"

#include <string>

#include "content/UiKit.h"
#include "menus/LanguageSettings.h"
#include "menus/MenuManager.h"
#include "platform/Localization.h"

namespace sl::content {

LanguageSettings& AddLanguagePicker(const UiKit& ui, GameObject& parent, const LanguagePickerDef& def) {
    GameObject& picker = ui.Element("LanguagePicker", parent, def.anchor, def.offset, def.buttonSize);
    auto& settings = picker.AddComponent<LanguageSettings>();
    const Localization& loc = GetLocalization(ui.w);
    settings.Languages = loc.Languages();
    settings.isMenuSettings = def.menu != nullptr;
    if (def.menu) settings.menuManager = def.menu;

    Button& current = ui.MakeButton("CurrentLanguage", picker, {.size = def.buttonSize}, "ShowDropDown",
                                    Call(settings, &LanguageSettings::ShowDropDown));
    settings.CurrentLangaugeLabel =
        &ui.Label("Label", current.GetGameObject(), {.size = def.buttonSize, .fontSize = 40, .plain = true});

    // The list opens over the button, one row per language, and closes on a choice.
    const auto count = static_cast<float>(settings.Languages.size());
    const float row = def.buttonSize.y + 10.0f;
    GameObject& list = ui.Panel("LanguageDropDown", picker,
                                {.size = {def.buttonSize.x + 40.0f, row * count + 30.0f},
                                 .color = {kPanelColor.r, kPanelColor.g, kPanelColor.b, 1.0f},
                                 .active = false});
    for (size_t i = 0; i < settings.Languages.size(); ++i) {
        // Rows are centred on the panel, the first on top. Three buttons 80 high give a row of 90
        // and y of 90, 0 and -90; the panel is then 300 high, which leaves 20 beyond the outer
        // buttons. SetLanguage gets the index, so the rows must keep the order of
        // settings.Languages.
        const float y = row * (count - 1) * 0.5f - row * static_cast<float>(i);
        Button& b = ui.MakeButton("Language" + std::to_string(i), list, {.offset = {0, y}, .size = def.buttonSize},
                                  "SetLanguage", Call(settings, &LanguageSettings::SetLanguage, static_cast<int>(i)));
        ui.Label("Label", b.GetGameObject(),
                 {.text = loc.DisplayName(settings.Languages[i]), .size = def.buttonSize, .plain = true});
    }
    settings.LanguageDropDown = &list;
    return settings;
}

}  // namespace sl::content
