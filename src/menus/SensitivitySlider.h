#pragma once
// The steering sensitivity slider: shows "Sensitivity" (0.5, stored, when absent); SetVal
// stores the slider's value and hands it to the steering at once. TiltSlider buttons beside
// it step the slider by 0.1.

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class Slider;

class SensitivitySlider : public Component {
public:
    Ref<Slider> slider;

    void OnEnable() override;
    void SetVal();
    void CheckReferences(ReferenceCheck& check) const override;
};

class TiltSlider : public Component {
public:
    static constexpr float kStep = 0.1f;
    Ref<Slider> mySlider;
    bool isDecrease = false;
    bool isIncrease = false;

    void OnClick();
    void CheckReferences(ReferenceCheck& check) const override;
};

}  // namespace sl
