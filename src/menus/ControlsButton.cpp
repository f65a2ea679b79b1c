/*
 * Ties one settings toggle to the stored steering method: enabling reads the preference into the
 * toggle, a click writes it back.
 */
#include "menus/ControlsButton.h"

#include "menus/GetControls.h"
#include "platform/Preferences.h"
#include "platform/ReferenceCheck.h"
#include "platform/World.h"
#include "platform/ui/Toggle.h"
#include "profile/ProfileKeys.h"

namespace sl {

void ControlsButton::OnEnable() {
    Preferences& p = Prefs();
    Toggle* toggle = myToggle.Get();
    // The default is stored before the comparison below, so on a first visit the toggle of the
    // default method already finds its own value and shows as on.
    if (!p.HasKey(keys::Controls)) p.SetString(keys::Controls, DefaultSteeringMethod(GetInput(GetWorld())));
    const bool mine = p.GetString(keys::Controls) == (isTilt ? keys::ControlsTilt : keys::ControlsButtons);
    if (toggle && mine) toggle->SetIsOnWithoutNotify(true);
}

void ControlsButton::OnClick() {
    Prefs().SetString(keys::Controls, isTilt ? keys::ControlsTilt : keys::ControlsButtons);
    if (Toggle* toggle = myToggle.Get()) toggle->SetIsOnWithoutNotify(true);
}

void ControlsButton::CheckReferences(ReferenceCheck& check) const { check.Require(myToggle, "myToggle"); }

}  // namespace sl
