/*
 * Copies one stored setting into one control at each enable, with isCheckBox choosing between
 * toggle and slider; a missing control or key leaves the display alone.
 */
#include "audio/SliderValue.h"

#include "platform/Preferences.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "profile/ProfileKeys.h"

namespace sl {

void SliderValue::OnEnable() {
    if (isCheckBox) {
        if (Toggle* t = toggle.Get(); t && Prefs().HasKey(keys::Mute))
            t->SetIsOnWithoutNotify(Prefs().GetInt(keys::Mute) == 1);
    } else if (Slider* s = slider.Get(); s && Prefs().HasKey(keys::Vol)) {
        s->SetValueWithoutNotify(Prefs().GetFloat(keys::Vol, keys::VolDefault));
    }
}

}  // namespace sl
