/*
 * Links a slider to the stored sensitivity and to the input's tilt setting. OnEnable carries the
 * preference into the slider, and SetVal carries the slider's value back to the preference and the
 * input. TiltSlider moves a slider by a fixed step.
 */
#include "menus/SensitivitySlider.h"

#include "platform/Preferences.h"
#include "platform/ReferenceCheck.h"
#include "platform/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Slider.h"
#include "profile/ProfileKeys.h"

namespace sl {

void SensitivitySlider::OnEnable() {
    Preferences& p = Prefs();
    if (!p.HasKey(keys::Sensitivity)) p.SetFloat(keys::Sensitivity, keys::SensitivityDefault);
    // Set without notifying, so showing the stored value does not count as a change by the player.
    if (Slider* s = slider.Get()) s->SetValueWithoutNotify(p.GetFloat(keys::Sensitivity, keys::SensitivityDefault));
}

void SensitivitySlider::SetVal() {
    Slider* s = slider.Get();
    if (!s) return;
    Prefs().SetFloat(keys::Sensitivity, s->GetValue());
    GetInput(GetWorld()).tiltSensitivity = s->GetValue();
}

void SensitivitySlider::CheckReferences(ReferenceCheck& check) const { check.Require(slider, "slider"); }

void TiltSlider::OnClick() {
    Slider* s = mySlider.Get();
    if (!s) return;
    float v = s->GetValue();
    // The flags are tested independently: with isIncrease alone 0.5 becomes 0.6, and with neither
    // the value stays.
    if (isDecrease) v -= kStep;
    if (isIncrease) v += kStep;
    s->SetValue(v);
}

void TiltSlider::CheckReferences(ReferenceCheck& check) const { check.Require(mySlider, "mySlider"); }

}  // namespace sl
