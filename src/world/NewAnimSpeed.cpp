/*
 * Plays a panel's clip on opening and hides the panel after a timed close-down. Open and
 * ReverseAnim both lead to StartCloseDown, which keeps a single CloseDown sequence in closing_.
 * The back button is held through holdingBackButton_ and handed back when the close-down ends, or
 * earlier if the panel is disabled.
 */
#include "world/NewAnimSpeed.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/media/Animation.h"
#include "platform/ui/Button.h"

namespace sl {

namespace {

constexpr float kCloseLead = 0.01f;  // hidden just before the clip's last pose

}  // namespace

void NewAnimSpeed::OnEnable() {
    StartSequence(Open());
}

void NewAnimSpeed::OnDisable() {
    ReleaseBackButton();
    closing_ = {};
}

Sequence NewAnimSpeed::Open() {
    co_await WaitSeconds(myDelay);
    if (Animation* anim = GetComponent<Animation>()) anim->Play(Anim, Speed);
    if (SelfOff && !StartSelfOff) StartCloseDown();
    if (ShowAndOff) {
        co_await WaitSeconds(ShowTime);
        ReverseAnim();
    }
}

void NewAnimSpeed::ReverseAnim() {
    Animation* anim = GetComponent<Animation>();
    if (AnimationState* state = anim ? anim->GetState(Anim) : nullptr) {
        // Moved to its end first, so that playing at negative speed has the whole clip to run back
        // through.
        state->SetTime(state->GetLength());
        anim->Play(Anim, -Speed);
    }
    if (StopBackButton)
        if (Button* back = BackButton.Get()) {
            back->interactable = false;
            holdingBackButton_ = true;
        }
    StartCloseDown();
}

float NewAnimSpeed::CloseDelay() {
    const Animation* anim = GetComponent<Animation>();
    const AnimationState* state = anim ? anim->GetState(Anim) : nullptr;
    const std::string path = GetGameObject().Path();
    if (!state) {
        GetLog().WriteOnce(
            "NewAnimSpeed.noClip:" + path,
            "NewAnimSpeed: no clip '" + Anim + "' on " + path + "; it closes at once");
        return 0.0f;
    }
    if (!(RevSpeed > 0.0f)) {
        GetLog().WriteOnce(
            "NewAnimSpeed.revSpeed:" + path,
            "NewAnimSpeed: RevSpeed of " + path + " is not above 0; it closes at once");
        return 0.0f;
    }
    // RevSpeed sets only this wait, not the playback: a 1 s clip at RevSpeed 2 waits 0.49 s, and a
    // result below zero becomes 0.
    const float delay = state->GetLength() / RevSpeed - kCloseLead;
    return delay > 0.0f ? delay : 0.0f;
}

void NewAnimSpeed::StartCloseDown() {
    // Reversing a hidden panel has nothing to close; sequences only run on shown objects.
    if (!GetGameObject().IsLive()) {
        ReleaseBackButton();
        return;
    }
    StopSequence(closing_);
    closing_ = StartSequence(CloseDown());
}

Sequence NewAnimSpeed::CloseDown() {
    const float delay = CloseDelay();
    if (delay > 0.0f)
        co_await WaitSeconds(delay);
    else
        co_await NextFrame{};
    ReleaseBackButton();
    // Falls back to this panel when HasParentOff is set but Parent is gone.
    GameObject* parent = HasParentOff ? Parent.Get() : nullptr;
    (parent ? *parent : GetGameObject()).SetActive(false);
}

void NewAnimSpeed::ReleaseBackButton() {
    // Only a hold taken by ReverseAnim is undone; without one, a button disabled elsewhere stays
    // disabled, and repeated calls do nothing.
    if (!holdingBackButton_) return;
    holdingBackButton_ = false;
    if (Button* back = BackButton.Get()) back->interactable = true;
}

}  // namespace sl
