#pragma once
// The prize wheel's screen: a spin bought with style points (5000 a spin, while the run's free
// spins last: three a run, never stored) or paid by a video (free). The landed piece's amount
// goes into "Money" through the balance display.
//
// Each spin sets the wheel's handlers anew, so a spin charges and pays exactly once.

#include <cstdint>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class Button;
class CreditManager;
class PickerWheel;
class Text;

class SpinWheel : public Component {
public:
    // ---- Scene fields ----------------------------------------------------------------------
    Ref<PickerWheel> pickerWheel;
    Ref<Text> ButtonLabel;        // the spin button's caption: "SPIN" or "SPINNING"
    Ref<Button> SpinButton, WatchAdButton;
    Ref<CreditManager> creditManager;
    Ref<Text> SpinsLabel;         // free spins left
    const char* WheelSound = "BuyClip";

    // ---- State -----------------------------------------------------------------------------
    int32_t StylePoints = 0;

    void OnEnable() override { RecheckCredits(); }
    void StartSpin();    // the spin button
    void StartAdSpin();  // after a spin video
    void RecheckCredits();
    // A spin can be bought now.
    bool CanBuySpin();
    void CheckReferences(ReferenceCheck& check) const override;

private:
    void Spin(bool paid);
};

}  // namespace sl
