#pragma once
// The helicopter's HUD readouts: the height above the ground and the engine force as a share
// of its limit, and the stick's knob following the finger.

#include "platform/Component.h"

namespace sl {

class HelicopterController;
class Image;
class OnScreenStick;
class Text;

class HeliHud : public Component {
public:
    Ref<HelicopterController> heli;
    Ref<Text> HeightLabel;   // "35 m"
    Ref<Image> PowerFill;    // engine force / HeightLimit
    Ref<OnScreenStick> stick;
    ObjectRef knob;          // moved within the stick by its value
    float knobTravel = 90.0f;

    void Update() override;
    void CheckReferences(ReferenceCheck& check) const override;

private:
    int shownHeight_ = -1;
};

}  // namespace sl
