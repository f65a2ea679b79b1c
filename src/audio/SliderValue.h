#pragma once
// The career settings' audio controls show the stored values when they appear: the mute
// checkbox shows "Mute", the volume slider "Vol" (each only when stored; otherwise the control
// keeps what it shows). Shown without notifying, so showing changes nothing.

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class Slider;
class Toggle;

class SliderValue : public Component {
public:
    bool isCheckBox = false;
    Ref<Toggle> toggle;
    Ref<Slider> slider;

    void OnEnable() override;
};

}  // namespace sl
