#pragma once
// A touch driving button of the HUD: holds an input action while a pointer is down on it and
// releases it when the last pointer lifts, is cancelled or slides off (a finger sliding onto it
// presses it, so the thumb can roll from brake to throttle). Hiding or disabling the button,
// or making it not interactable, releases the action too.

#include <set>

#include "platform/input/Input.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Selectable.h"

namespace sl {

class OnScreenButton : public Selectable, public PointerEnterHandler, public PointerExitHandler {
public:
    OnScreenButton() = default;
    explicit OnScreenButton(InputAction action, float value = 1.0f)
        : action(action), value(value) {}

    InputAction action = InputAction::Throttle;
    float value = 1.0f;

    bool IsPressed() const { return !pointers_.empty(); }

    void OnPointerDown(PointerEventData& e) override { Press(e.pointerId); }
    void OnPointerEnter(PointerEventData& e) override { Press(e.pointerId); }
    void OnPointerUp(PointerEventData& e) override { Lift(e.pointerId); }
    void OnPointerExit(PointerEventData& e) override { Lift(e.pointerId); }
    void Update() override;
    void OnDisable() override {
        Selectable::OnDisable();
        LiftAll();
    }

private:
    void Press(int pointerId);
    void Lift(int pointerId);
    void LiftAll();

    std::set<int> pointers_;
    InputSource source_ = -1;  // taken at the first press
};

}  // namespace sl
