#pragma once
// On the driving HUD: when shown, applies the stored steering method. "Tilt": steer by tilting,
// left and right buttons hidden, brake on the left. When absent, the default is stored: "Tilt"
// on a device that reports its tilt, else "Buttons" (by tilt, a desktop's mouse would steer).
// "Buttons": left and right buttons shown, brake on the right. The flags reach the input
// (tilt steering and its sensitivity), and with auto-accelerate on the HUD holds the
// throttle for the player whenever the brake is not held.

#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/input/Input.h"

namespace sl {

// The steering method stored when none is: a phone steers by tilt from the first run; a device
// without an accelerometer starts on the buttons.
const char* DefaultSteeringMethod(const Input& input);

class GetControls : public Component {
public:
    // ---- Scene fields ----------------------------------------------------------------------
    std::vector<ObjectRef> LRButtons;  // left and right steering buttons
    ObjectRef BrakeOnLeft;
    ObjectRef BrakeOnRight;
    ObjectRef AccelButton;
    // On the HUD the choice also reaches the steering; the layout editor only shows the same
    // controls the HUD will.
    bool driveInput = true;

    // ---- State -----------------------------------------------------------------------------
    bool useTilt = false;
    bool useButton = false;
    bool autoAccelerate = false;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void CheckReferences(ReferenceCheck& check) const override;

private:
    void ReleaseThrottle();
    InputSource source_ = -1;
};

}  // namespace sl
