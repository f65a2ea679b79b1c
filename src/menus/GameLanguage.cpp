/*
 * Keeps the profile's language and the localization's current one in step. ApplyStoredLanguage
 * carries the stored choice into the localization, and ChooseLanguage carries a new pick into the
 * profile. Both look the language up before switching, so an unknown one never replaces the
 * current one.
 */
#include "menus/GameLanguage.h"

#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/World.h"
#include "profile/ProfileKeys.h"

namespace sl {

namespace {

// The localization layer's own key, from before the profile kept the language itself.
constexpr char kOldLanguageKey[] = "Language";

// Call it after the switch: code and index are both read from the localization, so the two keys
// describe the same language.
void Store(World& world, const Localization& loc) {
    Preferences& p = world.Prefs();
    p.SetString(keys::SelectedLanguage, loc.CurrentLanguage());
    p.SetInt(keys::LangID, loc.CurrentLanguageIndex());
    // The localization writes its own key on every switch; the profile's keys are the ones kept.
    p.DeleteKey(kOldLanguageKey);
}

}  // namespace

void ApplyStoredLanguage(World& world) {
    Localization& loc = GetLocalization(world);
    Preferences& p = world.Prefs();
    if (!p.HasKey(keys::SelectedLanguage)) {
        // With neither key present nothing is stored, and the localization keeps its own language.
        if (!p.HasKey(kOldLanguageKey)) return;
        const std::string old = loc.FindLanguage(p.GetString(kOldLanguageKey));
        if (!old.empty()) {
            loc.SetLanguage(old);
            Store(world, loc);
        } else {
            // An old value that matches no language is dropped, so it is not looked up again at
            // each start.
            p.DeleteKey(kOldLanguageKey);
        }
        return;
    }
    const std::string code = loc.FindLanguage(p.GetString(keys::SelectedLanguage));
    if (code.empty()) {
        world.GetLog().Write("Language: stored language \"" + p.GetString(keys::SelectedLanguage) +
                             "\" is not available; keeping " + loc.CurrentLanguage());
        return;
    }
    loc.SetLanguage(code);
    // The switch above has written this key anew, so it is removed here as in Store.
    p.DeleteKey(kOldLanguageKey);
}

bool ChooseLanguage(World& world, int index) {
    Localization& loc = GetLocalization(world);
    if (index < 0 || index >= static_cast<int>(loc.Languages().size())) {
        world.GetLog().Write("Language: no language at index " + std::to_string(index));
        return false;
    }
    loc.SetLanguageIndex(index);
    Store(world, loc);
    return true;
}

}  // namespace sl
