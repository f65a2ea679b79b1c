/*
 * Filters shift taps and passes the accepted ones to the meter with the new gear number. The key
 * and pad action arrives through Update and Tap, and the gear counted here is the button's own,
 * apart from the car's currentgear.
 */
#include "career/Qz_ShiftGear.h"

#include "career/GearEffect.h"
#include "career/MeterScript.h"
#include "career/Qz_DragCarController.h"
#include "platform/GameObject.h"
#include "platform/ReferenceCheck.h"
#include "platform/World.h"
#include "platform/input/Input.h"
#include "platform/input/OnScreenButton.h"

namespace sl {

void Qz_ShiftGear::Awake() {
    if (!Player) {
        if (GameObject* p = GetWorld().FindWithTag("Player")) Player = p->GetComponent<Qz_DragCarController>();
    }
}

void Qz_ShiftGear::CheckReferences(ReferenceCheck& check) const { check.Require(myMeter, "myMeter"); }

void Qz_ShiftGear::Update() {
    if (GetInput(GetWorld()).GetActionDown(InputAction::ShiftGear)) Tap();
}

void Qz_ShiftGear::Tap() {
    if (resting_) return;  // the button is disabled for its rest
    OnClick();
    if (GearEffect* kick = GetComponent<GearEffect>()) kick->OnClick();
}

void Qz_ShiftGear::OnClick() {
    const Qz_DragCarController* car = Player.Get();
    if (!car || !car->move || Notclicable) return;
    // Starting from gear 1 with MaxGears at 5, four shifts are accepted.
    if (currentGear >= MaxGears) return;
    currentGear += 1;
    if (MeterScript* m = myMeter.Get()) m->ShiftNow(currentGear);
    StartSequence(Rest());
}

Sequence Qz_ShiftGear::Rest() {
    // The flag stops taps that come through Tap, such as the key's, while interactable covers the
    // on-screen button.
    resting_ = true;
    OnScreenButton* button = GetComponent<OnScreenButton>();
    if (button) button->interactable = false;
    co_await WaitSeconds(shiftDelay);
    if (button) button->interactable = true;
    resting_ = false;
}

}  // namespace sl
