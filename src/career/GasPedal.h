#pragma once
// The gas pedal of the countdown: while the Throttle action is held (the on-screen pedal, Up,
// the right trigger, or a script's `hold Throttle`) the meter's needle is driven up, and the
// car's body leans back ("CarStart"); letting go lets both settle.

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class MeterScript;
class Qz_DragCarController;

class GasPedal : public Component {
public:
    Ref<MeterScript> myMeter;
    Ref<Qz_DragCarController> Player;
    bool once = false;
    bool pressing = false;

    void Awake() override;
    void Update() override;
    void CheckReferences(ReferenceCheck& check) const override;

    void OnPress(bool isPressed);
    void NoPress() { pressing = false; }

private:
    Sequence Blip();
};

}  // namespace sl
