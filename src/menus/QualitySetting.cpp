/*
 * Ties one toggle to one stored quality name. Enabling compares the stored name with MyToggleName
 * and sets toggle and label to match, while a click sends MessageText to the quality object and
 * then stores the name.
 */
#include "menus/QualitySetting.h"

#include "menus/QualityManager.h"
#include "platform/GameObject.h"
#include "platform/Preferences.h"
#include "platform/ReferenceCheck.h"
#include "platform/World.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "profile/ProfileKeys.h"

namespace sl {

void QualitySetting::OnEnable() {
    // With nothing stored, toggle and label keep the state they already have.
    if (!Prefs().HasKey(keys::Quality)) return;
    const bool mine = Prefs().GetString(keys::Quality) == MyToggleName;
    if (Toggle* t = toggle.Get()) t->SetIsOnWithoutNotify(mine);
    if (Text* label = ToggleText.Get()) label->GetGameObject().SetActive(mine);
}

void QualitySetting::OnClick() {
    if (GameObject* quality = GetWorld().Find(QualityManager::kObjectName))
        GetWorld().SendMessage(quality, MessageText);
    else
        GetLog().Write("QualitySetting: no object named QualityManager; " + MessageText + " skipped");
    if (Toggle* t = toggle.Get()) t->SetIsOnWithoutNotify(true);
    if (Text* label = ToggleText.Get()) label->GetGameObject().SetActive(true);
    // Stored even when no quality object was found, so QualityManager can apply the choice when it
    // next starts.
    Prefs().SetString(keys::Quality, MyToggleName);
}

void QualitySetting::CheckReferences(ReferenceCheck& check) const { check.Require(toggle, "toggle"); }

}  // namespace sl
