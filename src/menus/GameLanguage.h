#pragma once
// The player's language as the profile keeps it: "SelectedLanguage" (the language's code) and
// "LangID" (its index among the languages). Older profiles kept it under the localization's
// own key "Language"; that one is read once, moved over and deleted.

#include <string>

namespace sl {

class World;

// At a scene's start: the stored language becomes the current one (moving an old key over).
void ApplyStoredLanguage(World& world);
// The player chose a language by its index among the languages: switch, store both keys.
// False (and nothing stored) for an index out of range.
bool ChooseLanguage(World& world, int index);

}  // namespace sl
