#pragma once
// A steering-method toggle of the settings: tilt (isTilt) or buttons. When shown it is on
// exactly when "Controls" holds its method ("Tilt" stored when absent); a click stores its
// method.

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class Toggle;

class ControlsButton : public Component {
public:
    bool isTilt = true;
    bool isButton = false;
    Ref<Toggle> myToggle;

    void OnEnable() override;
    void OnClick();
    void CheckReferences(ReferenceCheck& check) const override;
};

}  // namespace sl
