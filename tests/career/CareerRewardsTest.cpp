// The career's rewards: the rank bar, the prize wheel, the reward chain and the career videos,
// the hub's welcome gate, and the career garage and language picker scenes.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "../FrameStep.h"
#include "ads/AdNetworks.h"
#include "career/CreditManager.h"
#include "career/GameManager.h"
#include "career/OvraReward.h"
#include "career/PickerWheel.h"
#include "career/RankManager.h"
#include "career/RewardManager.h"
#include "career/SpinWheel.h"
#include "content/Scenes.h"
#include "platform/GameObject.h"
#include "platform/Preferences.h"
#include "platform/World.h"
#include "platform/ads/AdsSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIQuery.h"
#include "profile/ProfileKeys.h"

namespace sl::test {
namespace career_rewards_test {

// Both the rank and the threshold stop at this value in the rows below.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// A career screen loaded in a world whose AdMob always fills quickly with 2 s videos.
struct Career {
    // Passing welcomed = false leaves the profile of a newcomer, and fill = 0 gives a network that
    // never has a video. The preferences are written before Load so that the scene finds them when
    // it starts.
    explicit Career(const char* scene, bool welcomed = true, float fill = 1.0f) {
        content::RegisterScenes(world);
        Preferences& p = world.Prefs();
        p.SetString(keys::ExitAd, "No");
        if (welcomed) {
            p.SetString(keys::Welcome, "Done");
            p.SetString(keys::PlayerEdit, "Shown");
        }
        world.Scenes().Load(scene);
        world.Step(kFrame);
        AdNetworkSettings s;
        s.fillRate = fill;
        // Equal bounds fix the wait at 0.25 s, so the half-second runs in this struct are long
        // enough for an answer to a load request.
        s.minLatency = s.maxLatency = 0.25f;
        // The length matters to Watch: its default of 2.5 s outlasts the video, while Watch(1.0f)
        // closes it halfway.
        s.rewardedLength = 2.0f;
        GetAds(world).Configure({{adnet::AdMob, s}});
        // The scene made its own load request before the network was configured, so the video is
        // asked for again here. A scene without this component skips the step.
        if (OvraReward* v = Videos()) {
            v->LoadVideo();
            world.RunFor(0.5f);
        }
    }
    // These four look the component up on every call instead of keeping a pointer, so they still
    // work after a test loads another scene. They give null when the scene has no such component.
    OvraReward* Videos() const { return world.FindComponent<OvraReward>(); }
    SpinWheel* Spin() const { return world.FindComponent<SpinWheel>(); }
    PickerWheel* Wheel() const { return world.FindComponent<PickerWheel>(); }
    RewardManager* Chain() const { return world.FindComponent<RewardManager>(); }
    // Hidden objects too.
    GameObject* At(const std::string& path) const {
        // The path is taken from the canvas down. Going through FindChild is what reaches hidden
        // objects, and tests rely on that to switch screens on with SetActive.
        GameObject* canvas = world.FindPath("Canvas");
        return canvas ? canvas->FindChild(path) : nullptr;
    }
    bool Shown(const std::string& path) const {
        GameObject* o = At(path);
        // Existing isn't enough: the object must also be live. A wrong path gives false as well,
        // just like a hidden object.
        return o && o->IsLive();
    }
    // A missing object or Text yields a marker naming the path, so a failed comparison prints
    // where it looked. One test also compares with that marker to prove that nothing sits at a
    // path.
    std::string TextAt(const std::string& path) const {
        GameObject* o = At(path);
        const Text* t = o ? o->GetComponent<Text>() : nullptr;
        return t ? t->GetText() : "(none at " + path + ")";
    }
    // False covers three cases: no object, no Button on it, or a button that is switched off. A
    // check for false therefore proves most when the same path is expected to be true elsewhere.
    bool Interactable(const std::string& path) const {
        GameObject* o = At(path);
        const Button* b = o ? o->GetComponent<Button>() : nullptr;
        return b && b->IsInteractable();
    }
    // Money and points are read from the stored profile, not from a label, so the tests can
    // compare what is stored with what is shown.
    int32_t Money() const { return world.Prefs().GetInt(keys::Money); }
    int32_t Points() const { return world.Prefs().GetInt(keys::TotalPoints); }
    // The video on the screen plays to its end (or is closed after `seconds`), then the player
    // closes it and the next video loads.
    void Watch(float seconds = 2.5f) {
        // A failed ASSERT leaves only this function, and the calling test carries on with its next
        // line.
        ASSERT_NE(GetAds(world).Showing(), nullptr) << "a video shows";
        world.RunFor(seconds);
        GetAds(world).CloseShowingAd();
        world.RunFor(0.5f);  // and the next video loads
    }
    // Steps until the wheel stops, but for at most 320 frames, so a wheel that never rests can't
    // hang the test. The extra frame at the end gives the rest of the screen a turn after the
    // landing.
    void SpinToRest() {
        for (int f = 0; f < 64 * 5 && Wheel()->IsSpinning(); ++f) world.Step(kFrame);
        world.Step(kFrame);
    }
    // The const helpers above hand out pointers that can be changed, and mutable lets them search
    // the world for those.
    mutable World world{7};
};

// ============================================================================================
// The rank bar
// ============================================================================================

TEST(RankBar, PointsFillTheBarRankUpOnAFullBarAndCarryOn) {
    // Each RankProgress reads rank, threshold, points in the bar. In the row of three ranks, 480
    // points pay for bars of 100, 150 and 225, and the 5 left go into a bar of 337. A threshold of
    // 1 stays 1, since the whole part of 1.5 is 1, so there every point is worth a rank until the
    // rank reaches kMax. The last row would need 2,250,000,000, which is more than an int32_t
    // holds, so the threshold stops at kMax.
    const struct {
        const char* name;
        RankProgress from;
        int64_t points;
        RankProgress to;
    } rows[] = {
        {"part of a bar", {0, 100, 0}, 50, {0, 100, 50}},
        {"exactly a full bar ranks up", {0, 100, 0}, 100, {1, 150, 0}},
        {"topping up a bar exactly", {2, 100, 90}, 10, {3, 150, 0}},
        {"one short of the bar", {0, 100, 0}, 99, {0, 100, 99}},
        {"three ranks at once, the rest in the next bar", {0, 100, 0}, 100 + 150 + 225 + 5, {3, 337, 5}},
        {"no points", {4, 337, 12}, 0, {4, 337, 12}},
        {"negative points count as none", {4, 337, 12}, -50, {4, 337, 12}},
        {"a threshold of 0 counts as 1", {0, 0, 0}, 1, {1, 1, 0}},
        {"a negative threshold counts as 1, every point a rank", {0, -5, 0}, 3, {3, 1, 0}},
        {"a negative bar counts as empty", {1, 100, -40}, 60, {1, 100, 60}},
        {"a stored bar past its threshold ranks up", {1, 100, 130}, 0, {2, 150, 30}},
        {"a threshold of 1 with huge points stops at the top rank", {0, 1, 0}, int64_t{5} * kMax, {kMax, 1, 0}},
        {"the top rank keeps the bar short of full", {kMax, 100, 0}, 500, {kMax, 100, 99}},
        {"a huge threshold stops at the largest int", {0, 1'500'000'000, 0}, 1'500'000'000, {1, kMax, 0}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const RankProgress got = CreditRankPoints(r.from, r.points);
        EXPECT_EQ(got.rank, r.to.rank);
        EXPECT_EQ(got.pointsToNext, r.to.pointsToNext);
        EXPECT_EQ(got.last, r.to.last);
    }
    // 225 * 1.5 is 337.5 and the half is dropped. The table above relies on the same rounding.
    EXPECT_EQ(NextRankThreshold(225), 337) << "the whole part of 1.5 times";
}

// The stored result and the shown one are checked apart: the profile must be final after the first
// frame, while the bar and label take their time. A player who leaves in the middle of the count
// therefore loses nothing.
TEST(RankBar, TheResultsStoreTheFinalRankAtOnceAndOnlyTheBarCountsUp) {
    World world;
    content::RegisterScenes(world);
    Preferences& p = world.Prefs();
    // These values stand for a finished event and must be in the profile before Stats loads,
    // because the results are already worked out after its first frame.
    p.SetString(keys::WinStatus, "Win");
    p.SetInt(keys::CurrentPoints, 250);
    p.SetInt(keys::CurrentRank, 2);
    p.SetInt(keys::PointsToNextRank, 100);
    p.SetInt(keys::LastPoints, 50);
    world.Scenes().Load("Stats");
    world.Step(kFrame);
    // 50 + 250: 100 to rank 3, 150 to rank 4, 50 into the bar of 225.
    EXPECT_EQ(p.GetInt(keys::CurrentRank), 4);
    EXPECT_EQ(p.GetInt(keys::PointsToNextRank), 225);
    EXPECT_EQ(p.GetInt(keys::LastPoints), 50);
    // The slider is stored as the filled share of the new bar, here about 0.22, and not as points.
    EXPECT_FLOAT_EQ(p.GetFloat(keys::SliderVal), 50.0f / 225.0f);
    EXPECT_EQ(p.GetInt(keys::TotalPoints), 250) << "the style points are counted once";
    EXPECT_EQ(world.FindPath("Canvas/StatsScreen/RankLabel")->GetComponent<Text>()->GetText(), "RANK 2")
        << "the label counts up from the rank the player had";
    const RankManager* rank = world.FindComponent<RankManager>();
    ASSERT_NE(rank, nullptr);
    std::vector<int32_t> ranksShown;
    for (int f = 0; f < 64 * 4; ++f) {
        world.Step(kFrame);
        // A rank is noted only when it differs from the last one noted. The list {2, 3, 4} thus
        // proves that the count passes through every rank in order and never steps back.
        if (ranksShown.empty() || ranksShown.back() != rank->Shown.rank) ranksShown.push_back(rank->Shown.rank);
    }
    EXPECT_EQ(ranksShown, (std::vector<int32_t>{2, 3, 4}));
    EXPECT_EQ(rank->Shown, rank->Stored);
    EXPECT_EQ(world.FindPath("Canvas/StatsScreen/RankPoints")->GetComponent<Text>()->GetText(), "50 / 225");
}

// ============================================================================================
// The prize wheel
// ============================================================================================

TEST(PrizeWheel, ASpinNeedsFiveThousandPointsAndAFreeSpinAndPaysItsPieceOnce) {
    // One row has exactly the price and the other is a single point short, which pins the
    // comparison at "at least 5000".
    const struct {
        int32_t points;
        bool open;
    } rows[] = {{5000, true}, {4999, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.points);
        Career c("Underground");
        // The points are set before the wheel screen is switched on, because the button is checked
        // right after that without a frame between.
        c.world.Prefs().SetInt(keys::TotalPoints, r.points);
        c.At("WheelScreen")->SetActive(true);
        EXPECT_EQ(c.Interactable("WheelScreen/SpinButton"), r.open);
        // This goes past the button, so the refusal for 4999 points has to come from StartSpin
        // itself.
        c.Spin()->StartSpin();
        EXPECT_EQ(c.Wheel()->IsSpinning(), r.open) << "the spin itself refuses too";
        if (!r.open) {
            EXPECT_EQ(c.Points(), 4999);
            continue;
        }
        EXPECT_EQ(c.Points(), 0) << "charged as the wheel starts";
        EXPECT_EQ(GetGameManager(c.world).SpinsAvailable, 2);
        EXPECT_EQ(c.TextAt("WheelScreen/SpinButton/Label"), "SPINNING");
        EXPECT_FALSE(c.Interactable("WheelScreen/WatchAdSpin"));
        c.Spin()->StartAdSpin();  // nothing while it turns
        c.SpinToRest();
        // The expected prize is read from the piece the wheel says it landed on, so the test
        // doesn't depend on which one that is.
        const int32_t landed = c.Wheel()->pieces[static_cast<size_t>(c.Wheel()->Landed())].Amount;
        // The piece is worked out a second time from the resting angle, so a wheel that pays one
        // piece while pointing at another fails.
        EXPECT_EQ(c.Wheel()->PieceAt(c.Wheel()->Angle()), c.Wheel()->Landed()) << "the pointer rests on the prize";
        EXPECT_EQ(c.Money(), landed);
        EXPECT_EQ(c.TextAt("WheelScreen/SpinButton/Label"), "SPIN");
        EXPECT_TRUE(c.Interactable("WheelScreen/WatchAdSpin"));
        // The money is compared again a second later to catch a payment that is repeated after the
        // wheel has come to rest.
        c.world.RunFor(1.0f);
        EXPECT_EQ(c.Money(), landed) << "paid once";
        EXPECT_EQ(c.TextAt("WheelMoney"), "(none at WheelMoney)");  // the wheel's labels live under it
        EXPECT_EQ(c.TextAt("WheelScreen/WheelMoney"), "$ " + std::to_string(landed));
    }
}

TEST(PrizeWheel, AVideoSpinIsFreeAndPaysOnceAndAVideoClosedEarlyGivesNothing) {
    Career c("Underground");
    // With 100 points a paid spin is impossible, so a spin that starts here can only come from the
    // video.
    c.world.Prefs().SetInt(keys::TotalPoints, 100);
    c.At("WheelScreen")->SetActive(true);
    ASSERT_TRUE(c.Videos()->VideoReady());

    c.Videos()->ShowSpinRewarded();
    c.Watch(1.0f);  // closed before its end
    EXPECT_FALSE(c.Wheel()->IsSpinning());
    // The extra second gives a late reward time to show up before the money is checked.
    c.world.RunFor(1.0f);
    EXPECT_EQ(c.Money(), 0);
    EXPECT_TRUE(c.Videos()->VideoReady()) << "the next video is loaded";

    c.Videos()->ShowSpinRewarded();
    c.Watch();
    EXPECT_TRUE(c.Wheel()->IsSpinning()) << "the watched video spins the wheel";
    c.SpinToRest();
    const int32_t landed = c.Wheel()->pieces[static_cast<size_t>(c.Wheel()->Landed())].Amount;
    c.world.RunFor(4.0f);
    EXPECT_EQ(c.Money(), landed) << "one spin, paid once";
    EXPECT_EQ(c.Points(), 100) << "a video spin costs no points";
    EXPECT_EQ(GetGameManager(c.world).SpinsAvailable, 3) << "nor a free spin";
}

TEST(PrizeWheel, ThreeSpinsUseUpTheRunAndANewRunHasThreeAgain) {
    Career c("Underground");
    // Three spins cost 15000 and leave 5000, the price of one more. The refusal below can
    // therefore only come from the spin count, not from a lack of points.
    c.world.Prefs().SetInt(keys::TotalPoints, 20000);
    c.At("WheelScreen")->SetActive(true);
    int32_t paid = 0;
    for (int spin = 0; spin < 3; ++spin) {
        c.Spin()->StartSpin();
        ASSERT_TRUE(c.Wheel()->IsSpinning()) << spin;
        c.SpinToRest();
        // The prize is added up after each spin, because Landed() tells only about the latest one.
        paid += c.Wheel()->pieces[static_cast<size_t>(c.Wheel()->Landed())].Amount;
    }
    EXPECT_EQ(c.Money(), paid);
    EXPECT_EQ(c.Points(), 5000);
    EXPECT_FALSE(c.Interactable("WheelScreen/SpinButton")) << "5000 points, no spins left";
    c.Spin()->StartSpin();
    EXPECT_FALSE(c.Wheel()->IsSpinning());
    EXPECT_EQ(c.Points(), 5000);

    // Another visit in the same run keeps the count; the profile never holds it.
    c.world.Scenes().Load("Underground");
    c.world.Step(kFrame);
    // The count survives a scene load because it sits in the game manager and not in the scene.
    EXPECT_EQ(GetGameManager(c.world).SpinsAvailable, 0);
    EXPECT_FALSE(c.world.Prefs().HasKey("SpinsAvailable"));
    // A second Career has a world of its own, which stands for starting the game again: the count
    // is back at 3 although nothing was stored.
    Career next("Underground");
    next.world.Prefs().SetInt(keys::TotalPoints, 20000);
    next.At("WheelScreen")->SetActive(true);
    EXPECT_EQ(GetGameManager(next.world).SpinsAvailable, 3);
    EXPECT_TRUE(next.Interactable("WheelScreen/SpinButton"));
}

// ============================================================================================
// The reward chain and the career videos
// ============================================================================================

TEST(RewardChain, FiveStepsInTurnWithAPlainOfferBetweenThatLeavesTheChainAlone) {
    Career c("Underground");
    c.At("ChainScreen")->SetActive(true);
    // The fallback of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(c.world.Prefs().GetInt(keys::ChainRewardIndex, -1), 0) << "a fresh chain stores its first step";
    const std::array<int32_t, 5> amounts = c.Chain()->reward;
    int32_t money = 0;
    for (int step = 0; step < 5; ++step) {
        SCOPED_TRACE(step);
        // Exactly one card may be open at each step. The object names count from 1 while the
        // stored index counts from 0, hence the i + 1.
        for (int i = 0; i < 5; ++i) {
            const std::string card = "ChainScreen/Step" + std::to_string(i + 1);
            EXPECT_EQ(c.Interactable(card + "/Watch"), i == step);
            EXPECT_EQ(c.Shown(card + "/Blocker"), i != step);
        }
        c.Chain()->ShowRewarded();
        c.Watch();
        money += amounts[static_cast<size_t>(step)];
        EXPECT_EQ(c.Money(), money);
        // The remainder brings the index back after the last card: (4 + 1) % 5 is 0.
        EXPECT_EQ(c.world.Prefs().GetInt(keys::ChainRewardIndex), (step + 1) % 5);
        EXPECT_TRUE(c.Shown("RewardReceived"));
        EXPECT_EQ(c.TextAt("RewardReceived/Card/RewardAmount"), "$ " + std::to_string(amounts[static_cast<size_t>(step)]));
        // The popup is hidden by hand so that seeing it in the next round proves it was opened
        // again.
        c.At("RewardReceived")->SetActive(false);
        // The plain offer is tried in the middle of the chain, where the stored index is 2. Both a
        // step forward and a reset would show there.
        if (step == 1) {
            // The plain offer pays its own amount and the chain stays where it is.
            c.Videos()->OnClick();
            EXPECT_TRUE(c.Shown("RewardMain"));
            c.Videos()->ShowRewarded();
            EXPECT_FALSE(c.Shown("RewardMain"));
            c.Watch();
            money += c.Videos()->SimpleReward;
            EXPECT_EQ(c.Money(), money);
            EXPECT_EQ(c.world.Prefs().GetInt(keys::ChainRewardIndex), 2);
            c.At("RewardReceived")->SetActive(false);
        }
    }
    EXPECT_EQ(c.world.Prefs().GetInt(keys::ChainRewardIndex), 0) << "after the fifth step the first";

    // A chain video closed early pays nothing and keeps the step.
    c.Chain()->ShowRewarded();
    c.Watch(1.0f);
    EXPECT_EQ(c.Money(), money);
    EXPECT_EQ(c.world.Prefs().GetInt(keys::ChainRewardIndex), 0);

    // A step outside the chain changes nothing.
    c.Chain()->RewardIndex = 7;
    // The index was set to 7 directly, past the five rewards. The reward call must then leave the
    // stored step at 0.
    c.Chain()->RewardAdded();
    EXPECT_EQ(c.world.Prefs().GetInt(keys::ChainRewardIndex), 0);
}

TEST(RewardChain, AStoredStepOutsideTheChainStartsItOverAndIsStoredSo) {
    // The values are the one just below the range, the first one past its end, and one far
    // outside.
    for (const int32_t stored : {-1, 5, 90}) {
        SCOPED_TRACE(stored);
        World world;
        content::RegisterScenes(world);
        world.Prefs().SetInt(keys::ChainRewardIndex, stored);
        world.Scenes().Load("Underground");
        world.Step(kFrame);
        world.FindPath("Canvas")->FindChild("ChainScreen")->SetActive(true);
        EXPECT_EQ(world.FindComponent<RewardManager>()->RewardIndex, 0);
        // The fallback of -2 is neither the expected step nor one of the values tried, so reading
        // 0 proves that the corrected step was written back.
        EXPECT_EQ(world.Prefs().GetInt(keys::ChainRewardIndex, -2), 0);
        EXPECT_TRUE(world.FindPath("Canvas/ChainScreen/Step1/Watch")->GetComponent<Button>()->IsInteractable());
    }
}

TEST(CareerVideos, WithNoVideoThePlayerIsToldAndNothingIsPaid) {
    // The fill rate of 0 makes every load fail. The welcome argument is spelled out only because
    // the rate comes after it.
    Career c("Underground", true, 0.0f);
    c.Videos()->OnClick();
    c.Videos()->ShowRewarded();
    EXPECT_TRUE(c.Shown("NoAds"));
    EXPECT_FALSE(c.Shown("RewardMain"));
    // Two seconds is the length of a whole video, so a reward paid without one would have shown up
    // by now.
    c.world.RunFor(2.0f);
    EXPECT_EQ(c.Money(), 0);
    EXPECT_EQ(GetAds(c.world).Network(adnet::AdMob).LoadRequests(), 3)
        << "the scene's load, the test's, and one more for the request";
}

TEST(CareerVideos, BailAndTheSkippedWaitReachThePoliceScreenOnceAndTheFavourVideoLaunches) {
    Career c("Underground");
    int bails = 0, waits = 0;
    // Nothing wired yet: the grant is skipped with a line.
    c.Videos()->ShowSimpleRewarded();
    c.Watch();
    EXPECT_TRUE(c.world.GetLog().Contains("OvraReward: no police screen to pay the bail on; skipped"));
    c.world.RunFor(1.0f);
    // The two callbacks only count their calls, so the checks below show that each kind of video
    // reaches its own callback and not the other.
    c.Videos()->SetPoliceScreen([&] { ++bails; }, [&] { ++waits; });
    c.Videos()->ShowSimpleRewarded();
    c.Watch();
    c.world.RunFor(1.0f);
    c.Videos()->ShowSkipRewarded();
    c.Watch();
    c.world.RunFor(1.0f);
    // Exactly 1 also shows that the earlier grant, skipped while nothing was wired, isn't made up
    // for later.
    EXPECT_EQ(bails, 1);
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(c.Money(), 0) << "neither pays money";

    // The flag is cleared first, so finding it true afterwards is the video's doing.
    GetGameManager(c.world).isWin = false;
    GetLoadingLevel(c.world).Level = "Runway";
    c.Videos()->ShowWinRewarded();
    c.Watch();
    EXPECT_TRUE(GetGameManager(c.world).isWin);
    // Only leaving the hub is checked, not the name of the scene that follows.
    EXPECT_NE(c.world.Scenes().ActiveName(), "Underground") << "the event is on its way";
}

// ============================================================================================
// The welcome gate
// ============================================================================================

TEST(WelcomeGate, ANewcomerMeetsTheWelcomeCardThenOnlyTheWelcomeEvent) {
    // With welcomed = false neither the welcome nor the profile card is marked as done, so the hub
    // opens as it does for a new profile.
    Career c("Underground", false);
    EXPECT_TRUE(c.Shown("CareerHub/WelcomeScreen"));
    EXPECT_FALSE(c.Shown("CareerHub/DragLine"));
    // at(0) throws when nothing matches, so a missing button is reported as a failure and not read
    // past the end of the list.
    ASSERT_TRUE(UIQuery::Click(*UIQuery::FindClickables(c.world, "GotIt").at(0)));
    // Two keys work together here. ShowWelcome records that the card was seen, while Welcome,
    // which this test never sets, is the one that opens the hub.
    EXPECT_EQ(c.world.Prefs().GetString(keys::ShowWelcome), "Done");
    EXPECT_FALSE(c.Shown("CareerHub/WelcomeScreen"));
    EXPECT_TRUE(c.Shown("PlayerEdit")) << "the profile card, once";
    EXPECT_EQ(c.world.Prefs().GetString(keys::PlayerEdit), "Shown");
    c.At("PlayerEdit")->SetActive(false);

    EXPECT_TRUE(c.Shown("CareerHub/WelcomeEvent"));
    EXPECT_TRUE(c.Shown("CareerHub/DragLine"));
    // The line is visible but its button is off, so Shown and Interactable have to be checked
    // separately.
    EXPECT_FALSE(c.Interactable("CareerHub/DragLine/RaceButton")) << "the lines wait for the welcome event";
    EXPECT_FALSE(c.Shown("CareerHub/DragLine/Next"));
    EXPECT_FALSE(c.Shown("CareerHub/BackButton"));
    EXPECT_TRUE(c.Interactable("CareerHub/WelcomeEvent/WelcomeLater")) << "but the city is one tap away";

    // A second visit skips the card; the gate stays.
    c.world.Scenes().Load("Underground");
    // The reload uses the same world, so the profile written on the first visit is still there.
    c.world.Step(kFrame);
    EXPECT_FALSE(c.Shown("CareerHub/WelcomeScreen"));
    EXPECT_FALSE(c.Shown("PlayerEdit"));
    EXPECT_TRUE(c.Shown("CareerHub/WelcomeEvent"));

    ASSERT_TRUE(UIQuery::Click(*UIQuery::FindClickables(c.world, "WelcomeRace").at(0)));
    const GameManager& gm = GetGameManager(c.world);
    EXPECT_EQ(gm.GameType, "Mission");
    EXPECT_TRUE(gm.isTutorial);
    EXPECT_TRUE(gm.isWin);
    EXPECT_EQ(gm.MissionIndex, -1);
    EXPECT_EQ(gm.MissionName, "WelcomeMission");
    EXPECT_EQ(GetCarIndices(c.world).PlayerIndex, 0);
    EXPECT_EQ(GetLoadingLevel(c.world).Level, "DriftRunway");
    EXPECT_EQ(c.world.Prefs().GetInt(keys::CurrentMoney), 1500);
    // The mission data is checked straight after the click, but the active scene is checked one
    // frame later.
    c.world.Step(kFrame);
    EXPECT_EQ(c.world.Scenes().ActiveName(), "Loading");
}

TEST(WelcomeGate, OnceTheWelcomeEventIsWonTheHubOpens) {
    Career c("Underground", false);
    // Writing the key directly stands for winning the event. The constructor has already loaded
    // the hub without it, so the scene must be loaded again to take notice.
    c.world.Prefs().SetString(keys::Welcome, "Done");
    c.world.Scenes().Load("Underground");
    c.world.Step(kFrame);
    EXPECT_FALSE(c.Shown("CareerHub/WelcomeScreen"));
    EXPECT_FALSE(c.Shown("CareerHub/WelcomeEvent"));
    // The card was never tapped away in this profile, yet it is marked as seen, so it won't turn
    // up later.
    EXPECT_EQ(c.world.Prefs().GetString(keys::ShowWelcome), "Done");
    EXPECT_TRUE(c.Shown("PlayerEdit")) << "the profile card is offered once after the win";
    EXPECT_TRUE(c.Interactable("CareerHub/DragLine/RaceButton"));
    EXPECT_TRUE(c.Shown("CareerHub/DragLine/Next"));
    EXPECT_TRUE(c.Shown("CareerHub/BackButton"));
    // Another load of the same profile proves the "once": the card offered on the last visit must
    // stay away.
    c.world.Scenes().Load("Underground");
    c.world.Step(kFrame);
    EXPECT_FALSE(c.Shown("PlayerEdit"));
}

// ============================================================================================
// The career garage and the language picker
// ============================================================================================

TEST(CareerGarage, BuysAStepPaintsTheCarAndLeadsBackToTheHub) {
    Career c("Garage");
    Preferences& p = c.world.Prefs();
    EXPECT_TRUE(c.Shown("CareerGarage/SpeedRow"));
    // The button is named by its full path, which ties the click to the speed row.
    ASSERT_TRUE(UIQuery::Click(*UIQuery::FindClickablesByPath(c.world, "Canvas/CareerGarage/SpeedRow/Buy").at(0)));
    EXPECT_TRUE(c.Shown("CareerGarage/GaragePrompt")) << "no money: the prompt, nothing bought";
    ASSERT_TRUE(UIQuery::Click(*UIQuery::FindClickables(c.world, "PromptCash").at(0)));
    EXPECT_TRUE(c.Shown("RewardMain")) << "the prompt offers the quick-cash video";
    c.At("RewardMain")->SetActive(false);
    // From 1000 the first step takes 250 and leaves 750. The row must then show the price of the
    // following step, 550.
    p.SetInt(keys::Money, 1000);
    ASSERT_TRUE(UIQuery::Click(*UIQuery::FindClickablesByPath(c.world, "Canvas/CareerGarage/SpeedRow/Buy").at(0)));
    c.world.Step(kFrame);
    EXPECT_EQ(c.Money(), 750);
    EXPECT_EQ(c.TextAt("CareerGarage/GarageMoney"), "$ 750");
    EXPECT_EQ(c.TextAt("CareerGarage/SpeedRow/Price"), "550");

    ASSERT_TRUE(UIQuery::Click(*UIQuery::FindClickablesByPath(c.world, "Canvas/CareerGarage/Swatches/Swatch4").at(0)));
    c.world.Step(kFrame);
    // The paint is stored per car as the number of the swatch. The fallback of -1 shows whether
    // anything was written.
    EXPECT_EQ(p.GetInt(keys::CarKey("Vanta", keys::car::CareerColor), -1), 4);

    ASSERT_TRUE(UIQuery::Click(*UIQuery::FindClickables(c.world, "ToHub").at(0)));
    c.world.RunFor(1.0f);
    // The hub is the loading target, while the scene check asks only that the garage has been
    // left.
    EXPECT_EQ(GetLoadingLevel(c.world).Level, "Underground");
    EXPECT_NE(c.world.Scenes().ActiveName(), "Garage");
}

TEST(CareerLogo, TheFirstVisitAsksForALanguageAndTheNextGoesStraightOn) {
    // A new world has no stored language, which is what makes the logo scene stop and ask.
    World world;
    content::RegisterScenes(world);
    world.Scenes().Load("Logo");
    world.RunFor(0.25f);
    ASSERT_TRUE(world.FindPath("Canvas/Logo/LanguageSelection")->IsLive());
    ASSERT_TRUE(UIQuery::Click(*UIQuery::FindClickables(world, "LogoContinue").at(0)));
    // Only the presence of a choice is checked, so the test holds whichever language is
    // preselected.
    EXPECT_FALSE(world.Prefs().GetString(keys::SelectedLanguage).empty());
    world.RunFor(0.25f);
    EXPECT_NE(world.Scenes().ActiveName(), "Logo");
    EXPECT_EQ(GetLoadingLevel(world).Level, "Underground");

    // The same world is used again, so the language stored by the first visit is found and nobody
    // has to tap this time.
    world.Scenes().Load("Logo");
    world.RunFor(0.25f);
    EXPECT_NE(world.Scenes().ActiveName(), "Logo") << "a stored choice goes on at once";
}

}  // namespace career_rewards_test
}  // namespace sl::test
