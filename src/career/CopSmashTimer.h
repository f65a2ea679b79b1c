#pragma once
// The wait between two police races: one object named "CopSmashTimer", kept across scene loads,
// so the clock runs on while the player races, visits the garage or the hub. Activated, it
// counts 300 s of game time down (the world's time scale speeds it up or freezes it), shows the
// time left + 1 s as "MM:SS:T" and, once at 0, says so with its notice the first time.
//
// Its three notices show for 3.7 s and then close themselves (their panel animator).

#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class Text;

class CopSmashTimer : public Component {
public:
    static constexpr const char* kObjectName = "CopSmashTimer";
    static constexpr float kWaitSeconds = 300.0f;
    static constexpr float kNoticeSeconds = 3.7f;

    float TimeLeft = 0.0f;
    bool TimerOn = false;
    bool Activated = false;
    bool TimerCompleted = false;
    std::string TimerTxt;
    // A wait ran out and no police race screen has opened its race since.
    bool WaitUnclaimed = false;
    Ref<Text> TextLabel;
    ObjectRef ActivatedNotify;
    ObjectRef TaskCompleted;
    ObjectRef Bailed;

    // The live timer of the world, if any.
    static CopSmashTimer* Find(const World& world);
    // "{0:00}:{1:00}:{2:00}": whole minutes, seconds modulo 60, whole tenths.
    static std::string Format(float seconds);

    void Awake() override;
    void Update() override;

    void ActivateCopTime();
    // The screen opened the race of this wait: its end (a skip leaves half a second to run)
    // leaves nothing unclaimed.
    void Claim() {
        WaitUnclaimed = false;
        claimed_ = true;
    }
    void NewTaskCompleted() { ShowNotice(TaskCompleted); }
    void GotBailed() { ShowNotice(Bailed); }

private:
    void ShowNotice(const ObjectRef& notice);
    Sequence HideNotice(ObjectRef notice);

    bool claimed_ = false;
    int min_ = 0, sec_ = 0, fraction_ = 0;
};

}  // namespace sl
