// The daily claim on the real scene: the chain of seven days with the world's clock set by
// the test, the day-6 cars, and the doubled claim paid only for a watched video.
#include "progression/DailyClaim.h"

#include <gtest/gtest.h>

#include <string>

#include "progression/RewardsSceneFixture.h"

namespace sl::testing {
namespace {

class DailyClaimScene : public RewardsSceneFixture {
protected:
    DailyClaim& Daily() { return *Hub().MainMenuScreen->GetComponent<DailyClaim>(); }
    std::string Day(int d) { return "DailyRewards/Day" + std::to_string(d); }
    // The days whose button can be pressed now, as "0123456" digits.
    std::string OpenDays() {
        std::string open;
        for (int d = 0; d < DailyClaim::kDays; ++d)
            if (Clickable(Day(d))) open += static_cast<char>('0' + d);
        return open;
    }
    // Presses the open day and then the plain claim button when it comes.
    void ClaimOpenDay(int d) {
        ASSERT_TRUE(Click(Day(d)));
        Seconds(1.0f);
        ASSERT_TRUE(Click("DailyClaimButton"));
    }
    // The menu's entry shows the daily screen 1.2 s after the menu itself.
    void UntilDailyScreen() {
        Seconds(3.0f);
        ASSERT_TRUE(Live("DailyRewards"));
    }
};

TEST_F(DailyClaimScene, OneClaimADayAlongTheChainAcrossAMonthsEndAndAfterASkippedDay) {
    Start({2026, 1, 30, 21, 0, 0});
    UntilDailyScreen();
    DailyClaim& daily = Daily();
    daily.DailyRewardValues = {500, 750, 10, 1000, 1500, 25, 50};
    daily.DiamondDays = {false, false, true, false, false, true, true};
    const struct {
        const char* when;
        int daysLater;
        int open;  // the chain day offered
        int money, gold;
    } days[] = {
        {"first launch", 0, 0, 500, 0},
        {"next day", 1, 1, 750, 0},
        {"over the month's end (31st to 1st)", 1, 2, 0, 10},
        {"a day skipped: the chain goes on", 2, 3, 1000, 0},
    };
    int32_t money = Money(), gold = Gold();
    for (const auto& d : days) {
        SCOPED_TRACE(d.when);
        Time().AddDays(d.daysLater);
        daily.ShowComebacks();
        EXPECT_EQ(OpenDays(), std::string(1, static_cast<char>('0' + d.open)));
        ClaimOpenDay(d.open);
        money += d.money;
        gold += d.gold;
        EXPECT_EQ(Money(), money);
        EXPECT_EQ(Gold(), gold);
        EXPECT_EQ(Prefs().GetInt(keys::ClaimID), d.open + 1);
        EXPECT_EQ(Prefs().GetInt(keys::LastClaimDay), Time().DayOfMonth());
        EXPECT_TRUE(Live("MenuNotification"));
        // Claimed: nothing more today, however the screen is opened or the buttons pressed.
        daily.ShowComebacks();
        EXPECT_EQ(OpenDays(), "");
        daily.ClaimDaily();
        daily.ClaimDailyDouble();
        EXPECT_EQ(Money(), money);
        EXPECT_EQ(Gold(), gold);
    }
    // A claim a whole month later on the same day number waits for the next day.
    Time().Set({2026, 3, 3, 9, 0, 0});
    daily.ShowComebacks();
    EXPECT_EQ(OpenDays(), "");
    Time().AddDays(1);
    daily.ShowComebacks();
    EXPECT_EQ(OpenDays(), "4");
}

TEST_F(DailyClaimScene, DaySixGivesTheNextFreeCarNotOneAlreadyOwnedThenPaysGold) {
    Start({2026, 5, 10, 12, 0, 0}, [](Preferences& p) { p.SetInt(keys::ClaimID, 6); });
    UntilDailyScreen();
    DailyClaim& daily = Daily();
    ASSERT_EQ(daily.FreeCars.size(), 3u);
    const int32_t first = daily.FreeCars[0], second = daily.FreeCars[1], third = daily.FreeCars[2];
    auto* roster = &GetCarRoster(W());
    auto car = [&](int32_t i) -> OWCarData& {
        roster->Get(i)->LoadCarData(W());
        return *roster->Get(i);
    };
    ASSERT_TRUE(car(first).locked && car(second).locked && car(third).locked);
    EXPECT_TRUE(Live("Day7Car"));
    EXPECT_FALSE(Live("Day7Diamonds"));

    // The car is claimed plainly: no double is offered for it.
    ASSERT_TRUE(Click(Day(6)));
    EXPECT_FALSE(Live("DoubleDailyButton"));
    const uint64_t commits = Prefs().CommitCount();
    ASSERT_TRUE(Click("DailyClaimButton"));
    // The unlock and the chain's moves in one commit: a kill between two would leave the car
    // unlocked and the claim open, a second free car on the next start.
    EXPECT_EQ(Prefs().CommitCount(), commits + 1);
    EXPECT_FALSE(car(first).locked);
    EXPECT_EQ(Prefs().GetInt(keys::CurrentFreeCar), second);
    EXPECT_EQ(Prefs().GetInt(keys::ClaimID), 0);
    EXPECT_TRUE(Live("CarUnlokcedMenu"));
    EXPECT_TRUE(Live("Day7Diamonds"));

    // The next day-6 car was bought in the shop meanwhile: the one after it is given.
    OWCarData& bought = car(second);
    bought.locked = false;
    bought.SaveCarData(W());
    Prefs().SetInt(keys::ClaimID, 6);
    Time().AddDays(1);
    daily.ShowComebacks();
    EXPECT_TRUE(Live("Day7Car"));
    ASSERT_TRUE(Click(Day(6)));
    ASSERT_TRUE(Click("DailyClaimButton"));
    EXPECT_FALSE(car(third).locked);
    EXPECT_EQ(Prefs().GetInt(keys::CurrentFreeCar), third);

    // Every free car given: day 6 shows gold, offers the double and pays its value.
    Prefs().SetInt(keys::ClaimID, 6);
    Time().AddDays(1);
    daily.ShowComebacks();
    EXPECT_FALSE(Live("Day7Car"));
    EXPECT_TRUE(Live("Day7Diamonds"));
    const int32_t gold = Gold();
    ASSERT_TRUE(Click(Day(6)));
    EXPECT_TRUE(Live("DoubleDailyButton"));
    Seconds(1.0f);
    ASSERT_TRUE(Click("DailyClaimButton"));
    EXPECT_EQ(Gold(), gold + daily.DailyRewardValues[6]);
    EXPECT_EQ(Prefs().GetInt(keys::ClaimID), 0);
}

TEST_F(DailyClaimScene, StoredChainStateOutOfRangeStartsTheChainOrTheCarListAgain) {
    const struct {
        const char* name;
        int32_t claimId, freeCar;  // stored "ClaimID", "CurrentFreeCar" (-100: not stored)
        int open;                  // the chain day offered
    } cases[] = {
        {"ClaimID past the chain", 99, -100, 0},
        {"negative ClaimID", -4, -100, 0},
        {"CurrentFreeCar past the roster", 6, 999, 6},
        {"negative CurrentFreeCar", 6, -1, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start({2026, 4, 20, 12, 0, 0}, [&c](Preferences& p) {
            p.SetInt(keys::ClaimID, c.claimId);
            if (c.freeCar != -100) p.SetInt(keys::CurrentFreeCar, c.freeCar);
        });
        UntilDailyScreen();
        DailyClaim& daily = Daily();
        EXPECT_EQ(OpenDays(), std::string(1, static_cast<char>('0' + c.open)));
        ASSERT_TRUE(Click(Day(c.open)));
        Seconds(1.0f);
        ASSERT_TRUE(Click("DailyClaimButton"));
        EXPECT_EQ(Prefs().GetInt(keys::ClaimID), c.open == 6 ? 0 : c.open + 1);
        if (c.open == 6) {
            // The list starts again at its first car still to give.
            OWCarData& first = *GetCarRoster(W()).Get(daily.FreeCars[0]);
            first.LoadCarData(W());
            EXPECT_FALSE(first.locked);
            EXPECT_EQ(Prefs().GetInt(keys::CurrentFreeCar), daily.FreeCars[1]);
        }
    }
}

TEST_F(DailyClaimScene, TheDoubledClaimIsPaidOnlyForAVideoWatchedToItsEnd) {
    const AdNetworkSettings video = test::Network(1.0f, 0.25f), none = test::Network(0.0f, 0.25f);
    const struct {
        const char* name;
        AdNetworkSettings admob, yandex;
        bool watched;  // false: closed early
        int paid;
    } cases[] = {
        {"AdMob video watched", video, none, true, 1000},
        {"Yandex video watched", none, video, true, 1000},
        {"video closed early", video, none, false, 0},
        {"no video anywhere", none, none, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start({2026, 7, 1, 18, 0, 0}, {}, c.admob, c.yandex);
        UntilDailyScreen();
        DailyClaim& daily = Daily();
        daily.DailyRewardValues[0] = 500;
        const int32_t money = Money();
        ASSERT_TRUE(Click(Day(0)));
        ASSERT_TRUE(Click("DoubleDailyButton"));
        Frames(2);
        const bool shown = GetAds(W()).Showing() != nullptr;
        EXPECT_EQ(shown, std::string(c.name) != "no video anywhere");
        EXPECT_EQ(Live("NoAds"), !shown);
        if (shown && c.watched) {
            WatchVideo();
        } else if (shown) {
            Seconds(0.5f);
            GetAds(W()).CloseShowingAd();
        }
        Seconds(1.0f);
        EXPECT_EQ(Money(), money + c.paid);
        EXPECT_EQ(Prefs().GetInt(keys::ClaimID), c.paid ? 1 : 0);
        // Unpaid, the day stays open for a plain claim.
        EXPECT_EQ(daily.ClaimOpen(), c.paid == 0);
    }
}

}  // namespace
}  // namespace sl::testing
