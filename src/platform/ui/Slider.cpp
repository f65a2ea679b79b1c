#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/Math.h"
#include "platform/ui/RectTransform.h"

namespace sl {

float Slider::Clamped(float v) const {
    const float lo = std::min(min_, max_), hi = std::max(min_, max_);
    if (std::isnan(v)) v = lo;
    v = Clamp(v, lo, hi);
    if (whole_) {
        const float wl = std::ceil(lo), wh = std::floor(hi);
        if (wl <= wh) v = Clamp(std::round(v), wl, wh);
    }
    return v;
}

void Slider::Set(float v, bool notify) {
    v = Clamped(v);
    if (v == value_) return;
    value_ = v;
    if (notify) onValueChanged.Invoke(v);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::SetMinValue(float v) {
    min_ = v;
    Set(value_, true);
}
void Slider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, true);
}
void Slider::SetWholeNumbers(bool whole) {
    whole_ = whole;
    Set(value_, true);
}

float Slider::GetNormalizedValue() const {
    if (max_ == min_) return 0.0f;
    return Clamp01((value_ - min_) / (max_ - min_));
}

void Slider::SetNormalizedValue(float t) {
    SetValue(min_ + (max_ - min_) * Clamp01(t));
}

void Slider::SetFromPointer(const PointerEventData& e) {
    if (!IsInteractable()) return;
    auto* rt = GetRectTransform();
    if (!rt) return;
    if (auto f = rt->ScreenToRectFraction(e.position)) SetNormalizedValue(f->x);
}

}  // namespace sl
