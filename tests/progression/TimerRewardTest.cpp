// Timer cards on the real scene: the countdown text, the four claims that win a timer car and
// move on to the next, and what may not be claimed.
#include "progression/TimerReward.h"

#include <gtest/gtest.h>

#include <string>

#include "progression/RewardsSceneFixture.h"
#include "platform/ui/Text.h"
#include "progression/TimerCard.h"

namespace sl::testing {
namespace {

TEST(TimerRewardText, ShowsMinutesSecondsAndTenthsOfOneSecondMore) {
    const struct {
        float left;
        const char* text;
    } cases[] = {
        {0.5f, "00:01:05"}, {0.0f, "00:01:00"}, {59.25f, "01:00:02"}, {600.0f, "10:01:00"}, {125.75f, "02:06:07"},
    };
    for (const auto& c : cases) EXPECT_EQ(TimerReward::FormatTimer(c.left), c.text) << c.left;
}

class TimerCards : public RewardsSceneFixture {
protected:
    // Today's daily claim is made, so the menu's entry goes straight to the timer cards. The
    // video after each claim pays nothing; without one the claim stands all the same.
    void StartAtTheCards(int32_t timerCar = 0) {
        Start({2026, 2, 14, 10, 0, 0}, [timerCar](Preferences& p) {
            p.SetInt(keys::LastClaimDay, 14);
            p.SetInt(keys::CurrentTimerCar, timerCar);
        }, test::Network(0.0f, 0.25f));
        Seconds(3.0f);
    }
    TimerReward& Timer() { return *W().FindComponent<TimerReward>(); }
    // The cards' states, one letter each: Active, Next, To claim, Claimed.
    std::string States() {
        std::string s;
        for (const auto& card : Timer().timeCards) s += "ANTC"[static_cast<int>(card->GetState())];
        return s;
    }
    void RunOutTheCountdown() {
        Timer().TimeLeft = 0.25f;
        Seconds(0.5f);
        ASSERT_TRUE(Timer().TimerCompleted);
    }
    void ClaimRunningCard() {
        ASSERT_TRUE(Click("CardsScreen/Card" + std::to_string(Timer().ClaimedCards)));
        Frames(2);
    }
};

TEST_F(TimerCards, FourClaimsWinTheTimerCarAndTheNextCarsFirstCardRunsAtOnce) {
    StartAtTheCards();
    TimerReward& timer = Timer();
    ASSERT_EQ(timer.LastFreeCar, 2);
    OWCarData& first = *timer.TimerCarsData[0];
    OWCarData& second = *timer.TimerCarsData[1];
    ASSERT_TRUE(Live("CardsScreen"));
    EXPECT_TRUE(Live("MenuTimerButton"));
    EXPECT_EQ(States(), "ANNN");
    EXPECT_TRUE(timer.TimerOn);

    // Game time counts it down: a paused game holds it.
    const float left = timer.TimeLeft;
    W().SetTimeScale(0.0f);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(timer.TimeLeft, left);
    W().SetTimeScale(1.0f);
    Seconds(1.0f);
    EXPECT_NEAR(timer.TimeLeft, left - 1.0f, 1e-3f);
    EXPECT_EQ(timer.MenuTextLabel->GetVisibleText(), TimerReward::FormatTimer(timer.TimeLeft));

    // A card still counting cannot be claimed.
    ASSERT_TRUE(Click("CardsScreen/Card0"));
    timer.ClaimCard();
    first.LoadCarData(W());
    EXPECT_EQ(first.TimerCardsClaimed, 0);

    for (int claim = 1; claim <= 4; ++claim) {
        SCOPED_TRACE("claim " + std::to_string(claim));
        RunOutTheCountdown();
        EXPECT_EQ(timer.MenuTextLabel->GetVisibleText(), "00:00:00");
        EXPECT_TRUE(Live("MenuTimerButton/ClaimTag"));
        EXPECT_EQ(States()[static_cast<size_t>(claim - 1)], 'T');
        const uint64_t commits = Prefs().CommitCount();
        ASSERT_TRUE(Click("CardsScreen/Card" + std::to_string(timer.ClaimedCards)));
        // The card, or the unlock with the move to the next car, in one commit.
        EXPECT_EQ(Prefs().CommitCount(), commits + 1);
        Frames(2);
        EXPECT_FALSE(Live("MenuTimerButton/ClaimTag"));
        first.LoadCarData(W());
        if (claim < 4) {
            EXPECT_EQ(first.TimerCardsClaimed, claim);
            EXPECT_TRUE(first.locked);
            EXPECT_EQ(States(), std::string(static_cast<size_t>(claim), 'C') + "A" + std::string(static_cast<size_t>(3 - claim), 'N'));
        }
        // Each claim starts the next card from the full ten minutes.
        EXPECT_TRUE(timer.TimerOn);
        EXPECT_NEAR(timer.TimeLeft, TimerReward::kCardSeconds, 0.1f);
    }
    EXPECT_FALSE(first.locked);
    EXPECT_TRUE(Live("CarUnlocked"));
    EXPECT_EQ(Prefs().GetInt(keys::CurrentTimerCar), 1);
    // The next timer car's cards, its first one running.
    EXPECT_TRUE(Live("CardsScreen"));
    EXPECT_EQ(States(), "ANNN");
    second.LoadCarData(W());
    EXPECT_TRUE(second.locked);
}

TEST_F(TimerCards, WithEveryTimerCarWonOrAStoredCarOutOfRangeNoCardsOrTimerButtonsAreShown) {
    for (int32_t stored : {2, 99, -5}) {
        SCOPED_TRACE("CurrentTimerCar " + std::to_string(stored));
        StartAtTheCards(stored);
        EXPECT_FALSE(Live("CardsScreen"));
        EXPECT_FALSE(Live("MenuTimerButton"));
        EXPECT_FALSE(Timer().TimerOn);
        Timer().ShowTimerScreen();
        Timer().TimerCompleted = true;  // a claim reaches the stored index
        Timer().ClaimCard();
        EXPECT_FALSE(Live("CardsScreen"));
        EXPECT_EQ(Prefs().GetInt(keys::CurrentTimerCar), stored);
    }
}

}  // namespace
}  // namespace sl::testing
