#pragma once
// The shift button. A tap (the on-screen button, a key or a pad button holding the ShiftGear
// action) counts a gear and has the meter shift and judge; the button then rests shiftDelay
// seconds, during which taps do nothing. It refuses taps while the car stands, at MaxGears,
// and for good once the meter shows gear 5 (Notclicable). The camera kick (GearEffect on the
// same button) hears the same taps.

#include <cstdint>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class GearEffect;
class MeterScript;
class Qz_DragCarController;

class Qz_ShiftGear : public Component {
public:
    int32_t currentGear = 1;  // the launch gear
    Ref<MeterScript> myMeter;
    float shiftDelay = 0.5f;
    int32_t MaxGears = 5;
    Ref<Qz_DragCarController> Player;
    bool Notclicable = false;

    void Awake() override;
    void Update() override;
    void CheckReferences(ReferenceCheck& check) const override;

    // The button's taps: this component's OnClick, then the camera kick's.
    void Tap();
    void OnClick();
    bool Resting() const { return resting_; }

private:
    Sequence Rest();
    bool resting_ = false;
};

}  // namespace sl
