/*
 * Runs the daily reward chain: it offers a day's claim, pays it as money, gold or a car, and moves
 * the chain on. DisplayDailyScreen compares the stored claim day with today and opens either the
 * reward screen or the timer cards. ShowDailyButtons records the player's choice in DiamondDaily,
 * which Claim reads later to pick the kind of reward, so the choice must come first. Whether a
 * claim is open is decided by the stored key, not by the lastClaimDay field.
 */
#include "progression/DailyClaim.h"

#include <algorithm>
#include <string>

#include "ads/AdManager.h"
#include "ads/OWReward.h"
#include "audio/AudioManager.h"
#include "garage/CarRoster.h"
#include "garage/OWCarData.h"
#include "platform/Clock.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/IndexRead.h"
#include "platform/Preferences.h"
#include "platform/SceneOps.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "progression/OWCreditManager.h"
#include "progression/TimerReward.h"
#include "profile/ProfileKeys.h"

namespace sl {

namespace {

constexpr float kScreenDelay = 1.2f;
constexpr float kClaimButtonDelay = 1.0f;
constexpr float kTimerCardsDelay = 0.5f;

// What a run remembers across scene loads: the timer cards are offered once per run.
struct DailyRunState {
    bool timerCardsOffered = false;
};

}  // namespace

void DailyClaim::Awake() {
    if (CarData.empty()) CarData = GetCarRoster(GetWorld()).Cars();
    LastFreeCar = FreeCars.empty() ? -1 : FreeCars.back();
    CurrentFreeCar = Prefs().GetInt(keys::CurrentFreeCar, FreeCars.empty() ? 0 : FreeCars.front());
    // Copied from the run's state, so a reloaded scene does not offer the timer cards a second
    // time.
    onceShown = GetWorld().Static<DailyRunState>().timerCardsOffered;
}

// The other controllers are found once every object of the scene is awake.
void DailyClaim::Start() {
    if (!FullScreenAd) FullScreenAd = AdManager::Find(GetWorld());
    if (!creditManager) creditManager = OWCreditManager::Find(GetWorld());
    if (!audioManager) audioManager = GetWorld().FindComponent<AudioManager>();
}

// ============================================================================================
// The daily screen
// ============================================================================================

Sequence DailyClaim::DisplayDailyScreen() {
    co_await WaitSeconds(kScreenDelay);
    CheckDay();
    // The default of -1 for a profile without a claim matches no day of the month, so a new player
    // gets the reward screen.
    if (lastClaimDay != currentDay)
        ShowComebacks();
    else if (!onceShown)
        StartSequence(DisplayTimerReward());
}

void DailyClaim::ShowComebacks() {
    CheckDaySeven();
    Show(DoubleDailyButton, false);
    Show(DailyClaimButton, false);
    Show(DailyRewards, true);
    CheckDay();
    // All days are shut first, then the current one is opened if its claim is still due; otherwise
    // an earlier day's button could stay usable.
    BlockAll();
    if (lastClaimDay != currentDay) SetDay(DailyClaimID, true);
}

void DailyClaim::CheckDay() {
    DailyClaimID = ClaimDay();
    lastClaimDay = Prefs().GetInt(keys::LastClaimDay, keys::LastClaimDayDefault);
    currentDay = Today();
}

void DailyClaim::CheckDaySeven() {
    Day7CarUnlocked = FreeCarToGive() < 0;
    Show(Day7Car, !Day7CarUnlocked);
    Show(Day7Diamonds, Day7CarUnlocked);
}

bool DailyClaim::ClaimOpen() {
    return Prefs().GetInt(keys::LastClaimDay, keys::LastClaimDayDefault) != Today();
}

// Gives the roster index of the car to hand out, or -1 when none is left. The search starts at the
// stored car, or at the front if that is not in the list, and runs to the end without wrapping:
// with FreeCars 4, 9, 12 and 9 stored, it tries 9, then 12. Indexes outside CarData and empty
// entries are skipped.
int32_t DailyClaim::FreeCarToGive() const {
    if (FreeCars.empty()) return -1;
    const int32_t stored = Prefs().GetInt(keys::CurrentFreeCar, FreeCars.front());
    const auto at = std::find(FreeCars.begin(), FreeCars.end(), stored);
    for (auto it = at == FreeCars.end() ? FreeCars.begin() : at; it != FreeCars.end(); ++it) {
        if (*it < 0 || *it >= static_cast<int32_t>(CarData.size())) continue;
        OWCarData* car = CarData[static_cast<size_t>(*it)].get();
        if (!car) continue;
        car->LoadCarData(GetWorld());
        if (car->locked) return *it;
    }
    return -1;
}

// ============================================================================================
// Choosing and claiming
// ============================================================================================

void DailyClaim::ShowDailyButtons(bool isDiamond) {
    if (!ClaimOpen()) return;
    DiamondDaily = isDiamond;
    // The car cannot be doubled: only the plain claim is offered for it.
    if (ClaimDay() == kCarDay && isDiamond && FreeCarToGive() >= 0) {
        Show(DoubleDailyButton, false);
        Show(DailyClaimButton, true);
        return;
    }
    // The double button shows at once, the plain claim one second later.
    Show(DoubleDailyButton, true);
    StartSequence(WaitAndShowButtons());
}

Sequence DailyClaim::WaitAndShowButtons() {
    co_await WaitSeconds(kClaimButtonDelay);
    Show(DailyClaimButton, true);
}

void DailyClaim::ClaimDaily() { Claim(false); }

// Grants nothing itself: it asks the reward controller, and the doubled claim is made through
// ClaimDailyDouble.
void DailyClaim::DoubleDaily() {
    if (OWReward* reward = rewardManager.Get())
        reward->ShowDailyDoubleRewarded();
    else
        GetLog().Write("DailyClaim: no reward controller for the daily double");
}

void DailyClaim::ClaimDailyDouble() { Claim(true); }

void DailyClaim::Claim(bool doubled) {
    // Checked against the store again, so a second press pays nothing: once 12 is saved as the
    // claim day and today is 12, the claim is refused.
    if (!ClaimOpen()) {
        GetLog().Write("DailyClaim: today's claim is already made");
        return;
    }
    // The unlock and the moves of the chain reach the file together: a kill in between must not
    // leave an unlocked car with a claim still open (a second free car on the next start).
    Preferences::Transaction claim(Prefs());
    const int day = ClaimDay();
    Show(DoubleDailyButton, false);
    Show(DailyClaimButton, false);
    SetDay(day, false);

    // -1 sends the claim to the money or gold branch; on the car day with no locked car left, the
    // day's value is paid as gold instead.
    const int32_t car = DiamondDaily && day == kCarDay ? FreeCarToGive() : -1;
    if (car >= 0) {
        // A car is never doubled: the doubled claim only moves the chain on.
        if (!doubled) {
            OWCarData& record = *CarData[static_cast<size_t>(car)];
            record.locked = false;
            record.SaveCarData(GetWorld());
            record.LoadCarData(GetWorld());
            Show(Day7Car, false);
            Show(Day7Diamonds, true);
            Day7CarUnlocked = true;
            const auto it = std::find(FreeCars.begin(), FreeCars.end(), car);
            // Moves to the next listed car. After the last one the index stays put, and
            // FreeCarToGive then finds that car unlocked and returns -1. The search cannot fail,
            // since car came from this list.
            CurrentFreeCar = it + 1 != FreeCars.end() ? *(it + 1) : car;
            Prefs().SetInt(keys::CurrentFreeCar, CurrentFreeCar);
            if (AdManager* ad = FullScreenAd.Get()) ad->ShowOvraAd();
            Show(CarUnlokcedMenu, true);
            PlayCue("BuyClip");
        }
    } else {
        // A day without a listed value pays 0, yet the chain still moves on. A value of 500 pays
        // 1000 when doubled.
        const int32_t value =
            day < static_cast<int>(DailyRewardValues.size()) ? DailyRewardValues[static_cast<size_t>(day)] : 0;
        const int32_t amount = doubled ? 2 * value : value;
        if (OWCreditManager* credits = creditManager.Get()) {
            if (DiamondDaily)
                credits->AddGold(amount);
            else
                credits->AddMoney(amount);
        } else {
            GetLog().Write("DailyClaim: no credit manager; the claim of " + std::to_string(amount) + " is lost");
        }
        if (!doubled)
            if (AdManager* ad = FullScreenAd.Get()) ad->ShowOvraAd();
        PlayCue("BuyClip");
        Show(MenuNotification, true);
    }

    // After the car day the chain starts again at 0; saving today's number below is what closes
    // the claim.
    DailyClaimID = day == kCarDay ? 0 : day + 1;
    Prefs().SetInt(keys::ClaimID, DailyClaimID);
    lastClaimDay = Today();
    Prefs().SetInt(keys::LastClaimDay, lastClaimDay);
    Prefs().Save();
}

void DailyClaim::CloseDailyRewards() {
    Show(DailyRewards, false);
    if (!onceShown) StartSequence(DisplayTimerReward());
}

Sequence DailyClaim::DisplayTimerReward() {
    // Marked before the wait, so closing the reward screen again during the half second does not
    // start a second offer.
    MarkTimerCardsOffered();
    co_await WaitSeconds(kTimerCardsDelay);
    if (TimerReward* timer = timerReward.Get()) timer->VerifyAllCarsAndActivate();
}

// ============================================================================================
// Helpers
// ============================================================================================

void DailyClaim::BlockAll() {
    for (int d = 0; d < kDays; ++d) SetDay(d, false);
}

// An open day has its button enabled and its blocker hidden. Each list is checked by itself, so a
// shorter or empty one is skipped.
void DailyClaim::SetDay(int day, bool open) {
    if (day < 0) return;
    const auto i = static_cast<size_t>(day);
    if (i < DailyButtons.size())
        if (Button* b = DailyButtons[i].Get()) b->interactable = open;
    if (i < DailyBlockers.size()) Show(DailyBlockers[i], !open);
}

void DailyClaim::PlayCue(const char* cue) {
    if (AudioManager* audio = audioManager.Get()) audio->Play(cue);
}

int32_t DailyClaim::Today() {
    currentDay = GetClock(GetWorld()).DayOfMonth();
    return currentDay;
}

// A damaged stored day reads as the chain's start.
int32_t DailyClaim::ClaimDay() const {
    return StoredIndex(Prefs(), GetLog(), "DailyClaim", keys::ClaimID, kDays, "days of the chain");
}

void DailyClaim::MarkTimerCardsOffered() {
    onceShown = true;
    GetWorld().Static<DailyRunState>().timerCardsOffered = true;
}

}  // namespace sl
