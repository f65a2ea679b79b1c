/*
 * Runs the wait between police races on an object that survives scene loads, so one countdown can
 * span several scenes. ActivateCopTime resets the state and shows a notice, Update spends the time
 * frame by frame, and the end is reported once, through a second notice and WaitUnclaimed. A Claim
 * made before the end keeps that flag down.
 */
#include "career/CopSmashTimer.h"

#include <cmath>
#include <cstdio>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/ui/Text.h"
#include "world/NewAnimSpeed.h"

namespace sl {

CopSmashTimer* CopSmashTimer::Find(const World& world) {
    GameObject* o = world.Find(kObjectName);
    return o ? o->GetComponent<CopSmashTimer>() : nullptr;
}

std::string CopSmashTimer::Format(float seconds) {
    const float s = std::max(0.0f, seconds);
    const int minutes = static_cast<int>(s / 60.0f);
    const int secs = static_cast<int>(s) % 60;
    const int tenths = static_cast<int>(std::fmod(s * 10.0f, 10.0f));
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", minutes, secs, tenths);
    return text;
}

void CopSmashTimer::Awake() { GetGameObject().SetKeepAcrossLoads(); }

void CopSmashTimer::ActivateCopTime() {
    Activated = true;
    TimeLeft = kWaitSeconds;
    TimerOn = true;
    TimerCompleted = false;
    WaitUnclaimed = claimed_ = false;
    ShowNotice(ActivatedNotify);
}

void CopSmashTimer::Update() {
    if (!TimerOn || !Activated) return;
    if (TimeLeft > 0.0f) {
        TimeLeft -= GetTime().deltaTime;
        // The added second keeps the label above zero while the clock runs: 59.5 s left reads
        // "01:00:05", and the last counting frame reads "00:01:00".
        const float shown = std::max(0.0f, TimeLeft) + 1.0f;
        min_ = static_cast<int>(shown / 60.0f);
        sec_ = static_cast<int>(shown) % 60;
        fraction_ = static_cast<int>(std::fmod(shown * 10.0f, 10.0f));
        TimerTxt = Format(shown);
        if (Text* label = TextLabel.Get()) label->SetText(TimerTxt);
        return;
    }
    // Reached one Update after TimeLeft ran out, because the counting branch returns early.
    TimeLeft = 0.0f;
    TimerOn = false;
    Activated = false;
    if (!TimerCompleted) {
        TimerCompleted = true;
        WaitUnclaimed = !claimed_;
        NewTaskCompleted();
        TimerTxt = "00:00:00";
        if (Text* label = TextLabel.Get()) label->SetText(TimerTxt);
    }
}

void CopSmashTimer::ShowNotice(const ObjectRef& notice) {
    GameObject* o = notice.Get();
    if (!o) return;
    // Shown again while up: it opens afresh and stays its full time.
    o->SetActive(false);
    o->SetActive(true);
    // A notice with its own animator closes itself; a plain one is hidden here.
    if (!o->GetComponent<NewAnimSpeed>()) StartSequence(HideNotice(notice));
}

// Takes the handle by value, since the coroutine outlives the call that started it, and resolves
// it again after the wait in case the object is gone.
Sequence CopSmashTimer::HideNotice(ObjectRef notice) {
    co_await WaitSeconds(kNoticeSeconds);
    if (GameObject* o = notice.Get()) o->SetActive(false);
}

}  // namespace sl
