/*
 * Paints the body with one swatch's colour and keeps the choice in the store, where OnEnable reads
 * it back to set the toggle.
 */
#include "garage/SelectColor.h"

#include "platform/Preferences.h"
#include "platform/World.h"
#include "platform/ui/Toggle.h"
#include "profile/ProfileKeys.h"

namespace sl {

void SelectColor::OnEnable() {
    const std::string key = keys::CarKey(myCarName, keys::car::CareerColor);
    Toggle* toggle = myToggle.Get();
    if (!toggle) return;
    if (!Prefs().HasKey(key))
        toggle->SetIsOnWithoutNotify(false);
    else if (Prefs().GetInt(key) == myColorIndex)
        toggle->SetIsOnWithoutNotify(true);
}

void SelectColor::OnClick() {
    if (myMat) myMat->SetColor("_Color", myColor);
    Prefs().SetInt(keys::CarKey(myCarName, keys::car::CareerColor), myColorIndex);
    Prefs().Save();
    // Set without notifying, so the toggle's own change listeners do not run from here.
    if (Toggle* toggle = myToggle.Get()) toggle->SetIsOnWithoutNotify(true);
}

}  // namespace sl
