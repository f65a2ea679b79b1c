#pragma once
// Timer cards: ten minutes of play per card, four cards claimed win a timer car. The cards of
// the car being earned ("CurrentTimerCar", an index into TimerCarsData) show the cards already
// claimed (its record's TimerCardsClaimed), the running one counting down, and the ones after
// it; the countdown lives only in memory, so a new run starts the running card at 600 s again.
//
// The countdown runs on game time (a paused game holds it). A card is claimed only once its
// countdown has reached zero; the claim that makes four wins the car and moves on to the next
// timer car, whose first card starts counting at once. Once every timer car is won, no cards
// or timer buttons are shown.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class AudioManager;
class OWCarData;
class OWReward;
class Text;
class TimerCard;

class TimerReward : public Component {
public:
    static constexpr float kCardSeconds = 600.0f;
    // Claims a car needs: the one that finds this many already claimed wins it.
    static constexpr int32_t kCardsPerCar = 4;

    // ---- Scene fields ----------------------------------------------------------------------
    std::vector<std::shared_ptr<OWCarData>> TimerCarsData;  // in award order
    std::vector<Ref<TimerCard>> timeCards;
    Ref<Text> MenuTextLabel;
    Ref<Text> GameTextLabel;
    ObjectRef CardsScreen;
    ObjectRef CarUnlocked;
    ObjectRef MenuTimerButton;
    ObjectRef GameTimerButton;
    ObjectRef MenuClaimTag;
    ObjectRef GameClaimTag;
    Ref<OWReward> adManager;
    Ref<AudioManager> audioManager;

    // ---- State -----------------------------------------------------------------------------
    int32_t CurrentFreeCar = 0;
    int32_t LastFreeCar = 0;  // the number of timer cars
    int32_t ClaimedCards = 0;
    float TimeLeft = kCardSeconds;
    bool TimerOn = false;
    bool Activated = false;
    bool TimerCompleted = false;
    std::string TimerTxt;
    Ref<Text> CardsTextLabel;  // the running card's countdown

    // ---- Operations ------------------------------------------------------------------------
    void VerifyAllCarsAndActivate();
    void ShowTimerScreen();
    void ClaimCard();
    void NewTaskCompleted();
    void ActivateReward();
    void UpdateTimer(float t);
    // "mm:ss:tt" of UpdateTimer: with u = t + 1, minutes, seconds and tenths of u.
    static std::string FormatTimer(float t);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // The running car's record, loaded; null when every timer car is won.
    OWCarData* CurrentCar();
    void DrawCards(bool runningToClaim);
    void ShowTimerButtons(bool on);
    void PlayCue(const char* cue);
};

}  // namespace sl
