#pragma once
// The base of every control the player operates: buttons, toggles, sliders, drop-downs, input
// fields and the on-screen driving controls. A control responds only when it is live, enabled,
// interactable, and every enabled canvas group above it is interactable.

#include "platform/Component.h"
#include "platform/ui/PointerEvents.h"

namespace sl {

class RectTransform;

// A control takes the press of a pointer on it, so a parent's own press handler does not also
// treat the press as its own.
class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    bool interactable = true;

    // Live, enabled, interactable, and allowed by the canvas groups above.
    bool IsInteractable() const;
    RectTransform* GetRectTransform() const;
    // A pointer is held down on it (the front end draws the pressed look).
    bool IsPressed() const { return pressed_ && IsInteractable(); }

    void OnPointerDown(PointerEventData&) override { pressed_ = IsInteractable(); }
    void OnPointerUp(PointerEventData&) override { pressed_ = false; }
    void OnDisable() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

}  // namespace sl
