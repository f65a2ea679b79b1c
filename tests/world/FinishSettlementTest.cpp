// The settlement behind the finish screen's continue button, every mission kind and outcome;
// the double reward paid only for a watched video; the campaign steps without a finish
// screen; the videos that pay on the HUD.
#include <gtest/gtest.h>

#include <string>

#include "ads/OWReward.h"
#include "world/SettlementFixture.h"

namespace sl::testing {
namespace {

using Ending = SettlementFixture::Ending;
// The notices in the table below spell this reward out as digits (2000, and 2300 with a race's
// extra 300), so a change to the constant needs those strings changed with it.
constexpr int32_t R = SettlementFixture::kMissionReward;

class FinishSettlement : public SettlementFixture {};

// Each row builds its own settlement, ends a mission in the given way and presses continue. Money,
// flags, campaign step and cycles are checked straight after the press; points, the offer, the
// notice and the cars only once the player is back in the city.
TEST_F(FinishSettlement, EveryKindAndOutcomePaysMovesTheCampaignAndComesBackToTheCity) {
    using MT = MissionType;
    const struct Row {
        const char* name;
        // Kind, won or not, campaign step at the end, a race's extra money, and a delivery's
        // health in percent. Trailing values a row leaves out are filled in by the aggregate, so a
        // cop smash row gives three.
        Ending end;
        // Money is the gain over the balance before; rank and heat are the totals afterwards. A
        // won race gives 10 rank, a won delivery or cop smash 10 heat, a loss neither. A delivery
        // pays 250 plus the health's share of the rest: at 40 %, 250 + 0.4 * (2000 - 250) = 950.
        // The share is held to 0..100, so 150 % pays 2000 and -30 % pays 250.
        int32_t money, rank, heat;
        // A won campaign mission moves one step, 1 to 2. On the last step, 3, the index stays at 3
        // and the story is marked done instead. Losses and side missions leave it alone.
        int32_t missionAfter;
        bool storyDone;
        bool offered;        // the double-reward offer after the spawn
        // Only the beginning of the text is compared, so a row may stop at "Reward added:" and
        // leave the amount to the money check.
        const char* notice;  // the general notice's text, shown ("" for none)
        // Set for the two lost races only; a busted mission tells the player through the general
        // notice instead.
        bool failedCall;     // the mission controller's failure notice
        // Side-mission cycles before and after: AI car, scenario, delivery car, delivery point
        // (-1: not stored before / not checked after).
        int cyclesBefore[4];
        // In the lost side race the car goes from 12 to 1 and the course from 2 to 0. With nothing
        // stored, a side race ends on car 1 but a side delivery on car 2, because the delivery
        // cycle counts from 1. The first row has all four stored to show that a campaign race
        // touches none of them.
        int cyclesAfter[4];
    } rows[] = {
        {"race won", {MT::Race, true, 1, 300}, R + 300, 10, 0, 2, false, true, "Reward added: 2300", false,
         {4, 1, 3, 1}, {4, 1, 3, 1}},
        {"last race won: the campaign is complete", {MT::Race, true, 3}, R, 10, 0, 3, true, true,
         "Reward added: 2000", false, {-1, -1, -1, -1}, {-1, -1, -1, -1}},
        {"race lost", {MT::Race, false, 1, 300}, 0, 0, 0, 1, false, false, "", true, {-1, -1, -1, -1},
         {-1, -1, -1, -1}},
        {"delivery at 40 %", {MT::Delivery, true, 1, 0, 40}, 950, 0, 10, 2, false, true, "Reward added:", false,
         {-1, -1, -1, -1}, {-1, -1, -1, -1}},
        {"delivery reporting 150 % pays the reward, no more", {MT::Delivery, true, 1, 0, 150}, R, 0, 10, 2, false,
         true, "Reward added:", false, {-1, -1, -1, -1}, {-1, -1, -1, -1}},
        {"delivery reporting -30 % pays 250, no less", {MT::Delivery, true, 1, 0, -30}, 250, 0, 10, 2, false, true,
         "Reward added:", false, {-1, -1, -1, -1}, {-1, -1, -1, -1}},
        {"delivery busted", {MT::Delivery, false, 1, 0, 37}, 0, 0, 0, 1, false, false,
         "Busted! No reward this time", false, {-1, -1, -1, -1}, {-1, -1, -1, -1}},
        {"cop smash won", {MT::CopSmash, true, 1}, R, 0, 10, 2, false, true, "Task reward added", false,
         {-1, -1, -1, -1}, {-1, -1, -1, -1}},
        {"cop smash busted", {MT::CopSmash, false, 1}, 0, 0, 0, 1, false, false, "Busted! No reward this time",
         false, {-1, -1, -1, -1}, {-1, -1, -1, -1}},
        {"side race won", {MT::SideRace, true, 1, 200}, 1200, 10, 0, 1, false, true, "Reward added:", false,
         {-1, -1, -1, -1}, {1, 1, -1, -1}},
        {"side race lost: its cycles move on all the same", {MT::SideRace, false, 1, 200}, 0, 0, 0, 1, false, false,
         "", true, {12, 2, -1, -1}, {1, 0, -1, -1}},
        {"side delivery at 100 %", {MT::SideDelivery, true, 1, 0, 100}, 1500, 0, 10, 1, false, true,
         "Reward added: 1500", false, {-1, -1, -1, -1}, {-1, -1, 2, 1}},
        {"side delivery at 0 %", {MT::SideDelivery, true, 1, 0, 0}, 250, 0, 10, 1, false, true, "Reward added: 250",
         false, {-1, -1, 12, 2}, {-1, -1, 1, 0}},
        {"side delivery busted", {MT::SideDelivery, false, 1, 0, 60}, 0, 0, 0, 1, false, false,
         "Busted! No reward this time", false, {-1, -1, 5, 1}, {-1, -1, 5, 1}},
        {"side cop smash won", {MT::SideCopSmash, true, 1}, 1000, 0, 10, 1, false, true, "Task reward added 1000",
         false, {-1, -1, -1, -1}, {-1, -1, -1, -1}},
        {"side cop smash busted", {MT::SideCopSmash, false, 1}, 0, 0, 0, 1, false, false,
         "Busted! No reward this time", false, {-1, -1, -1, -1}, {-1, -1, -1, -1}},
    };
    // The order must match the columns of cyclesBefore and cyclesAfter, which are looked up by the
    // same index.
    const char* cycleKeys[4] = {keys::SideRaceAIIndex, keys::SideRaceScenarioIndex, keys::SideDeliveryIndex,
                                keys::SideDeliveryPointIndex};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BuildSettlement();
        GameplayManager& hub = Hub();
        // A cycle given as -1 is left without a key, so the settlement has to start from its own
        // default.
        for (int k = 0; k < 4; ++k)
            if (row.cyclesBefore[k] >= 0) Prefs().SetInt(cycleKeys[k], row.cyclesBefore[k]);
        // Taken after the build and before the mission ends, so the checks below measure the
        // settlement alone, whatever the starting balance.
        const int32_t money = Money();
        EndMission(row.end);

        ASSERT_TRUE(Click("FinishScreenContinue"));
        // The test runs no frames of its own between the press and these checks: the settlement
        // has to be complete when the click returns, not when the spawn is over.
        EXPECT_FALSE(Live(hub.FinishScreen));
        EXPECT_FALSE(hub.MissionActivated);
        EXPECT_FALSE(hub.SideMissionActive);
        EXPECT_FALSE(hub.busted);
        EXPECT_EQ(Live(Calls().NotificationMain), row.failedCall);
        EXPECT_EQ(Money(), money + row.money);
        EXPECT_EQ(Prefs().GetInt(keys::OWMissioIndex), row.missionAfter);
        EXPECT_EQ(Prefs().HasKey(keys::StoryMode), row.storyDone);
        for (int k = 0; k < 4; ++k)
            if (row.cyclesAfter[k] >= 0) {
                // The fallback of -1 makes a missing key fail the check; a fallback of 0 would
                // pass for a valid course or place.
                EXPECT_EQ(Prefs().GetInt(cycleKeys[k], -1), row.cyclesAfter[k]) << cycleKeys[k];
            }
        // Settled once: pressing again (the screen is gone) pays nothing more.
        hub.FinishScreenContinue();
        EXPECT_EQ(Money(), money + row.money);

        UntilBackInTheCity();
        EXPECT_EQ(Points().playerRankPoints, row.rank);
        EXPECT_EQ(Points().heatLevelPoints, row.heat);
        // The offer follows a win of any kind and never a loss, and the flag has to agree with
        // what is on screen.
        EXPECT_EQ(Live(hub.DoubleRewardPopup), row.offered);
        EXPECT_EQ(hub.showDouble, row.offered);
        // This amount is what the double reward pays out again, so it must equal the sum just
        // settled. Rows that pay nothing make no claim about it.
        if (row.money) {
            EXPECT_EQ(hub.CurrentReward, row.money);
        }
        EXPECT_EQ(Live(hub.GenericNotification), row.notice[0] != '\0');
        if (row.notice[0]) {
            // rfind with position 0 can match only at the start, so a result of 0 means the text
            // begins with the row's notice.
            EXPECT_EQ(Visible(hub.NotificationText).rfind(row.notice, 0), 0u) << Visible(hub.NotificationText);
        }
        // The player's own car, in the city, his to drive; a delivery's car stays behind hidden
        // and the next delivery starts on a whole car.
        EXPECT_EQ(VehicleSceneManager::GetPlayerVehicle(W()), &Player());
        EXPECT_TRUE(Player().CanControl());
        EXPECT_FLOAT_EQ(Player().GetCodeInputs().handbrake, 0.0f);
        if (IsDelivery(row.end.kind)) {
            EXPECT_FALSE(DeliveryCar().GetGameObject().IsLive());
            EXPECT_EQ(hub.Damage, 100);
            EXPECT_FLOAT_EQ(hub.percentDeliveryReward, 100.0f);
        }
        // Whoever was busted, the police are back in their garage.
        if (!row.end.won && !IsRace(row.end.kind)) {
            EXPECT_FALSE(hub.CopCars[0]->GetGameObject().IsLive());
        }
    }
}

// The side missions' cycles over thirteen settlements from a fresh profile, through their
// wraps: a side race moves its AI car (1..12, then back to 1) and its course (0..2) won or lost;
// a side delivery moves its car (from 1: 2..12, then 1) and its place (0..2) only when the car
// is delivered, a busted one leaves both.
TEST_F(FinishSettlement, TheSideCyclesMoveOnAtEachSettlementAndWrap) {
    // Thirteen settlements are one more than the twelve cars, enough to see the car cycle wrap.
    // The race's course has then moved 13 times, 13 mod 3 = 1. The delivery, with its fifth
    // busted, has moved 12 times: its place is back at 0 and its car, counted from 1, back at 1.
    const struct Cycle {
        const char* name;
        MissionType kind;
        const char* carKey;
        const char* placeKey;
        bool won[13];
        int car[13];    // stored after each settlement
        int place[13];
    } cycles[] = {
        {"side race, won and lost in turn", MissionType::SideRace, keys::SideRaceAIIndex, keys::SideRaceScenarioIndex,
         {true, false, true, false, true, false, true, false, true, false, true, false, true},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1},
         {1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1}},
        {"side delivery, the fifth busted", MissionType::SideDelivery, keys::SideDeliveryIndex,
         keys::SideDeliveryPointIndex,
         {true, true, true, true, false, true, true, true, true, true, true, true, true},
         {2, 3, 4, 5, 5, 6, 7, 8, 9, 10, 11, 12, 1},
         {1, 2, 0, 1, 1, 2, 0, 1, 2, 0, 1, 2, 0}},
    };
    for (const Cycle& c : cycles) {
        SCOPED_TRACE(c.name);
        BuildSettlement();
        // Without stored keys the first settlement shows where each cycle begins: car 1 for the
        // race, car 2 for the delivery.
        EXPECT_FALSE(Prefs().HasKey(c.carKey));
        EXPECT_FALSE(Prefs().HasKey(c.placeKey));
        // The settlement is built once per cycle, not per step, so each step goes on from the
        // values the one before it stored.
        for (int k = 0; k < 13; ++k) {
            SCOPED_TRACE("settlement " + std::to_string(k + 1));
            EndMission({c.kind, c.won[k], 1, 0, 80});
            ASSERT_TRUE(Click("FinishScreenContinue"));
            EXPECT_EQ(Prefs().GetInt(c.carKey, -1), c.car[k]);
            EXPECT_EQ(Prefs().GetInt(c.placeKey, -1), c.place[k]);
            EXPECT_EQ(Prefs().GetInt(keys::OWMissioIndex), 1);  // side missions leave the campaign
            // Two frames are enough here; the next mission is ended without waiting for the return
            // to the city.
            Frames(2);
        }
    }
}

