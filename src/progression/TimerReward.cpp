/*
 * Runs the countdown of one card at a time and turns claimed cards into an unlocked car.
 * VerifyAllCarsAndActivate looks up the current car, restarts the clock and draws the cards;
 * Update counts down and sets TimerCompleted; ClaimCard needs that flag, saves the progress and
 * calls VerifyAllCarsAndActivate again for the next card. CurrentCar refreshes CurrentFreeCar and
 * ClaimedCards from what is stored, so it has to run before DrawCards relies on them.
 */
#include "progression/TimerReward.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ads/OWReward.h"
#include "audio/AudioManager.h"
#include "garage/CarRoster.h"
#include "garage/OWCarData.h"
#include "platform/GameObject.h"
#include "platform/Preferences.h"
#include "platform/SceneOps.h"
#include "platform/World.h"
#include "platform/ui/Text.h"
#include "progression/TimerCard.h"
#include "profile/ProfileKeys.h"

namespace sl {

namespace {

bool Shown(const ObjectRef& o) {
    const GameObject* obj = o.Get();
    return obj && obj->IsActiveSelf();
}

}  // namespace

// LastFreeCar is counted here once, after the list is filled, and CurrentCar uses it as the index
// bound; cars added to the list later are not reached.
void TimerReward::Awake() {
    if (TimerCarsData.empty())
        for (const auto& car : GetCarRoster(GetWorld()).Cars())
            if (car && car->isTimerCar) TimerCarsData.push_back(car);
    LastFreeCar = static_cast<int32_t>(TimerCarsData.size());
    for (const Ref<TimerCard>& card : timeCards)
        if (TimerCard* c = card.Get(); c && !c->timerReward) c->timerReward = this;
}

void TimerReward::Start() {
    if (!audioManager) audioManager = GetWorld().FindComponent<AudioManager>();
}

// ============================================================================================
// The countdown
// ============================================================================================

void TimerReward::Update() {
    if (!Activated || !TimerOn) return;
    // The frame that passes zero still draws, clamped to 0, which FormatTimer shows as "00:01:00";
    // the next running frame completes the card and writes "00:00:00".
    if (TimeLeft > 0.0f) {
        TimeLeft -= GetWorld().GetTime().deltaTime;
        UpdateTimer(std::max(TimeLeft, 0.0f));
        return;
    }
    TimeLeft = 0.0f;
    TimerOn = false;
    if (!TimerCompleted) {
        TimerCompleted = true;
        NewTaskCompleted();
        TimerTxt = "00:00:00";
        SetText(MenuTextLabel, TimerTxt);
        SetText(GameTextLabel, TimerTxt);
        SetText(CardsTextLabel, TimerTxt);
    }
}

std::string TimerReward::FormatTimer(float t) {
    // The added second makes 59.5 read "01:00:05": u is 60.5, so one minute, no seconds and tenths
    // digit 5. A fresh 600 reads "10:01:00".
    const double u = static_cast<double>(t) + 1.0;
    const auto minutes = static_cast<int>(std::floor(u / 60.0));
    const auto seconds = static_cast<int>(std::fmod(u, 60.0));
    const auto tenths = static_cast<int>(std::fmod(10.0 * u, 10.0));
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", minutes, seconds, tenths);
    return text;
}

void TimerReward::UpdateTimer(float t) {
    TimerTxt = FormatTimer(t);
    SetText(MenuTextLabel, TimerTxt);
    SetText(GameTextLabel, TimerTxt);
    SetText(CardsTextLabel, TimerTxt);
}

void TimerReward::ActivateReward() {
    Activated = true;
    TimerOn = true;
    TimeLeft = kCardSeconds;
    TimerCompleted = false;
}

void TimerReward::NewTaskCompleted() {
    Show(MenuClaimTag, true);
    Show(GameClaimTag, true);
    PlayCue("Play");
    // With the screen closed no card is redrawn; ShowTimerScreen later picks the look from
    // TimerCompleted.
    if (Shown(CardsScreen)) DrawCards(true);
}

// ============================================================================================
// The cards
// ============================================================================================

OWCarData* TimerReward::CurrentCar() {
    CurrentFreeCar = Prefs().GetInt(keys::CurrentTimerCar);
    // An index equal to LastFreeCar means every car is won; ClaimCard stores that value after the
    // last one.
    if (CurrentFreeCar < 0 || CurrentFreeCar >= LastFreeCar) return nullptr;
    OWCarData* car = TimerCarsData[static_cast<size_t>(CurrentFreeCar)].get();
    if (!car) return nullptr;
    car->LoadCarData(GetWorld());
    // A damaged count still leaves one card to claim.
    ClaimedCards = std::clamp(car->TimerCardsClaimed, int32_t{0}, kCardsPerCar - 1);
    return car;
}

void TimerReward::VerifyAllCarsAndActivate() {
    if (!CurrentCar()) {
        Show(CardsScreen, false);
        ShowTimerButtons(false);
        TimerOn = false;
        Activated = false;
        return;
    }
    Show(CardsScreen, true);
    ActivateReward();
    // DrawCards comes before UpdateTimer because it points CardsTextLabel at the running card's
    // label, which UpdateTimer then fills.
    DrawCards(false);
    UpdateTimer(TimeLeft);
    ShowTimerButtons(true);
}

void TimerReward::ShowTimerScreen() {
    if (!CurrentCar()) return;
    Show(CardsScreen, true);
    DrawCards(TimerCompleted);
}

void TimerReward::DrawCards(bool runningToClaim) {
    for (size_t i = 0; i < timeCards.size(); ++i) {
        TimerCard* card = timeCards[i].Get();
        if (!card) continue;
        const auto k = static_cast<int32_t>(i);
        if (k < ClaimedCards)
            card->SetClaimed();
        else if (k > ClaimedCards)
            card->SetNext();
        else if (runningToClaim)
            card->SetToClaim();
        else
            card->SetActive();
    }
    if (ClaimedCards < static_cast<int32_t>(timeCards.size()))
        if (TimerCard* running = timeCards[static_cast<size_t>(ClaimedCards)].Get()) CardsTextLabel = running->TimerLabel;
}

void TimerReward::ClaimCard() {
    // Only a card whose ten minutes are over.
    if (!TimerCompleted) return;
    OWCarData* car = CurrentCar();
    if (!car) return;
    // The card (or the unlock) and the move to the next car reach the file together.
    Preferences::Transaction claim(Prefs());
    Show(MenuClaimTag, false);
    Show(GameClaimTag, false);
    // ClaimedCards is the count before this claim: at 3 of 4 the claim unlocks the car, at 0 to 2
    // it adds a card to the record.
    if (ClaimedCards >= kCardsPerCar - 1) {
        car->locked = false;
        car->SaveCarData(GetWorld());
        car->LoadCarData(GetWorld());
        Show(CarUnlocked, true);
        Show(CardsScreen, false);
        // Set before VerifyAllCarsAndActivate below, which reads the index again to find the next
        // car and reopens the cards screen if there is one.
        Prefs().SetInt(keys::CurrentTimerCar, CurrentFreeCar + 1);
        Prefs().Save();
    } else {
        car->TimerCardsClaimed += 1;
        car->SaveCarData(GetWorld());
        car->LoadCarData(GetWorld());
    }
    VerifyAllCarsAndActivate();
    PlayCue("PursuitStarted");
    // Asked for last, once the claim is made, so the claim does not depend on a video or on
    // adManager being set.
    if (OWReward* reward = adManager.Get()) reward->ShowCardClaimRewarded();
}

void TimerReward::ShowTimerButtons(bool on) {
    Show(MenuTimerButton, on);
    Show(GameTimerButton, on);
}

void TimerReward::PlayCue(const char* cue) {
    if (AudioManager* audio = audioManager.Get()) audio->Play(cue);
}

}  // namespace sl
