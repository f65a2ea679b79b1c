// A new player's first mission, end to end, in the real open world: the first call rings with
// its portrait and subtitles, the race point shows as the voice ends, the autopilot drives into
// it, the race is accepted, raced and won; the finish screen comes 0.7 s after the end and an
// interstitial after it; the settlement pays, adds 10 rank points and moves the campaign on;
// the double reward is offered, watched and paid; the car is back in the city and the next
// call rings.
#include <gtest/gtest.h>

#include <string>

#include "ads/AdScene.h"
#include "content/AdsObjects.h"
#include "missions/OWMissionManager.h"
#include "platform/ads/AdsSystem.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicles/AIDriver.h"
#include "platform/vehicles/Autopilot.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSceneManager.h"
#include "progression/OWCreditManager.h"
#include "progression/OWRankManager.h"
#include "world/OpenWorldFixture.h"
#include "profile/ProfileKeys.h"

namespace sl::testing {
namespace {

class TypicalMission : public OpenWorldFixture {
protected:
    // Steps frames until done() holds; false after `bound` seconds of game time.
    template <typename F>
    bool Until(F done, float bound) {
        for (int i = 0; i < static_cast<int>(bound * 64.0f); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    int32_t Money() {
        OWCreditManager& credits = *Hub().creditsManager;
        credits.UpdateCredits();
        return credits.TotalMoney;
    }
    // Lets the video on the screen play to its end and presses its close button.
    void WatchToTheEnd() {
        ASSERT_TRUE(Until([this] { return !UIQuery::FindClickables(W(), "AdCloseButton").empty(); },
                          30.0f));
        ASSERT_TRUE(Click("AdCloseButton"));
        Frames(1);
    }
    const AdsSystem& Ads() { return GetAds(W()); }
};

TEST_F(TypicalMission, AFreshProfilesFirstCallRaceWinAndDoubleRewardEndToEnd) {
    // Both networks as a test sets them: AdMob always fills, Yandex never. The interstitial
    // object comes from the loading scene in the game; here it is made before the world's.
    // The profile is fresh but for the exit-ad flag (its own test is ExitAdTest).
    const content::AdsData ads = test::Data(test::Network(1.0f, 0.25f), test::Network(0.0f, 0.25f));
    Start([this, &ads](Preferences& p) {
        p.SetString(keys::ExitAd, "No");
        content::AddInterstitialAd(W(), ads);
    });
    RunIntroToInitialPlay();
    RunInitialPlayToSpawnStart();
    GameplayManager& hub = Hub();
    OWMissionManager& calls = *hub.missionManager;

    // ---- The first call: portrait, card, voice and subtitles at their delays --------------------
    ASSERT_TRUE(Until([&] { return calls.CallActivated; }, 10.0f));
    EXPECT_TRUE(Live("CallTagBase"));
    EXPECT_EQ(calls.CurrentMission, 0);
    EXPECT_EQ(calls.PlayerPic->sprite, "PortraitRico");
    EXPECT_EQ(calls.MissionNameLabel->GetText(), "Harbour Sprint");
    ASSERT_TRUE(calls.MissionAudio);
    EXPECT_TRUE(calls.PhoneCallAudioSource->IsPlaying());
    const OWMission& first = *calls.LoadedMission();
    ASSERT_GE(first.Subtitles.size(), 2u);
    EXPECT_EQ(calls.SubtitleLabel->GetText(), first.Subtitles[0]);
    Seconds(first.SubtitlesDelays[0]);
    Frames(1);
    EXPECT_EQ(calls.SubtitleLabel->GetText(), first.Subtitles[1]);
    GameObject& racePoint = *calls.MissionRacePonts[static_cast<size_t>(first.RacePointIndex)];
    EXPECT_FALSE(racePoint.IsLive());

    // ---- The voice ends: the race point shows ---------------------------------------------------
    ASSERT_TRUE(Until([&] { return !calls.CallActivated; }, calls.MissionAudio->length));
    EXPECT_TRUE(racePoint.IsLive());
    EXPECT_TRUE(calls.MissionShown);

    // ---- The autopilot drives into it, and the point offers the race ----------------------------
    std::string error;
    ASSERT_NE(Autopilot::Engage(W(), &error), nullptr) << error;
    VehicleController& own = *hub.SelectedCar();
    EXPECT_FALSE(Live("AcceptButton"));
    ASSERT_TRUE(Until([this] { return Live("AcceptButton"); }, 120.0f))
        << "the autopilot never reached the race point";
    EXPECT_EQ(calls.BoxTitleLabel->GetVisibleText(), "STREET RACE");

    // ---- Accept, race and win -------------------------------------------------------------------
    ASSERT_TRUE(Click("AcceptMission"));
    EXPECT_TRUE(hub.MissionActivated);
    EXPECT_FALSE(racePoint.IsLive());
    ASSERT_TRUE(Until([&] { return hub.RaceRunning && hub.AICar; }, 2.0f));
    // The rival drives at the first race's pace from the campaign, slow enough for the starter
    // car under the autopilot.
    EXPECT_LT(first.RivalPace, 1.0f);
    EXPECT_FLOAT_EQ(hub.AICar->GetComponent<AIDriver>()->pace, first.RivalPace);
    ASSERT_TRUE(Until([&] { return !hub.RaceRunning; }, 240.0f)) << "the race was never decided";
    ASSERT_TRUE(hub.isWin) << "the autopilot lost the first race";
    Autopilot::Disengage(W());
    const int32_t extra = hub.ExtraReward;
    EXPECT_GT(extra, 0) << "the checkpoints paid their bonuses";

    // ---- The finish screen 0.7 s after the end, an interstitial 1 s later -----------------------
    // The end comes inside a physics step, so the screen's frame is the one reaching 0.7 s after
    // that step, give or take a frame.
    const double end = W().GetTime().time;
    ASSERT_TRUE(Until([this] { return Live("FinishScreen"); }, 1.0f));
    EXPECT_NEAR(W().GetTime().time - end, 0.7, kFrame);
    EXPECT_EQ(Ads().Showing(), nullptr);
    ASSERT_TRUE(Until([this] { return Ads().Showing() != nullptr; }, 1.1f));
    EXPECT_NEAR(W().GetTime().time - end, 1.7, kFrame);
    EXPECT_EQ(Ads().Showing()->Format(), AdFormat::Interstitial);
    EXPECT_EQ(Ads().Showing()->NetworkName(), adnet::AdMob);
    WatchToTheEnd();

    // ---- The settlement: the reward, the campaign, 10 rank points -------------------------------
    const int32_t money = Money();
    const int32_t reward = first.Reward + extra;
    ASSERT_TRUE(Click("FinishScreenContinue"));
    EXPECT_EQ(Money(), money + reward);
    EXPECT_EQ(hub.CurrentReward, reward);
    EXPECT_EQ(Prefs().GetInt(keys::OWMissioIndex), 1);
    EXPECT_EQ(hub.rankManager->playerData->playerRankPoints, 0);
    Seconds(1.25f);
    EXPECT_EQ(hub.rankManager->playerData->playerRankPoints, 10);
    EXPECT_EQ(hub.rankManager->playerData->currentPlayerRank, 1);

    // ---- The double reward: offered, watched, paid ----------------------------------------------
    ASSERT_TRUE(Until([&] { return Live("DoubleRewardPopup"); }, 10.0f));
    EXPECT_FALSE(calls.CallActivated) << "the offer comes before the next call";
    ASSERT_TRUE(Click("ShowDoubleRewardAd"));
    Frames(1);
    ASSERT_NE(Ads().Showing(), nullptr);
    EXPECT_EQ(Ads().Showing()->Format(), AdFormat::Rewarded);
    EXPECT_EQ(Money(), money + reward) << "nothing before the video's end";
    WatchToTheEnd();
    EXPECT_EQ(Money(), money + 2 * reward);
    EXPECT_FALSE(Live("DoubleRewardPopup"));
    EXPECT_FALSE(hub.showDouble);

    // ---- The car back in the city, the next call ringing ----------------------------------------
    EXPECT_EQ(VehicleSceneManager::GetPlayerVehicle(W()), &own);
    EXPECT_TRUE(own.CanControl());
    EXPECT_FALSE(hub.MissionActivated);
    EXPECT_TRUE(calls.CallActivated);
    EXPECT_EQ(calls.CurrentMission, 1);
    EXPECT_EQ(calls.MissionNameLabel->GetText(), calls.Missions[1].MissionName);
}

}  // namespace
}  // namespace sl::testing
