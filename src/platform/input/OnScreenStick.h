#pragma once
// An on-screen joystick: while a pointer drags on it, sets two axes from the pointer's offset
// from the stick's centre, as a fraction of `range` (in the stick's own units: canvas units
// unless scaled), limited to the unit circle.
// Lifting the pointer, hiding or disabling the stick sets both back to 0.

#include <string>

#include "platform/input/Input.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Selectable.h"

namespace sl {

class OnScreenStick : public Selectable, public DragHandler {
public:
    std::string xAxis{Axis::Horizontal};
    std::string yAxis{Axis::Vertical};
    float range = 100.0f;

    Vec2 GetValue() const { return value_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void Update() override;
    void OnDisable() override {
        Selectable::OnDisable();
        Center();
    }

private:
    void MoveTo(const PointerEventData& e);
    void Center();

    int pointer_ = -2;  // the pointer moving the stick; -2: none
    Vec2 value_{0, 0};
    InputSource source_ = -1;
};

}  // namespace sl
