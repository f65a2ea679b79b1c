/*
 * Puts the stored control layouts onto the HUD whenever the component is enabled, reading them by
 * list index through ControlLayout.
 */
#include "menus/ControlLoader.h"

#include "menus/ControlLayout.h"
#include "platform/ReferenceCheck.h"
#include "platform/World.h"
#include "platform/ui/RectTransform.h"

namespace sl {

void ControlLoader::OnEnable() { LoadControlSettings(); }

void ControlLoader::LoadControlSettings() {
    for (int i = 0; i < static_cast<int>(uiElements.size()); ++i) {
        RectTransform* rt = uiElements[static_cast<size_t>(i)].Get();
        // An empty slot still uses up its index, so the controls after it keep their own keys.
        if (!rt) continue;
        if (const auto saved = ReadSavedLayout(Prefs(), i)) Apply(*rt, *saved);
    }
}

void ControlLoader::CheckReferences(ReferenceCheck& check) const { check.RequireAll(uiElements, "uiElements"); }

}  // namespace sl
