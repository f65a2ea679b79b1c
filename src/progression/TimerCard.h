#pragma once
// One timer card of the cards screen, in one of four states:
//
//   state      colour       interactable  part shown     blocker  ToClaim
//   active     ActiveColor  yes           ClaimTimer     hidden   false   (counting down)
//   next       BasicColor   no            NextAvailable  shown    false
//   to claim   ActiveColor  yes           ClaimButton    hidden   true
//   claimed    BasicColor   no            Claimed        shown    false
//
// The card's colour is its own image's; its button claims it (ClaimCard), which does
// something only in the to-claim state.

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Render.h"

namespace sl {

class Text;
class TimerReward;

class TimerCard : public Component {
public:
    enum class State { Active, Next, ToClaim, Claimed };

    // ---- Scene fields ----------------------------------------------------------------------
    Color BasicColor{0.35f, 0.36f, 0.4f, 1.0f};
    Color ActiveColor{1.0f, 0.69f, 0.0f, 1.0f};
    ObjectRef ClaimTimer;      // the countdown; its text is TimerLabel
    ObjectRef NextAvailable;
    ObjectRef ClaimButton;
    ObjectRef Claimed;
    ObjectRef Blocker;
    Ref<Text> TimerLabel;
    Ref<TimerReward> timerReward;

    // ---- State -----------------------------------------------------------------------------
    bool ToClaim = false;

    void SetActive();
    void SetNext();
    void SetToClaim();
    void SetClaimed();
    // The card's button.
    void ClaimCard();

    State GetState() const { return state_; }

private:
    void Apply(State state, const Color& color, bool interactable, const ObjectRef& part, bool blocked);
    State state_ = State::Next;
};

}  // namespace sl
