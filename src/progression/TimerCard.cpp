/*
 * Switches a timer card between its four looks and passes a claim on. Each setter hands Apply one
 * row of settings, so image, button, parts and ToClaim change together; a claim goes to
 * TimerReward, which does the claiming and redraws the cards.
 */
#include "progression/TimerCard.h"

#include "platform/GameObject.h"
#include "platform/SceneOps.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "progression/TimerReward.h"

namespace sl {

void TimerCard::SetActive() { Apply(State::Active, ActiveColor, true, ClaimTimer, false); }
void TimerCard::SetNext() { Apply(State::Next, BasicColor, false, NextAvailable, true); }
void TimerCard::SetToClaim() { Apply(State::ToClaim, ActiveColor, true, ClaimButton, false); }
void TimerCard::SetClaimed() { Apply(State::Claimed, BasicColor, false, Claimed, true); }

void TimerCard::Apply(State state, const Color& color, bool interactable, const ObjectRef& part, bool blocked) {
    state_ = state;
    ToClaim = state == State::ToClaim;
    if (auto* image = GetComponent<Image>()) image->color = color;
    if (auto* button = GetComponent<Button>()) button->interactable = interactable;
    // Compares addresses, so part must refer to one of these four members; a copy would hide them
    // all.
    for (const ObjectRef* p : {&ClaimTimer, &NextAvailable, &ClaimButton, &Claimed}) Show(*p, p == &part);
    Show(Blocker, blocked);
}

void TimerCard::ClaimCard() {
    if (!ToClaim) return;
    if (TimerReward* reward = timerReward.Get()) reward->ClaimCard();
}

}  // namespace sl
