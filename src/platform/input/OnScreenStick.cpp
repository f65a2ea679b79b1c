/*
 * Follows one pointer at a time and writes its offset from the stick's centre to two input axes
 * under the stick's own source. Center, reached by lift, lock or disable, drops both shares and
 * frees the stick for another pointer.
 */
#include "platform/input/OnScreenStick.h"

#include "platform/World.h"
#include "platform/ui/RectTransform.h"

namespace sl {

void OnScreenStick::OnPointerDown(PointerEventData& e) {
    if (pointer_ != -2 || !IsInteractable()) return;
    pointer_ = e.pointerId;
    MoveTo(e);
}

void OnScreenStick::OnDrag(PointerEventData& e) {
    if (e.pointerId == pointer_) MoveTo(e);
}

void OnScreenStick::OnPointerUp(PointerEventData& e) {
    if (e.pointerId == pointer_) Center();
}

void OnScreenStick::Update() {
    if (pointer_ != -2 && !IsInteractable()) Center();
}

void OnScreenStick::MoveTo(const PointerEventData& e) {
    auto* rt = GetRectTransform();
    if (!rt || range <= 0) return;
    const auto local = rt->ScreenToLocalPoint(e.position);
    if (!local) return;  // off the screen: keep the last value
    Vec2 v = (*local - rt->GetRect().Center()) / range;
    // With range 100, an offset of (300, 400) gives (3, 4) of length 5, scaled back to (0.6, 0.8).
    if (const float len = glm::length(v); len > 1.0f) v /= len;
    value_ = v;
    Input& in = GetInput(GetWorld());
    if (source_ < 0) source_ = in.NewSource();
    in.SetAxis(xAxis, v.x, source_);
    in.SetAxis(yAxis, v.y, source_);
}

void OnScreenStick::Center() {
    pointer_ = -2;
    value_ = {0, 0};
    if (source_ < 0) return;
    if (auto* in = GetWorld().GetSystem<Input>()) in->ReleaseSource(source_);
}

}  // namespace sl
