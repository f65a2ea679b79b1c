#pragma once
// The daily claim: one reward per calendar day in a chain of seven (day 0 to 6), money or gold
// per day, and on day 6 a free car while one is left. A claim is open whenever today's day of
// the month (the world's Clock) differs from the one of the last claim, so days missed never
// reset the chain. A money or gold day can be doubled by watching a video.
//
// The main menu opens it on entry (DisplayDailyScreen); closing it offers the timer cards once
// per run. Stored state: "ClaimID" (the chain day to claim next), "LastClaimDay" (day of the
// month of the last claim, -1 before the first) and "CurrentFreeCar" (roster index of the next
// day-6 car).
//
// The day-6 cars are FreeCars, roster indices in award order; LastFreeCar is the last of them.
// A listed car the player already owns (bought in the shop) is passed over, so a claim never
// gives a car that is already his; with none left, day 6 pays gold.
//
// A claim is paid once: claiming (plainly or after the video) while no claim is open does
// nothing.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Sequence.h"

namespace sl {

class AdManager;
class AudioManager;
class Button;
class OWCarData;
class OWCreditManager;
class OWReward;
class TimerReward;

class DailyClaim : public Component {
public:
    static constexpr int kDays = 7;
    static constexpr int kCarDay = 6;

    // ---- Scene fields ----------------------------------------------------------------------
    std::vector<int32_t> DailyRewardValues;  // one amount per chain day
    std::vector<bool> DiamondDays;           // the day's button pays gold (its isDiamond)
    std::vector<Ref<Button>> DailyButtons;
    std::vector<ObjectRef> DailyBlockers;
    Ref<Button> DoubleDailyButton;
    Ref<Button> DailyClaimButton;
    ObjectRef Day7Car;
    ObjectRef Day7Diamonds;
    std::vector<std::shared_ptr<OWCarData>> CarData;  // the roster
    std::vector<int32_t> FreeCars;                    // roster indices of the day-6 cars
    ObjectRef CarUnlokcedMenu;
    ObjectRef MenuNotification;
    ObjectRef DailyRewards;  // the daily screen
    Ref<OWCreditManager> creditManager;
    Ref<OWReward> rewardManager;
    Ref<AudioManager> audioManager;
    Ref<TimerReward> timerReward;
    Ref<AdManager> FullScreenAd;  // found by name at creation when unset

    // ---- State -----------------------------------------------------------------------------
    bool DiamondDaily = false;
    int32_t DailyClaimID = 0;
    int32_t lastClaimDay = -1;
    int32_t currentDay = 0;
    bool Day7CarUnlocked = false;
    int32_t CurrentFreeCar = 0;
    int32_t LastFreeCar = 0;
    // The timer cards were offered in this run (kept across scene loads).
    bool onceShown = false;

    // ---- Operations ------------------------------------------------------------------------
    Sequence DisplayDailyScreen();
    void ShowComebacks();
    void CheckDay();
    void CheckDaySeven();
    void ShowDailyButtons(bool isDiamond);
    Sequence WaitAndShowButtons();
    void ClaimDaily();
    void DoubleDaily();
    void ClaimDailyDouble();
    void CloseDailyRewards();
    Sequence DisplayTimerReward();

    // Today's claim has not been made yet.
    bool ClaimOpen();
    // The roster index of the car day 6 gives now; -1 when none is left.
    int32_t FreeCarToGive() const;

    void Awake() override;
    void Start() override;

private:
    void Claim(bool doubled);
    void BlockAll();
    void SetDay(int day, bool open);
    void PlayCue(const char* cue);
    int32_t Today();
    int32_t ClaimDay() const;
    void MarkTimerCardsOffered();
};

}  // namespace sl
