/*
 * Turns the pointers on a button into one hold on an input action, under a source id taken at the
 * first press. The hold ends when the set of pointer ids empties.
 */
#include "platform/input/OnScreenButton.h"

#include "platform/World.h"

namespace sl {

void OnScreenButton::Press(int pointerId) {
    if (!IsInteractable()) return;
    Input& in = GetInput(GetWorld());
    if (source_ < 0) source_ = in.NewSource();
    pointers_.insert(pointerId);
    in.Hold(action, value, source_);
}

void OnScreenButton::Lift(int pointerId) {
    // An up after an exit finds its id already erased, so it releases nothing twice.
    if (!pointers_.erase(pointerId) || !pointers_.empty()) return;
    if (auto* in = GetWorld().GetSystem<Input>()) in->Release(action, source_);
}

void OnScreenButton::LiftAll() {
    if (pointers_.empty()) return;
    pointers_.clear();
    if (auto* in = GetWorld().GetSystem<Input>()) in->ReleaseSource(source_);
}

void OnScreenButton::Update() {
    // Locked while held (a canvas group or the flag turned off): let go.
    if (!pointers_.empty() && !IsInteractable()) LiftAll();
}

}  // namespace sl
