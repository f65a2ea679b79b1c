#pragma once
// A value between minValue and maxValue (either may be the larger), whole numbers only when
// wholeNumbers is set. Every set clamps (and rounds). SetValue notifies the listeners when the
// value changes; SetValueWithoutNotify does not. Dragging along the slider's rectangle (left to
// right) sets the value as the player would.

#include "platform/ui/PointerEvents.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace sl {

class Slider : public Selectable, public DragHandler {
public:
    UIEvent<float> onValueChanged;

    float GetMinValue() const { return min_; }
    float GetMaxValue() const { return max_; }
    bool GetWholeNumbers() const { return whole_; }
    // Changing the range or rounding re-clamps the value, notifying when it moves.
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool whole);

    float GetValue() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The value as a fraction from min to max (0 when the range is empty).
    float GetNormalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(PointerEventData& e) override {
        Selectable::OnPointerDown(e);
        SetFromPointer(e);
    }
    void OnDrag(PointerEventData& e) override { SetFromPointer(e); }

private:
    float Clamped(float v) const;
    void Set(float v, bool notify);
    void SetFromPointer(const PointerEventData& e);

    float min_ = 0.0f;
    float max_ = 1.0f;
    bool whole_ = false;
    float value_ = 0.0f;
};

}  // namespace sl
