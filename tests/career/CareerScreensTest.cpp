// The career screens: the hub's cards and their locks, launching an event, the results screen's
// count and payout, settling a result, and the main menu's way in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../FrameStep.h"
#include "career/CareerEvents.h"
#include "career/CareerHub.h"
#include "career/GameManager.h"
#include "career/StatsScreen.h"
#include "content/Scenes.h"
#include "menus/MenuManager.h"
#include "platform/GameObject.h"
#include "platform/Preferences.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "profile/ProfileKeys.h"

namespace sl::test {
namespace career_screens_test {

// Builds three cards whose numbers tell them apart: card 1, for instance, has index 1, a reward of
// 2000 and enemy car 1. The tests take a single card out of the line and set whatever else they
// need on it, since the other fields keep their defaults.
std::vector<CareerEvent> Line(bool drift) {
    std::vector<CareerEvent> line;
    for (int i = 0; i < 3; ++i) {
        CareerEvent e;
        e.MissionName = std::string(drift ? "Drift " : "Drag ") + std::to_string(i);
        e.myMissionIndex = i;
        e.MissionReward = 1000 * (i + 1);
        e.EnemyCarIndex = i;
        e.isDrift = drift;
        line.push_back(e);
    }
    return line;
}

// The text at a path under the scene's canvas.
std::string Shown(World& world, const std::string& path) {
    GameObject* o = world.FindPath("Canvas/" + path);
    // A missing object, or one without a Text, comes back as a marker string, so a wrong path
    // fails the caller's comparison with a readable message and does not dereference null.
    if (!o) return "(missing " + path + ")";
    const Text* t = o->GetComponent<Text>();
    return t ? t->GetText() : "(no text)";
}

TEST(CareerLine, AFreshProfileSeedsTheLineAndTheCardStaysOnTheLastAfterTheLastWin) {
    World world;
    Preferences& prefs = world.Prefs();
    const std::vector<CareerEvent> drag = Line(false);
    // SelectedCard writes as well as reads: on an empty profile this call is what stores the drag
    // line's key, so it has to come before the two key checks below.
    EXPECT_EQ(SelectedCard(prefs, drag), 0);
    ASSERT_TRUE(prefs.HasKey(keys::CurrentMission)) << "the first card stores its own index";
    EXPECT_FALSE(prefs.HasKey(keys::CurrentDriftMission)) << "each line seeds its own key";

    // The card follows the progress until it reaches the last index, 2, and stays there: progress
    // 1 shows card 1, while 3 and 7 both show card 2. The last card opens once the progress
    // reaches its own index, so 2 is the first row where it is unlocked.
    const struct {
        int32_t progress;
        int32_t card;
        bool lastLocked;
    } rows[] = {{0, 0, true}, {1, 1, true}, {2, 2, false}, {3, 2, false}, {7, 2, false}};
    for (const auto& r : rows) {
        prefs.SetInt(keys::CurrentMission, r.progress);
        EXPECT_EQ(SelectedCard(prefs, drag), r.card) << "progress " << r.progress;
        // The row's progress reaches the lock check through the preferences, so the card and the
        // lock are both judged from the same stored number.
        EXPECT_EQ(IsLocked(drag.back(), LineProgress(prefs, false, 0)), r.lastLocked) << "progress " << r.progress;
    }
}

TEST(CareerLaunch, TheCardSetsTheEventUpAndTheFavourFollowsItsRules) {
    // The number seeds the world's draws, which makes the count of favoured launches further down
    // repeatable.
    World world(11);
    world.Prefs().SetInt(keys::SelectedIndex, 0);
    CareerEvent drag = Line(false)[1];
    // A forced card is favoured whatever the draw says, so the true expected from PrepareEvent
    // does not depend on the seed.
    drag.forcedWin = true;
    drag.MissionTime = 40;
    EXPECT_TRUE(PrepareEvent(world, drag));
    // This reference is kept and read again inside the loop below. That works because
    // GetGameManager hands out the world's own object, so later PrepareEvent calls show through
    // it.
    const GameManager& gm = GetGameManager(world);
    EXPECT_EQ(gm.GameType, "Mission");
    EXPECT_EQ(gm.MissionName, "Drag 1");
    EXPECT_EQ(gm.MissionIndex, 1);
    EXPECT_EQ(gm.MissionTime, 40);
    EXPECT_FALSE(gm.isDrift);
    // The reward of card 1, 1000 * (1 + 1), is parked as the current prize. It is not yet part of
    // the player's money, which SettleEvent pays out after the race.
    EXPECT_EQ(world.Prefs().GetInt(keys::CurrentMoney), 2000);
    EXPECT_EQ(GetCarIndices(world).EnemyIndex, 1);
    const std::string level = GetLoadingLevel(world).Level;
    // A drag card may open either of two scenes, so both are accepted and the check does not hang
    // on which one is drawn.
    EXPECT_TRUE(level == "Runway" || level == "Track1") << level;

    // A car below the event's minimum is never favoured by the draw; a drift card opens a drift
    // scene; an ordinary card is favoured now and then.
    CareerEvent drift = Line(true)[0];
    // The selected car was stored as 0 at the top, and 0 is below this 2, so all sixty launches of
    // the drift card must come back without favour.
    drift.maxCarForMission = 2;
    CareerEvent plain = Line(false)[0];
    int favoured = 0;
    for (int i = 0; i < 60; ++i) {
        EXPECT_FALSE(PrepareEvent(world, drift));
        const std::string scene = GetLoadingLevel(world).Level;
        EXPECT_TRUE(scene == "DriftRunway" || scene == "DriftLondon") << scene;
        EXPECT_TRUE(gm.isDrift);
        // No results screen runs here, so the flag is cleared by hand after both launches. Each
        // PrepareEvent call in the loop then starts from the same unfavoured state.
        GetGameManager(world).isWin = false;  // as the results screen leaves it
        favoured += PrepareEvent(world, plain) ? 1 : 0;
        GetGameManager(world).isWin = false;
    }
    // The bounds are loose on purpose: 6 to 44 favoured launches out of 60 pass. They show that
    // the draw goes both ways without pinning down its exact odds.
    EXPECT_GT(favoured, 5);
    EXPECT_LT(favoured, 45);
}

TEST(CareerSettle, AWinPaysAndMovesItsLineOnlyForwardAndALossPaysNothing) {
    // Every row starts from the same profile: 1500 in money, a prize of 700, the drag line at 2
    // and the drift line at 1. A win moves a line only if the event's index equals that line's
    // progress, so index 2 takes the drag line from 2 to 3, while index 0 is paid but moves
    // nothing.
    const struct {
        const char* name;
        const char* status;
        bool drift;
        bool tutorial;
        int32_t index;
        // These are the values expected after settling, not the starting ones.
        int32_t money, line, driftLine;
        // Tells whether the event's own name ends up as a key holding "Win". That happens just in
        // the rows where the line moves, so a replayed event and the welcome event leave no such
        // key.
        bool keyWon;
    } rows[] = {
        {"a won drag event at the line", "Win", false, false, 2, 1500 + 700, 3, 1, true},
        {"a won drift event at the line", "Win", true, false, 1, 1500 + 700, 2, 2, true},
        {"a won event behind the line", "Win", false, false, 0, 1500 + 700, 2, 1, false},
        {"the won welcome event", "Win", false, true, -1, 1500 + 700, 2, 1, false},
        {"a lost event", "Failed", false, false, 2, 1500, 2, 1, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // A new world for each row keeps one row's payout and progress from reaching the next.
        World world;
        content::RegisterScenes(world);
        Preferences& prefs = world.Prefs();
        prefs.SetInt(keys::Money, 1500);
        prefs.SetInt(keys::CurrentMoney, 700);
        prefs.SetInt(keys::CurrentMission, 2);
        prefs.SetInt(keys::CurrentDriftMission, 1);
        prefs.SetString(keys::WinStatus, r.status);
        prefs.SetInt(keys::CurrentPoints, 900);
        prefs.SetString(keys::CurrentTime, "00:12:3");
        GameManager& gm = GetGameManager(world);
        gm.GameType = "Mission";
        gm.isDrift = r.drift;
        gm.isTutorial = r.tutorial;
        // The favour flag is true even in the lost row. The payout therefore has to follow the
        // stored WinStatus, and a settlement that looked at this flag would pay the loser.
        gm.isWin = true;
        gm.MissionIndex = r.index;
        gm.MissionName = "Event";

        // This one call does all the settling, and the checks below read what it left behind. The
        // return value is the name of the scene to go to next, the same for a win and a loss.
        EXPECT_EQ(SettleEvent(world), "Garage") << "the results lead on to the career garage";
        EXPECT_EQ(prefs.GetInt(keys::Money), r.money);
        EXPECT_EQ(prefs.GetInt(keys::CurrentMission), r.line);
        EXPECT_EQ(prefs.GetInt(keys::CurrentDriftMission), r.driftLine);
        EXPECT_EQ(prefs.GetString("Event") == "Win", r.keyWon);
        const bool won = std::string(r.status) == "Win";
        EXPECT_EQ(prefs.GetInt(keys::CurrentMoney), won ? 0 : 700) << "a lost prize waits for the next launcher";
        EXPECT_EQ(prefs.GetString(keys::WinStatus), won ? "" : "Failed");
        // Points and time are cleared after a win and after a loss alike, unlike the prize and the
        // status, which a loss leaves in place.
        EXPECT_EQ(prefs.GetInt(keys::CurrentPoints), 0);
        EXPECT_EQ(prefs.GetString(keys::CurrentTime), "");
        // All three flags are reset whatever the outcome, so the next event does not inherit this
        // one's favour, drift mode or tutorial mode.
        EXPECT_FALSE(gm.isWin);
        EXPECT_FALSE(gm.isDrift);
        EXPECT_FALSE(gm.isTutorial);
    }
}

// A prize that is not a whole number of steps: the count ends on it, not past it.
TEST(StatsScreen, CountsUpToThePrizeAddsThePointsAndContinuesToTheHub) {
    World world;
    content::RegisterScenes(world);
    Preferences& prefs = world.Prefs();
    prefs.SetString(keys::WinStatus, "Win");
    prefs.SetInt(keys::CurrentMoney, 1003);
    prefs.SetInt(keys::CurrentPoints, 250);
    prefs.SetInt(keys::TotalPoints, 100);
    prefs.SetString(keys::CurrentTime, "00:14:2");
    prefs.SetInt(keys::Money, 10);
    GetGameManager(world).GameType = "Mission";
    world.Scenes().Load("Stats");
    // One frame is enough for the verdict and the points: 250 earned on top of 100 gives 350, both
    // on screen and in the profile. The time is still a placeholder at this moment.
    world.Step(kFrame);
    EXPECT_EQ(Shown(world, "StatsScreen/RaceStatus"), "You Win");
    EXPECT_EQ(Shown(world, "StatsScreen/StylePoints"), "350");
    EXPECT_EQ(prefs.GetInt(keys::TotalPoints), 350);
    EXPECT_EQ(Shown(world, "StatsScreen/Time"), "--:--:--") << "the time shows after the delay";
    StatsScreen* stats = world.FindComponent<StatsScreen>();
    ASSERT_NE(stats, nullptr);
    // Enough frames for the delay before the time and for the whole money count to finish. The
    // count must stand still at 1003 afterwards.
    for (int f = 0; f < 3 * 64; ++f) world.Step(kFrame);
    EXPECT_EQ(stats->Shown, 1003);
    EXPECT_EQ(Shown(world, "StatsScreen/Money"), "$ 1003");
    EXPECT_EQ(Shown(world, "StatsScreen/Time"), "00:14:2");

    // Pressing Continue settles the result: the 1003 joins the 10 already owned, giving 1013. It
    // also names the garage as the level to load, which the loop below waits for.
    ASSERT_TRUE(world.FindPath("Canvas/StatsScreen/Continue")->GetComponent<Button>()->Click());
    EXPECT_EQ(prefs.GetInt(keys::Money), 1013);
    EXPECT_EQ(GetLoadingLevel(world).Level, "Garage");
    // The wait is capped at eight frames, so a load that never finishes fails the next check and
    // does not hang the run.
    for (int f = 0; f < 8 && world.Scenes().ActiveName() != "Garage"; ++f) world.Step(kFrame);
    EXPECT_EQ(world.Scenes().ActiveName(), "Garage");

    // A lost event shows its verdict and counts nothing.
    World lost;
    content::RegisterScenes(lost);
    lost.Prefs().SetString(keys::WinStatus, "Failed");
    // The same prize as before is stored, so a count that stays at zero can come only from the
    // failed status.
    lost.Prefs().SetInt(keys::CurrentMoney, 1003);
    lost.Scenes().Load("Stats");
    for (int f = 0; f < 3 * 64; ++f) lost.Step(kFrame);
    EXPECT_EQ(Shown(lost, "StatsScreen/RaceStatus"), "Failed");
    EXPECT_EQ(Shown(lost, "StatsScreen/Money"), "$ 0");
}

TEST(CareerHub, ShowsTheLinesWithTheirLocksAndLaunchesOnlyAnOpenCard) {
    World world(3);
    content::RegisterScenes(world);
    // A won first card leaves two traces, the event's name holding "Win" and the line's progress
    // at 1. Both are written here so the profile looks as it does after a settled win.
    world.Prefs().SetString("Sam Drag 1 T1", "Win");
    world.Prefs().SetInt(keys::CurrentMission, 1);
    world.Prefs().SetInt(keys::Money, 4321);
    world.Prefs().SetString(keys::Welcome, "Done");  // past the welcome gate
    world.Scenes().Load(CareerHub::kScene);
    world.Step(kFrame);
    CareerHub* hub = world.FindComponent<CareerHub>();
    ASSERT_NE(hub, nullptr);
    // The moves below count on exactly three cards: the hub opens on card 1, goes back to 0, wraps
    // to 2, wraps forward to 0 and ends on 1.
    ASSERT_EQ(hub->Lines.drag.size(), 3u) << "data/career.json";
    EXPECT_EQ(Shown(world, "CareerHub/MoneyLabel"), "$ 4321");
    EXPECT_EQ(Shown(world, "CareerHub/DragLine/RaceButton/Label"), "RACE NOW") << "the hub opens on the line's next event";
    EXPECT_FALSE(hub->Views[0].WonBadge.Get()->IsActiveSelf());
    EXPECT_EQ(Shown(world, "CareerHub/DriftLine/RaceButton/Label"), "RACE NOW");

    hub->Back(0);
    EXPECT_TRUE(hub->Views[0].WonBadge.Get()->IsActiveSelf());
    hub->Back(0);  // wraps from the first card to the last
    EXPECT_EQ(hub->Views[0].Shown, 2);
    EXPECT_EQ(Shown(world, "CareerHub/DragLine/RaceButton/Label"), "LOCKED");
    // Emptied first, so a launch by the locked card would show up as a level name.
    GetLoadingLevel(world).Level.clear();
    hub->PlayCard(0);
    EXPECT_EQ(GetLoadingLevel(world).Level, "") << "a locked card launches nothing";
    EXPECT_FALSE(hub->WinPoup.Get()->IsActiveSelf());
    hub->Fwd(0);  // wraps back to the first
    EXPECT_EQ(hub->Views[0].Shown, 0);

    // The second drag card is neither forced nor (with seed 3's draws) always favoured: without
    // favour the offer shows and its race button starts the event as it is.
    hub->Fwd(0);
    // A favoured draw shows no offer, so the card is played again until a draw goes the other way,
    // at most twenty times. No frame is stepped in between, so all tries act on the same hub.
    bool offered = false;
    for (int i = 0; i < 20 && !offered; ++i) {
        GetGameManager(world).isWin = false;
        hub->PlayCard(0);
        offered = hub->WinPoup.Get()->IsActiveSelf();
    }
    ASSERT_TRUE(offered);
    EXPECT_EQ(GetGameManager(world).MissionName, "Sam Drag 1 T2");
    world.FindPath("Canvas/CareerHub/WinPoup/Card/RaceAnyway")->GetComponent<Button>()->Click();
    // The race button leads to the loading scene first, so that is the scene to expect once the
    // hub has been left.
    for (int f = 0; f < 4 && world.Scenes().ActiveName() == CareerHub::kScene; ++f) world.Step(kFrame);
    EXPECT_EQ(world.Scenes().ActiveName(), "Loading");
}

TEST(MainMenu, TheCareerOpensOnceTheFirstCampaignRaceIsWon) {
    World world(5);
    content::RegisterScenes(world);
    world.Prefs().SetInt(keys::FirstRun, 1);
    world.Prefs().SetInt(keys::GarageVisited, 1);
    world.Scenes().Load("OpenWorld");
    MenuManager* menu = nullptr;
    // The menu may be absent or inactive in the first frames, so it is looked up again after every
    // step. The loop ends once it is found and active, or after 192 frames.
    for (int f = 0; f < 3 * 64 && !(menu && menu->GetGameObject().IsActiveSelf()); ++f) {
        world.Step(kFrame);
        menu = world.FindComponent<MenuManager>();
    }
    ASSERT_NE(menu, nullptr);
    // NormalStart works out the career lock from the profile. It has to be called again further
    // down, after the campaign progress has changed, for the lock to open.
    menu->NormalStart();
    EXPECT_TRUE(menu->CareerLocked);
    EXPECT_TRUE(menu->CareerLocker.Get()->IsActiveSelf());
    menu->SelectCareer();
    EXPECT_TRUE(menu->Prompts.at(3).Get()->IsActiveSelf()) << "the locked choice says how to open it";
    EXPECT_FALSE(menu->BottomButton.Get()->GetGameObject().IsActiveSelf());
    // Sets the choice directly, past SelectCareer, to show that PlayButton refuses a locked career
    // by itself: a frame later the open world is still the active scene.
    menu->SelectedButton = MenuManager::kCareer;
    menu->PlayButton();
    world.Step(kFrame);
    EXPECT_EQ(world.Scenes().ActiveName(), "OpenWorld");

    // One won campaign race is enough: the progress goes from unset to 1 and the next NormalStart
    // lifts the lock.
    world.Prefs().SetInt(keys::OWMissioIndex, 1);
    menu->NormalStart();
    EXPECT_FALSE(menu->CareerLocked);
    EXPECT_FALSE(menu->CareerLocker.Get()->IsActiveSelf());
    menu->SelectCareer();
    menu->PlayButton();
    EXPECT_EQ(GetLoadingLevel(world).Level, CareerHub::kScene);
    for (int f = 0; f < 4 && world.Scenes().ActiveName() == "OpenWorld"; ++f) world.Step(kFrame);
    EXPECT_EQ(world.Scenes().ActiveName(), "Loading");
}

}  // namespace career_screens_test
}  // namespace sl::test
