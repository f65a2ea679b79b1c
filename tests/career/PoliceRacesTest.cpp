// The police races: the screen's states from the stored keys, the wait and its clock, bail and
// skip by video, the race launch, the results' bookkeeping, the police car on the strip and the
// police along it.
#include <gtest/gtest.h>

#include <string>

#include "../FrameStep.h"
#include "ads/AdNetworks.h"
#include "career/CareerCops.h"
#include "career/CareerEvents.h"
#include "career/CopRaceVideo.h"
#include "career/CopSmashManager.h"
#include "career/CopSmashTimer.h"
#include "career/GameManager.h"
#include "career/Starter.h"
#include "content/Scenes.h"
#include "platform/GameObject.h"
#include "platform/Preferences.h"
#include "platform/World.h"
#include "platform/ads/AdsSystem.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIQuery.h"
#include "profile/ProfileKeys.h"

namespace sl::test {
namespace police_races_test {

// Drives the police-race screen through stored preferences, frame steps and button clicks, then
// reads back what is shown and what was stored. The keys CopIndex, Busted and StartCopTime carry
// the state between scenes, so the tests write them before a load and check them afterwards. The
// wait timer outlives scene loads, while the screen's components are looked up again after each
// one. Later tests call the settling of a result, a police trigger and the lap switcher directly.
// Race numbers are zero-based here, and the wrapper keeps a reference, so the world must outlive
// it.
struct Screen {
    explicit Screen(World& w) : world(w) {}
    World& world;
    // Looked up on each call because a scene load builds a new manager; one Screen can then serve
    // a whole test. The scene must be loaded, as a missing manager would be dereferenced.
    CopSmashManager& Manager() { return *world.FindComponent<CopSmashManager>(); }
    std::string Label(size_t race) { return Manager().ButtonLabels[race]->GetText(); }
    bool Open(size_t race) { return Manager().RaceButtons[race]->interactable; }
    // A name that isn't found counts as not live, so a test can ask about a panel in whichever
    // state the screen is.
    bool Live(const char* name) {
        GameObject* o = world.Find(name);
        return o && o->IsLive();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
};

// Preferences that decide how the screen opens must be stored before this call. It loads the scene
// and steps one frame, so a caller counting time has already used 1/64 s of it.
void OpenPoliceRaces(World& world) {
    content::RegisterScenes(world);
    world.Prefs().SetString(keys::ExitAd, "No");
    world.Scenes().Load(CopSmashManager::kScene);
    world.Step(kFrame);
}

// An index outside 0 to 2 goes back to the first race and is not taken modulo three: 7 gives 0,
// where a remainder would give 1. The corrected index is also written back to the preferences.
TEST(CopSmashManager, OpensOnTheStoredRaceBustedOrWaitingAndWrapsAnIndexPastTheRow) {
    const struct {
        const char* name;
        int copIndex;  // -1: no key
        const char* busted;
        const char* startCopTime;
        int open;
        int stored;    // CopIndex afterwards; -1: still no key
        bool bustedShown, skipShown, openInteractable;
        const char* openLabel;
    } rows[] = {
        {"a fresh profile", -1, "", "", 0, -1, false, false, true, "RACE AVAILABLE"},
        {"the second race", 1, "No", "No", 1, 1, false, false, true, "RACE AVAILABLE"},
        {"one past the last race", 3, "No", "No", 0, 0, false, false, true, "RACE AVAILABLE"},
        {"far past the last race", 7, "", "", 0, 0, false, false, true, "RACE AVAILABLE"},
        {"a negative index", -5, "", "", 0, 0, false, false, true, "RACE AVAILABLE"},
        {"busted", 2, "Yes", "No", 2, 2, true, false, false, "UNAVAILABLE"},
        {"waiting", 1, "No", "True", 1, 1, false, true, false, "05:00:09"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        World world(3);
        Preferences& prefs = world.Prefs();
        // -1 marks a profile without the key, which is why the negative-index row uses -5.
        if (r.copIndex != -1) prefs.SetInt(keys::CopIndex, r.copIndex);
        if (*r.busted) prefs.SetString(keys::Busted, r.busted);
        if (*r.startCopTime) prefs.SetString(keys::StartCopTime, r.startCopTime);
        OpenPoliceRaces(world);
        Screen s(world);
        // With the frame inside OpenPoliceRaces the wait has run for two frames at most, leaving
        // about 299.97 s. The label adds a second, giving 300.97, and shows minutes, seconds and
        // tenths: 05:00:09.
        s.Frames(1);
        ASSERT_EQ(s.Manager().RaceButtons.size(), 3u);
        EXPECT_EQ(s.Manager().CopSmashIndex, r.open);
        // Opening the screen on a fresh profile must not create the key; reading it with a default
        // would hide that, hence HasKey.
        if (r.stored == -1)
            EXPECT_FALSE(prefs.HasKey(keys::CopIndex));
        else
            EXPECT_EQ(prefs.GetInt(keys::CopIndex), r.stored);
        EXPECT_EQ(s.Live("BustedBase"), r.bustedShown);
        EXPECT_EQ(s.Live("BailButton"), r.bustedShown);
        EXPECT_EQ(s.Live("SkipBase"), r.skipShown);
        for (size_t i = 0; i < 3; ++i) {
            // At most one race can be pressed. Being busted or waiting closes that one too, but a
            // wait puts the clock on its label where a bust leaves it like the others.
            const bool open = static_cast<int>(i) == r.open;
            EXPECT_EQ(s.Open(i), open && r.openInteractable) << "race " << i;
            EXPECT_EQ(s.Label(i), open ? r.openLabel : "UNAVAILABLE") << "race " << i;
        }
    }
}

// The wait counts game time: the world's time scale runs it fast. The timer lives on across
// scene loads, so leaving the screen and coming back does not restart it.
TEST(CopSmashTimer, TheWaitRunsOnTheWorldsClockAcrossLoadsAndOpensTheNextRace) {
    // The last pair of digits is tenths, cut off and not rounded: 65.25 s is 1 minute, 5 seconds
    // and 2 tenths. Time below zero shows as zero, so an overshoot by the last frame can't print a
    // negative clock.
    EXPECT_EQ(CopSmashTimer::Format(301.0f), "05:01:00");
    EXPECT_EQ(CopSmashTimer::Format(65.25f), "01:05:02");
    EXPECT_EQ(CopSmashTimer::Format(-3.0f), "00:00:00");

    World world(3);
    world.Prefs().SetInt(keys::CopIndex, 1);
    world.Prefs().SetString(keys::StartCopTime, "True");
    OpenPoliceRaces(world);
    Screen s(world);
    CopSmashTimer* timer = CopSmashTimer::Find(world);
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->Activated);
    EXPECT_TRUE(s.Live("ActivatedNotify"));
    s.Frames(64 * 4);
    EXPECT_FALSE(s.Live("ActivatedNotify")) << "a notice closes itself";

    // A minute later the player looks in at the hub and comes back.
    world.SetTimeScale(15.0f);
    s.Frames(64 * 4);
    world.SetTimeScale(1.0f);
    const float left = timer->TimeLeft;
    // Four seconds pass at normal speed, then 256 frames at fifteen times the speed add 60 s,
    // which leaves about 236 s.
    EXPECT_NEAR(left, 300.0f - 4.0f - 60.0f, 0.1f);
    world.Scenes().Load("Underground");
    s.Frames(2);
    world.Scenes().Load(CopSmashManager::kScene);
    s.Frames(1);
    ASSERT_EQ(CopSmashTimer::Find(world), timer) << "one timer, kept across loads";
    // Two frames in the hub and one back on the screen cost 3/64 s, about 0.047. The tolerance is
    // less than one frame, so a timer that paused during a load would fail here.
    EXPECT_NEAR(timer->TimeLeft, left - 3 * kFrame, 0.01f) << "the wait runs on, not from the start";
    EXPECT_TRUE(s.Live("SkipBase"));
    // The label runs one second ahead of TimeLeft, so the expected text needs the same second
    // added.
    EXPECT_EQ(s.Label(1), CopSmashTimer::Format(timer->TimeLeft + 1.0f));

    world.SetTimeScale(20.0f);
    // 960 frames at twenty times the speed make 300 s of game time, more than the 236 s or so
    // still left.
    s.Frames(64 * 15);
    world.SetTimeScale(1.0f);
    s.Frames(1);
    EXPECT_FALSE(timer->Activated);
    EXPECT_TRUE(timer->TimerCompleted);
    EXPECT_EQ(timer->TimerTxt, "00:00:00");
    EXPECT_EQ(world.Prefs().GetString(keys::StartCopTime), "No");
    EXPECT_FALSE(s.Live("SkipBase"));
    EXPECT_TRUE(s.Open(1));
    EXPECT_EQ(s.Label(1), "RACE AVAILABLE");

    // The next win starts a wait of its own, from 300 s.
    world.Prefs().SetString(keys::StartCopTime, "True");
    // These are the two writes a won police race makes. The timer object is the same one that has
    // just completed, so this also checks that it can be started again.
    world.Prefs().SetInt(keys::CopIndex, 2);
    world.Scenes().Load(CopSmashManager::kScene);
    s.Frames(2);
    EXPECT_TRUE(timer->Activated);
    EXPECT_GT(timer->TimeLeft, 299.0f);
    EXPECT_FALSE(s.Open(2));
}

// A wait that ran out while the player was elsewhere opens the race as the screen opens.
TEST(CopSmashTimer, AWaitThatEndedAwayOpensTheRaceAtOnce) {
    World world(3);
    world.Prefs().SetString(keys::StartCopTime, "True");
    OpenPoliceRaces(world);
    Screen s(world);
    world.Scenes().Load("Underground");
    world.SetTimeScale(20.0f);
    // 1024 frames at this speed are 320 s, enough to use up the whole wait with the police screen
    // unloaded.
    s.Frames(64 * 16);
    world.SetTimeScale(1.0f);
    ASSERT_FALSE(CopSmashTimer::Find(world)->Activated);
    world.Scenes().Load(CopSmashManager::kScene);
    s.Frames(2);
    EXPECT_TRUE(s.Open(0));
    EXPECT_EQ(world.Prefs().GetString(keys::StartCopTime), "No");
}

// Both videos pay only when watched to the end, and each grant runs once.
TEST(CopRaceVideo, BailAndSkipVideosPayOnceWhenWatchedToTheEnd) {
    World world(5);
    world.Prefs().SetString(keys::Busted, "Yes");
    OpenPoliceRaces(world);
    Screen s(world);
    AdNetworkSettings sure;
    // Full fill and equal latency bounds take chance out of the loading, so the ad is ready well
    // within the three seconds stepped below.
    sure.fillRate = 1;
    sure.minLatency = sure.maxLatency = 0.1f;
    sure.initLatency = 0.05f;
    sure.rewardedLength = 2;
    GetAds(world).Configure({{adnet::AdMob, sure}, {adnet::Yandex, sure}});
    CopRaceVideo& video = *world.FindComponent<CopRaceVideo>();
    // Nothing loaded yet: the player is told so.
    video.ShowSimpleRewarded();
    EXPECT_TRUE(s.Live("NoAds"));
    world.Find("NoAds")->SetActive(false);
    s.Frames(64 * 3);
    const auto watch = [&](bool toTheEnd) {
        // Steps until the close button can be clicked, giving up after 5 s; a rewarded video here
        // lasts 2 s. The three seconds stepped after the click leave time for the grant to arrive
        // and, for the skip, for the shortened wait to run out.
        for (int i = 0; i < 64 * 5 && UIQuery::FindClickables(world, "AdCloseButton").empty(); ++i) {
            if (!toTheEnd && GetAds(world).Showing() && i > 16) break;
            s.Frames(1);
        }
        auto close = UIQuery::FindClickables(world, "AdCloseButton");
        if (!close.empty()) UIQuery::Click(*close[0]);
        s.Frames(64 * 3);
    };

    ASSERT_TRUE(s.Live("BustedBase"));
    video.ShowSimpleRewarded();
    watch(true);
    EXPECT_EQ(world.Prefs().GetString(keys::Busted), "No");
    EXPECT_FALSE(s.Live("BustedBase"));
    EXPECT_TRUE(s.Live("Bailed"));
    EXPECT_TRUE(s.Open(0));
    // The panels would look the same after a second grant, so the log line is counted.
    EXPECT_EQ(world.GetLog().Count("CopSmashManager: bail paid"), 1);

    // The skip: the wait is left half a second and the race opens at once.
    world.Prefs().SetString(keys::StartCopTime, "True");
    world.Prefs().SetInt(keys::CopIndex, 1);
    world.Scenes().Load(CopSmashManager::kScene);
    s.Frames(64 * 3);
    // The reload built a new scene, so the video component is fetched again; the earlier reference
    // belongs to the old one.
    CopRaceVideo& skip = *world.FindComponent<CopRaceVideo>();
    ASSERT_TRUE(s.Live("SkipBase"));
    skip.ShowSkipRewarded();
    watch(true);
    CopSmashTimer* timer = CopSmashTimer::Find(world);
    EXPECT_FALSE(s.Live("SkipBase"));
    EXPECT_TRUE(s.Open(1));
    EXPECT_EQ(world.Prefs().GetString(keys::StartCopTime), "No");
    EXPECT_FALSE(timer->Activated) << "the half second left has run out";
    // The log counts races from one, so index 1 appears as race 2.
    EXPECT_EQ(world.GetLog().Count("CopSmashManager: race 2 open"), 1);
}

TEST(CopSmashManager, ARaceButtonLaunchesThePoliceRaceOnTrack1) {
    World world(3);
    world.Prefs().SetInt(keys::SelectedIndex, 2);
    world.Prefs().SetInt(keys::CopIndex, 1);
    OpenPoliceRaces(world);
    GetGameManager(world).isDrift = true;  // left over from a drift event
    ASSERT_TRUE(UIQuery::Click(*world.FindPath("Canvas/PoliceRaces/Race1/RaceButton1")->GetComponent<Button>()));
    const GameManager& gm = GetGameManager(world);
    EXPECT_EQ(gm.GameType, "TimeTrial");
    EXPECT_TRUE(gm.isTimeTrial);
    EXPECT_TRUE(gm.isCop);
    EXPECT_FALSE(gm.isDrift);
    EXPECT_FALSE(gm.isTutorial);
    EXPECT_EQ(gm.CopSmashIndex, 1);
    EXPECT_EQ(world.Prefs().GetInt(keys::CurrentMoney), 3500);
    EXPECT_EQ(GetCarIndices(world).PlayerIndex, 2);
    EXPECT_EQ(GetLoadingLevel(world).Level, "Track1");
    // The target level is readable straight after the click, but the change to the Loading scene
    // is checked only after a frame.
    world.Step(kFrame);
    EXPECT_EQ(world.Scenes().ActiveName(), "Loading");
}

// Only a won police race moves the races on; a time trial without the police car, or a loss,
// leaves the police keys alone.
TEST(CareerSettle, OnlyAWonPoliceRaceMovesThePoliceRacesOn) {
    // The second and third rows each differ from the first in one field, the status or the police
    // flag, so each shows that its condition is needed. Starting from index 1 and "No" makes an
    // untouched profile differ from a settled one, which holds 2 and "True".
    const struct {
        const char* name;
        const char* type;
        bool cop;
        const char* status;
        int copIndex;
        const char* startCopTime;
    } rows[] = {
        {"a won police race", "TimeTrial", true, "Win", 2, "True"},
        {"a lost police race", "TimeTrial", true, "Failed", 1, "No"},
        {"a won time trial", "TimeTrial", false, "Win", 1, "No"},
        {"a won drag event", "Mission", false, "Win", 1, "No"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        World world;
        content::RegisterScenes(world);
        Preferences& prefs = world.Prefs();
        prefs.SetInt(keys::CopIndex, 1);
        prefs.SetString(keys::StartCopTime, "No");
        prefs.SetString(keys::WinStatus, r.status);
        GameManager& gm = GetGameManager(world);
        gm.GameType = r.type;
        gm.isCop = r.cop;
        gm.MissionName = "Event";
        SettleEvent(world);
        EXPECT_EQ(prefs.GetInt(keys::CopIndex), r.copIndex);
        EXPECT_EQ(prefs.GetString(keys::StartCopTime), r.startCopTime);
    }
}

// On Track1 with the police flag the police car races and the parked police show; without it
// neither does. The police speak when the player's car passes their trigger.
TEST(PoliceOnTheStrip, ThePoliceCarRacesAndTheParkedPoliceShowOnlyInAPoliceRace) {
    for (const bool cop : {true, false}) {
        SCOPED_TRACE(cop ? "police race" : "drag event");
        World world(3);
        content::RegisterScenes(world);
        world.Prefs().SetString(keys::ShowTut, "Done");
        GameManager& gm = GetGameManager(world);
        gm.GameType = cop ? "TimeTrial" : "Mission";
        gm.isCop = cop;
        world.Scenes().Load("Track1");
        world.Step(kFrame);
        const auto live = [&](const char* name) { return world.Find(name) != nullptr; };
        EXPECT_EQ(live("CopCar"), cop);
        EXPECT_EQ(live("Enemy0_Rookie"), !cop);
        EXPECT_EQ(live("CopCase0"), cop);
        EXPECT_EQ(live("CopTrigger0"), cop);
        // Finding the right car in the scene doesn't prove that it races, so the starter's own
        // opponent is checked as well.
        const GameObject* racing = world.FindComponent<Starter>()->Enemy.Get();
        ASSERT_NE(racing, nullptr);
        EXPECT_EQ(racing->GetName(), cop ? "CopCar" : "Enemy0_Rookie");
        if (!cop) continue;
        // The player's car at the first trigger: the dispatcher asks for a road block, once.
        GameObject* trigger = world.Find("CopTrigger0");
        GameObject* player = world.FindWithTag("Player");
        ASSERT_NE(player, nullptr);
        // The trigger is handed the car's collider child directly, which spares the test from
        // driving the car up to it.
        GameObject* collider = player->FindChild("Collider");
        trigger->GetComponent<msgToCopManager>()->OnTriggerEnter(*collider);
        AudioSource* voice = world.Find("Dispatcher")->GetComponent<AudioSource>();
        EXPECT_EQ(voice->OneShotCount(), 1u);
        // 70 frames are about 1.09 s, just past the second after which the trigger goes.
        for (int i = 0; i < 70; ++i) world.Step(kFrame);
        EXPECT_EQ(world.Find("CopTrigger0"), nullptr) << "a trigger goes a second after it spoke";
    }
}

// A lap race's label brings on each lap's police and resets the last lap's.
TEST(EnableCops, EachLapBringsOnItsPoliceAndResetsTheLastLapsOnce) {
    World world(3);
    GetGameManager(world).isCop = true;
    world.BeginBuild();
    GameObject& labelObj = world.CreateObject("LapLabel");
    Text& lap = labelObj.AddComponent<Text>();
    lap.SetText("1 /3");
    int resets[2] = {0, 0};
    auto makeCase = [&](const std::string& name) -> GameObject& {
        GameObject& o = world.CreateObject(name);
        // The cases start switched off, so one found live later was brought on by EnableCops.
        o.SetActive(false);
        o.AddComponent<CopCheck>();
        return o;
    };
    GameObject& lap1 = makeCase("Lap1Case");
    GameObject& lap2 = makeCase("Lap2Case");
    GameObject& lap3 = makeCase("Lap3Case");
    GameObject& managerObj = world.CreateObject("CopManager");
    auto& cops = managerObj.AddComponent<EnableCops>();
    // The lists and the label are filled in before EndBuild, so the first step already sees the
    // complete set-up.
    cops.CopCases = {lap1.Ref()};
    cops.Lap2Cases = {lap2.Ref()};
    cops.Lap3Cases = {lap3.Ref()};
    cops.LapLabel = &lap;
    world.EndBuild();
    lap1.GetComponent<CopCheck>()->OnMessage("ResetNow", [&](const MessageArg&) { ++resets[0]; });
    lap2.GetComponent<CopCheck>()->OnMessage("ResetNow", [&](const MessageArg&) { ++resets[1]; });
    world.Step(kFrame);
    EXPECT_TRUE(lap1.IsLive());
    EXPECT_FALSE(lap2.IsLive());
    lap.SetText("2 /3");
    world.Step(kFrame);
    // The second frame runs with the label unchanged. A reset sent on every frame and not just at
    // the change of lap would bring the count to 2.
    world.Step(kFrame);
    EXPECT_TRUE(lap2.IsLive());
    EXPECT_FALSE(lap3.IsLive());
    EXPECT_EQ(resets[0], 1);
    lap.SetText("3 /3");
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_TRUE(lap3.IsLive());
    EXPECT_EQ(resets[1], 1);
    // Lap 1's police were reset when lap 2 began; going on to lap 3 must reset lap 2's alone.
    EXPECT_EQ(resets[0], 1);
}

}  // namespace police_races_test
}  // namespace sl::test