// Step 0 is the special case: a race lost at step 1 ends the mission with a failure notice, while
// this one is running again within 32 frames. The extra 300 of the lost race is not paid either.
TEST_F(FinishSettlement, ALostFirstRaceStartsAgainAtOnceWithoutAnOffer) {
    BuildSettlement();
    const int32_t money = Money();
    EndMission({MissionType::Race, false, 0, 300});
    ASSERT_TRUE(Click("FinishScreenContinue"));
    Frames(32);
    EXPECT_TRUE(Hub().RaceRunning);
    EXPECT_TRUE(Hub().MissionActivated);
    EXPECT_FALSE(Hub().showDouble);
    EXPECT_EQ(Money(), money);
    EXPECT_EQ(Prefs().GetInt(keys::OWMissioIndex), 0);
}

// ---- The double reward ----------------------------------------------------------------------

TEST_F(FinishSettlement, TheDoubleRewardIsPaidOnceAndOnlyForAVideoWatchedToItsEnd) {
    // The two differ in the first argument alone: with 1.0 the network has a video to show, with
    // 0.0 it has none.
    const AdNetworkSettings video = test::Network(1.0f, 0.25f), none = test::Network(0.0f, 0.25f);
    const struct {
        const char* name;
        AdNetworkSettings admob, yandex;
        // Matters only if a video comes up; in the last case nothing is shown, so its value has no
        // effect.
        bool watched;
        bool paid;
    } cases[] = {
        {"AdMob, watched", video, none, true, true},
        {"Yandex, watched", none, video, true, true},
        {"closed before its end", video, none, false, false},
        {"no video anywhere", none, none, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BuildSettlement(c.admob, c.yandex);
        GameplayManager& hub = Hub();
        EndMission({MissionType::Race, true, 1, 300});
        ASSERT_TRUE(Click("FinishScreenContinue"));
        UntilBackInTheCity();
        ASSERT_TRUE(Live(hub.DoubleRewardPopup));
        // The decline comes once the offer has been seen a while.
        EXPECT_FALSE(Live(hub.NoThanksButton));
        Seconds(3.0f);
        EXPECT_TRUE(Live(hub.NoThanksButton));
        // Read after the mission's own pay has arrived, so only the doubling can change it from
        // here on.
        const int32_t money = Money();
        const int callsBefore = hub.MissionCallsRung();

        ASSERT_TRUE(Click("ShowDoubleRewardAd"));
        Frames(2);
        OWReward& reward = *hub.rewardManager;
        // Asked of the ads themselves, not of the case: the panel saying there are no ads must be
        // up exactly when no video is showing.
        const bool shown = GetAds(W()).Showing() != nullptr;
        EXPECT_EQ(Live(reward.NoAds), !shown);
        if (shown && c.watched) {
            // The close button appears only when the video has run long enough. The wait is capped
            // at 640 frames, so a video that never offers the button fails at the click instead of
            // hanging the test.
            for (int i = 0; i < 64 * 10 && UIQuery::FindClickables(W(), "AdCloseButton").empty(); ++i) Frames(1);
            ASSERT_TRUE(Click("AdCloseButton"));
        } else if (shown) {
            Seconds(0.5f);
            // Ended by a direct call half a second in, without the close button, which stands for
            // a video left early.
            GetAds(W()).CloseShowingAd();
        }
        Seconds(0.5f);
        // The doubling pays the whole settled sum again, the race's extra included: 2000 + 300.
        EXPECT_EQ(Money(), money + (c.paid ? R + 300 : 0));
        // Paid: the offer closes and the next call rings; unpaid, it stays open.
        EXPECT_EQ(Live(hub.DoubleRewardPopup), !c.paid);
        EXPECT_EQ(hub.showDouble, !c.paid);
        EXPECT_EQ(hub.MissionCallsRung(), callsBefore + (c.paid ? 1 : 0));
        if (c.paid) {
            EXPECT_EQ(Visible(hub.MiniNotificationText), "Reward doubled!");
            // Nothing more for a second video.
            hub.ShowDoubleRewardAd();
            // Goes straight to the reward manager, past the hub's closed offer, so the refusal to
            // pay twice is tested there too. Whether a video comes up is left open; if one does it
            // is watched to the end, and the money must still not move.
            reward.ShowDowbleRewarded(hub.CurrentReward);
            Frames(2);
            if (GetAds(W()).Showing()) {
                for (int i = 0; i < 64 * 10 && UIQuery::FindClickables(W(), "AdCloseButton").empty(); ++i) Frames(1);
                ASSERT_TRUE(Click("AdCloseButton"));
            }
            Seconds(0.5f);
            EXPECT_EQ(Money(), money + R + 300);
        }
    }
}

TEST_F(FinishSettlement, DecliningTheOfferClosesItAndRingsTheNextCall) {
    BuildSettlement();
    GameplayManager& hub = Hub();
    EndMission({MissionType::CopSmash, true, 1});
    ASSERT_TRUE(Click("FinishScreenContinue"));
    UntilBackInTheCity();
    // The decline button is hidden at first, so clicking it before this wait would fail.
    Seconds(3.0f);
    const int32_t money = Money();
    const int calls = hub.MissionCallsRung();
    ASSERT_TRUE(Click("NoThanksButton"));
    EXPECT_FALSE(Live(hub.DoubleRewardPopup));
    EXPECT_FALSE(hub.showDouble);
    // Declining rings the next call just as a paid doubling does; either way the offer must not
    // hold up the campaign.
    EXPECT_EQ(hub.MissionCallsRung(), calls + 1);
    hub.ShowDoubleRewardAd();  // the offer is closed: no video
    Frames(2);
    EXPECT_EQ(GetAds(W()).Showing(), nullptr);
    EXPECT_EQ(Money(), money);
}

// ---- Campaign steps without a finish screen --------------------------------------------------

TEST_F(FinishSettlement, MissionDoneAdvancesTheCampaignAndAnnouncesUndercoverOnceTheMapIsOpen) {
    // The notice depends on the map key, not on the campaign step: the last mission announces it
    // too, although its index stays at 3.
    const struct {
        const char* name;
        bool mapEnabled;
        int32_t mission, after;
        bool storyDone, notice;
    } cases[] = {
        {"map not yet open", false, 1, 2, false, false},
        {"map open", true, 1, 2, false, true},
        {"on the last mission", true, 3, 3, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BuildSettlement();
        GameplayManager& hub = Hub();
        // No mission is ended here, so the campaign step and the running flag are set by hand
        // before MissionDone is called directly.
        Prefs().SetInt(keys::OWMissioIndex, c.mission);
        if (c.mapEnabled) Prefs().SetString(keys::MapEnabled, "Done");
        Prefs().SetInt(keys::GarageVisited, 1);
        hub.MissionActivated = true;
        hub.MissionDone();
        EXPECT_EQ(Prefs().GetInt(keys::OWMissioIndex), c.after);
        EXPECT_EQ(Prefs().HasKey(keys::StoryMode), c.storyDone);
        EXPECT_FALSE(hub.MissionActivated);
        EXPECT_TRUE(Live(hub.Garagepoint));
        // Together with the next wait this pins the delay: nothing at 1 second, the notice there
        // by 1.25.
        Seconds(1.0f);
        EXPECT_FALSE(Live(hub.UndercoverUnlock));
        Seconds(0.25f);
        EXPECT_EQ(Live(hub.UndercoverUnlock), c.notice);
        // The key is stored only when the notice is shown. With the map closed it stays absent, so
        // the announcement is not used up early.
        EXPECT_EQ(Prefs().HasKey(keys::UndercoverCheck1), c.notice);
        if (!c.notice) continue;
        // Once: the next step does not announce it again.
        Seconds(5.0f);
        // The first notice must be gone by now, or the last check could not tell it from a second
        // one. The 1.5 seconds that follow outlast the delay measured above.
        ASSERT_FALSE(Live(hub.UndercoverUnlock));
        hub.MissionDone();
        Seconds(1.5f);
        EXPECT_FALSE(Live(hub.UndercoverUnlock));
    }
}

// ---- Videos that pay on the HUD ---------------------------------------------------------------

TEST_F(FinishSettlement, TheFreeRewardOfferAndTheVideoRepairPayWhenWatched) {
    BuildSettlement();
    GameplayManager& hub = Hub();
    // A failed ASSERT inside the lambda leaves only the lambda; the test goes on to the checks
    // after the call.
    auto watch = [&] {
        Frames(2);
        for (int i = 0; i < 64 * 10 && UIQuery::FindClickables(W(), "AdCloseButton").empty(); ++i) Frames(1);
        ASSERT_TRUE(Click("AdCloseButton"));
        Seconds(0.5f);
    };
    // Money and gold from the offer panel.
    Seconds(1.0f);
    ASSERT_TRUE(Click("ShowRewardMenu"));
    const int32_t money = Money();
    ASSERT_TRUE(Click("VideoAdsPopup/CoinsButton"));
    watch();
    EXPECT_EQ(Money(), money + 500);
    EXPECT_EQ(Visible(hub.MiniNotificationText), "Cash added!");
    // TotalGold is a stored field, so it is refreshed before both readings; otherwise the
    // difference of 10 could come from an old value.
    Credits().UpdateCredits();
    const int32_t gold = Credits().TotalGold;
    // The panel is not opened again: it has to stay up after the first video has paid.
    ASSERT_TRUE(Click("VideoAdsPopup/GoldButton"));
    watch();
    Credits().UpdateCredits();
    EXPECT_EQ(Credits().TotalGold, gold + 10);
    ASSERT_TRUE(Click("HideRewardMenu"));
    EXPECT_FALSE(Live(hub.VideoAdsPopup));

    // The repair video during a delivery restores the car; outside one it restores nothing.
    for (bool delivering : {true, false}) {
        SCOPED_TRACE(delivering ? "during a delivery" : "outside a delivery");
        // Both the hub's running kind and the mission controller's kind are set, so they agree.
        // The mission counts as active in both passes, which leaves the kind as the only
        // difference.
        hub.RunningMissionType = Calls().missionType = delivering ? MissionType::Delivery : MissionType::Race;
        hub.MissionActivated = true;
        hub.Damage = 40;
        hub.RepairCount = 1;
        hub.ShowRepairAd();
        // The repair is used up when the video is asked for, before it has been watched, and
        // outside a delivery as well.
        EXPECT_EQ(hub.RepairCount, 0);
        watch();
        EXPECT_EQ(hub.Damage, delivering ? 100 : 40);
    }
}

}  // namespace
}  // namespace sl::testing
