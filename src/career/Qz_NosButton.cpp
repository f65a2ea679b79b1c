/*
 * Turns one tap into a burn that runs on the car and the meter side by side. OnClick raises the
 * car's NosStarted flag and StartNos; each physics step then boosts the meter, turns the needle
 * and sets the gauge from the needle's angle. End puts the meter's multiplier back, drops both
 * flags and hides the button.
 */
#include "career/Qz_NosButton.h"

#include "career/MeterScript.h"
#include "career/Qz_DragCarController.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ReferenceCheck.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "platform/input/Input.h"
#include "platform/media/Animation.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Image.h"

namespace sl {

void Qz_NosButton::Awake() {
    if (!Player) {
        if (GameObject* p = GetWorld().FindWithTag("Player")) Player = p->GetComponent<Qz_DragCarController>();
    }
    nosLevel_ = Player ? Player->NosLevel : 0;
    // No player car counts as level 0, so the button hides in that case too.
    if (nosLevel_ == 0) {
        GetGameObject().SetActive(false);
        GetLog().Write("NoLevel");
    }
}

void Qz_NosButton::CheckReferences(ReferenceCheck& check) const {
    check.Require(Fillbar, "Fillbar");
    check.Require(myMeter, "myMeter");
}

void Qz_NosButton::Update() {
    if (GetInput(GetWorld()).GetActionDown(InputAction::Nitro)) OnClick();
}

void Qz_NosButton::OnClick() {
    Qz_DragCarController* car = Player.Get();
    // A tap on a standing car is not spent, as clicked_ is set only further down. Nothing resets
    // it, so the first accepted tap is the last.
    if (!car || !car->move || clicked_) return;
    StartNos = true;
    if (Animation* a = GetComponent<Animation>()) a->Play("NosClick", 1.5f);
    if (AudioSource* s = GetComponent<AudioSource>(); s && NosAudio) s->PlayOneShot(NosAudio);
    clicked_ = true;
    car->NosStarted = true;
    GetLog().Write("Clicked");
}

void Qz_NosButton::FixedUpdate() {
    if (!StartNos) return;
    Image* gauge = Fillbar.Get();
    if (gauge && gauge->GetFillAmount() > kEmptyFill) {
        if (MeterScript* m = myMeter.Get()) {
            m->NosMultiplier = 1.01f;
            m->NOS_Effect();
        }
        NeedleRotation -= needleSpeed * GetTime().deltaTime;
        if (GameObject* n = Needle.Get()) {
            Vec3 e = n->GetTransform().GetLocalEulerAngles();
            e.z = -NeedleRotation;
            n->GetTransform().SetLocalEulerAngles(e);
        }
        // With the default fields the fill starts at 0.01 x 90 + 0.09 = 0.99 and falls to the
        // empty mark near 1.4 degrees, after about 2.95 s.
        gauge->SetFillAmount(fill_diff * NeedleRotation + 0.09f);
    }
    // Ends at the empty mark itself, so a gauge that stops exactly there cannot stick.
    if (!gauge || gauge->GetFillAmount() <= kEmptyFill) End();
}

void Qz_NosButton::End() {
    StartNos = false;
    // Cuts the car's burn even if its level has strength left, so the gauge sets the longest time
    // a burn can last.
    if (Qz_DragCarController* car = Player.Get()) car->NosStarted = false;
    if (AudioSource* s = GetComponent<AudioSource>()) s->mute = true;
    if (MeterScript* m = myMeter.Get()) {
        m->NosMultiplier = 1.0f;
        m->NOS_Effect();
    }
    GetGameObject().SetActive(false);
}

}  // namespace sl
