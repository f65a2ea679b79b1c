/*
 * Turns the held Throttle action into the meter's isAccel and padelShift flags and a forward or
 * backward run of the car's "CarStart" animation. Update compares the action with pressing and
 * calls OnPress when they differ, so OnPress handles changes, not steady holds. Blip raises the
 * two flags for 0.2 s at wake and then sets them from pressing.
 */
#include "career/GasPedal.h"

#include "career/MeterScript.h"
#include "career/Qz_DragCarController.h"
#include "platform/GameObject.h"
#include "platform/ReferenceCheck.h"
#include "platform/World.h"
#include "platform/input/Input.h"
#include "platform/media/Animation.h"

namespace sl {

void GasPedal::Awake() {
    OnMessage("NoPress", [this](const MessageArg&) { NoPress(); });
    if (!Player) {
        if (GameObject* p = GetWorld().FindWithTag("Player")) Player = p->GetComponent<Qz_DragCarController>();
    }
    StartSequence(Blip());
}

void GasPedal::CheckReferences(ReferenceCheck& check) const { check.Require(myMeter, "myMeter"); }

Sequence GasPedal::Blip() {
    if (MeterScript* m = myMeter.Get()) m->padelShift = m->isAccel = true;
    co_await WaitSeconds(0.2f);
    // A pedal already held when it showed keeps driving the needle after the blip.
    if (MeterScript* m = myMeter.Get()) m->padelShift = m->isAccel = m->isTriggered = pressing;
}

void GasPedal::Update() {
    // Follows the held action, so a key already down when the pedal shows drives it at once.
    const bool held = GetInput(GetWorld()).GetActionHeld(InputAction::Throttle);
    // NoPress clears pressing alone, so a throttle still held at that moment counts as a new press
    // on the next Update.
    if (held != pressing) OnPress(held);
}

void GasPedal::OnPress(bool isPressed) {
    pressing = isPressed;
    MeterScript* m = myMeter.Get();
    Animation* body = nullptr;
    if (const Qz_DragCarController* car = Player.Get(); car && car->Anim) body = car->Anim->GetComponent<Animation>();
    AnimationState* lean = body ? body->GetState("CarStart") : nullptr;
    if (isPressed) {
        once = true;
        if (m) m->padelShift = m->isAccel = true;
        if (lean) {
            lean->speed = 3.0f;
            lean->SetNormalizedTime(lean->GetNormalizedTime());
            body->Play("CarStart");
        }
        return;
    }
    if (m) m->isTriggered = m->padelShift = m->isAccel = false;
    if (lean) {
        // Starts at the clip's end, since a negative speed plays it back towards the beginning.
        lean->SetNormalizedTime(1.0f);
        lean->speed = -3.0f;
        body->Play("CarStart");
    }
}

}  // namespace sl
