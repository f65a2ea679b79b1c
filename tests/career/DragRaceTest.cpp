// The drag race: the meter's bands and judgements, whole races on the Runway strip played by a
// scripted driver, the result keys, upgrades, and the mended faults of the motion model.
#include <gtest/gtest.h>

#include <functional>

#include "../FrameStep.h"
#include "career/DragMotion.h"
#include "career/GameManager.h"
#include "career/MeterScript.h"
#include "career/Qz_DragAIController.h"
#include "career/Qz_DragCarController.h"
#include "career/Qz_NosButton.h"
#include "career/RaceTimer.h"
#include "career/Starter.h"
#include "career/RevMeter.h"
#include "content/Scenes.h"
#include "platform/GameObject.h"
#include "platform/Preferences.h"
#include "platform/World.h"
#include "platform/input/Input.h"
#include "platform/media/Animation.h"
#include "platform/ui/Image.h"
#include "profile/ProfileKeys.h"

namespace sl::test {
namespace drag_race_test {

// ---- The bands and the judgement ------------------------------------------------------------

TEST(RevMeter, BandEdgesColoursAndVerdicts) {
    struct Row {
        const char* name;
        const MeterBands& bands;
        float fill;
        // Empty when the fill lies in no band, which is different from being judged Late.
        std::optional<Verdict> band;
    };
    // The edges belong to no band: 0.535 and 0.574 give nothing, and the Perfect launch lies
    // strictly between them. Its middle is (0.535 + 0.574) / 2 = 0.5545, the fill the launch tests
    // aim for.
    const Row rows[] = {
        {"launch: below Early", kLaunchBands, 0.513f, std::nullopt},
        {"launch: Early", kLaunchBands, 0.524f, Verdict::Early},
        {"launch: on the Perfect edge", kLaunchBands, 0.535f, std::nullopt},
        {"launch: Perfect", kLaunchBands, 0.5545f, Verdict::Perfect},
        {"launch: on the Late edge", kLaunchBands, 0.574f, std::nullopt},
        {"launch: Late", kLaunchBands, 0.70f, Verdict::Late},
        {"shift: below Early", kShiftBands, 0.65f, std::nullopt},
        {"shift: Early", kShiftBands, 0.683f, Verdict::Early},
        {"shift: Perfect", kShiftBands, 0.721f, Verdict::Perfect},
        {"shift: Late at the limiter", kShiftBands, 0.745f, Verdict::Late},
    };
    for (const Row& r : rows) EXPECT_EQ(BandOf(r.fill, r.bands), r.band) << r.name;

    // The needle geometry: fill 0.662 is 118.56 degrees.
    EXPECT_NEAR(NeedleAngle(0.662f, kDefaultFillDiff), 118.56f, 0.01f);
    // The same conversion the other way round: a fill 0.076 higher than the one above stands 21.87
    // degrees further on.
    EXPECT_NEAR(NeedleFill(140.43f, kDefaultFillDiff), 0.738f, 1e-4f);

    // The colours are given in the order Early, Perfect, Late. A verdict is found by comparing the
    // shown colour with these three.
    const BandColours colours{Color{1, 0.8f, 0, 1}, Color{0, 1, 0, 1}, Color{1, 0, 0, 1}};
    EXPECT_EQ(JudgeColour(Color{0, 1, 0, 1}, colours), Verdict::Perfect);
    EXPECT_EQ(JudgeColour(Color{1, 0, 0, 1}, colours), Verdict::Late);
    EXPECT_EQ(JudgeColour(Color{0.6f, 0.6f, 0.6f, 1}, colours), std::nullopt) << "a colour of no band judges nothing";
}

// ---- A race on the strip --------------------------------------------------------------------

struct Race {
    // Must stay declared before `input`: members are initialised in the order of their
    // declaration, and `input` is taken from this world.
    World world{3};
    Input& input = GetInput(world);
    // Remembers whether the pedal is held, so that Throttle sends a hold or a release just when
    // the state changes and not on every frame.
    bool throttle = false;

    explicit Race(int32_t enemyIndex, bool favoured = false) {
        content::RegisterScenes(world);
        // Marks the drag tutorial as seen. Without this its panels would stop the time during the
        // countdown and Play would wait in vain for the launch.
        world.Prefs().SetString(keys::ShowTut, "Done");
        GameManager& gm = GetGameManager(world);
        gm.GameType = "Mission";
        gm.isWin = favoured;
        // The opponent and the favour are set before the load, because the cars read them when the
        // scene starts.
        GetCarIndices(world).EnemyIndex = enemyIndex;
        world.Scenes().Load("Runway");
    }
    // Looked up afresh on each call, since the component goes away with the scene. Play checks the
    // result for null for that reason.
    MeterScript* Meter() { return world.FindComponent<MeterScript>(); }
    Qz_DragCarController* Car() { return world.FindComponent<Qz_DragCarController>(); }
    void Throttle(bool on) {
        if (on == throttle) return;
        throttle = on;
        if (on)
            input.Hold(InputAction::Throttle);
        else
            input.Release(InputAction::Throttle);
    }
    // Plays until the scene changes or the time runs out; `launchAim` keeps the needle about a
    // fill before the launch, `shiftAt` says when to tap shift after it.
    void Play(float launchAim, const std::function<bool(const MeterScript&)>& shiftAt, float seconds = 60) {
        // A tap lasts one frame: it is pressed before a step and released at the top of the next
        // round, so that a later shift is a new press.
        bool tapped = false;
        for (int f = 0; f < static_cast<int>(seconds / kFrame) && world.Scenes().ActiveName() == "Runway"; ++f) {
            if (tapped) {
                input.Release(InputAction::ShiftGear);
                tapped = false;
            }
            if (const MeterScript* m = Meter()) {
                if (!m->launched) {
                    // Pressing below the aim and letting go above it makes the needle hover there
                    // until the launch. With an aim of 1.0 the pedal simply stays down.
                    Throttle(m->Fill() < launchAim);
                } else if (!m->changingGear && shiftAt(*m)) {
                    input.Hold(InputAction::ShiftGear);
                    tapped = true;
                }
            }
            world.Step(kFrame);
        }
    }
};

// A window around the 0.721 used as the middle of the Perfect shift. It is wide because the needle
// moves on in whole frames and could jump over a single value.
bool PerfectShift(const MeterScript& m) { return m.Fill() > 0.712f && m.Fill() < 0.73f; }
bool LateShift(const MeterScript& m) { return m.Fill() > 0.739f; }

TEST(DragRace, PerfectLaunchAndShiftsBeatTheEasyOpponentAndHandOverTheResult) {
    Race race(0);
    race.Play(0.555f, PerfectShift);
    Preferences& p = race.world.Prefs();
    EXPECT_EQ(p.GetString(keys::WinStatus), "Win");
    EXPECT_EQ(p.GetString(keys::Welcome), "Done");
    // A Perfect launch and four Perfect shifts: 5 x 850 points.
    EXPECT_EQ(p.GetInt(keys::CurrentPoints), 5 * MeterScript::kPerfectPoints);
    const std::string time = p.GetString(keys::CurrentTime);
    // Three fields of two digits with two colons between them make eight characters.
    ASSERT_EQ(time.size(), 8u) << time;
    EXPECT_EQ(time[2], ':');
    EXPECT_GT(p.GetInt(keys::MissionTime), 0);
    EXPECT_EQ(GetLoadingLevel(race.world).Level, "Stats");
    // The level name is set before its scene is active, as the loading scene comes in between. The
    // extra frames let it pass.
    for (int f = 0; f < 16 && race.world.Scenes().ActiveName() != "Stats"; ++f) race.world.Step(kFrame);
    EXPECT_EQ(race.world.Scenes().ActiveName(), "Stats") << "the loading scene opens the results";
}

TEST(DragRace, AllLateShiftsLoseToTheBoss) {
    Race race(2);
    race.Play(1.0f, LateShift);  // the pedal held all through the countdown: a Late launch
    Preferences& p = race.world.Prefs();
    EXPECT_EQ(p.GetString(keys::WinStatus), "Failed");
    EXPECT_EQ(p.GetInt(keys::CurrentPoints), 0) << "a lost race hands over no points";
    EXPECT_TRUE(race.world.GetLog().Contains("Triggered EnemyCar"));
}

TEST(DragRace, UpgradeStepsStoredInTheCareerKeysChangeTheCar) {
    World world{3};
    content::RegisterScenes(world);
    // The strip's car has an authored total of 50; three bought steps store 65.
    world.Prefs().SetFloat(keys::CarKey("Vanta", keys::car::DefaultAccel), 65.0f);
    world.Scenes().Load("Runway");
    world.Step(kFrame);
    const Qz_DragCarController* car = world.FindComponent<Qz_DragCarController>();
    ASSERT_NE(car, nullptr);
    // The stored 65 is 15 above the authored 50, so three steps are worth five each. They raise
    // the meter speed by 6, which comes to two per step.
    EXPECT_EQ(car->MeterUp, 30 + 6);
    EXPECT_EQ(car->GearSpeed, (std::vector<int32_t>{17, 21, 25, 29, 33}));
    // The opponent copies the upgraded gears, one higher in an event that is not favoured.
    const Qz_DragAIController* ai = world.FindComponent<Qz_DragAIController>();
    ASSERT_NE(ai, nullptr);
    // Each gear is the player's upgraded one plus 1, from 17 + 1 = 18 up to 33 + 1 = 34, so buying
    // upgrades makes this opponent faster too.
    EXPECT_EQ(ai->GearSpeed, (std::vector<int32_t>{18, 22, 26, 30, 34}));
}

// A press parked in the middle of each band gets that band's verdict: at the launch (the car's
// factor after the launch judgement) and at the first shift.
TEST(DragRace, APressInTheMiddleOfEachBandGetsItsVerdict) {
    struct Row {
        const char* name;
        float launchAim;  // the needle is kept about here through the countdown
        float factor;
    };
    // The factor stays on the car after the judgement, so it tells which verdict was given: 1.5
    // for Early, 8 for Perfect and 0.5 for Late. These are assigned as they stand, which allows an
    // exact comparison.
    const Row launches[] = {{"Early", 0.524f, 1.5f}, {"Perfect", 0.5545f, 8.0f}, {"Late", 1.0f, 0.5f}};
    for (const Row& r : launches) {
        Race race(0);
        // The driver never shifts, so the car is still in first gear when the time is up and the
        // factor is still the one from the launch.
        race.Play(r.launchAim, [](const MeterScript&) { return false; }, 10.0f);
        ASSERT_NE(race.Car(), nullptr);
        EXPECT_EQ(race.Car()->RMP_Multiplier, r.factor) << "launch " << r.name;
        EXPECT_EQ(race.Car()->currentgear, 1);
        // The opponent's meter speed is 30 + 3 in an ordinary event, against 30 - 3 = 27 in the
        // favoured race below.
        EXPECT_EQ(race.world.FindComponent<Qz_DragAIController>()->MeterUp, 33) << "not favoured: 3 faster";
    }
    Race favoured(0, true);
    favoured.Play(0.5545f, [](const MeterScript&) { return false; }, 10.0f);
    EXPECT_EQ(favoured.world.FindComponent<Qz_DragAIController>()->MeterUp, 27) << "favoured: 3 slower";
    struct ShiftRow {
        const char* name;
        float from;  // tap once the needle passes this fill on its way up
        float factor;
        int32_t points;
    };
    const ShiftRow shifts[] = {{"Early", 0.683f, 1.5f, 350}, {"Perfect", 0.721f, 8.0f, 850}, {"Late", 0.739f, 0.5f, 0}};
    for (const ShiftRow& r : shifts) {
        Race race(0);
        int taps = 0;
        const float from = r.from;
        // The order of the conditions matters: `++taps` is reached just when no tap has been made
        // and the needle is past the mark. It then yields 1, so the driver shifts once and never
        // again.
        race.Play(0.5545f, [&taps, from](const MeterScript& m) { return taps == 0 && m.Fill() > from && ++taps; }, 14.0f);
        const Qz_DragCarController* car = race.Car();
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->currentgear, 2) << "shift " << r.name;
        EXPECT_EQ(car->RMP_Multiplier, r.factor) << "shift " << r.name;
        // The launch is Perfect in all three rows and brings 850 by itself. An Early shift makes
        // it 850 + 350 = 1200, and a Late one adds nothing.
        EXPECT_EQ(race.Meter()->StylePoints, MeterScript::kPerfectPoints + r.points) << "shift " << r.name;
    }
}

TEST(DragRace, NitroBurnsOnceAndSpeedsTheNeedleUp) {
    Race race(0);
    race.Play(0.5545f, [](const MeterScript&) { return false; }, 10.0f);
    MeterScript* meter = race.Meter();
    Qz_NosButton* nos = race.world.FindComponent<Qz_NosButton>();
    ASSERT_TRUE(meter && nos);
    const float before = meter->MeterSpeed;
    // The nitro key is down for a single frame, yet the burn goes on after the release until the
    // gauge is spent.
    race.input.Hold(InputAction::Nitro);
    race.world.Step(kFrame);
    race.input.Release(InputAction::Nitro);
    for (int i = 0; i < 8; ++i) race.world.Step(kFrame);
    EXPECT_TRUE(race.Car()->NosStarted);
    // Five compounded steps are needed to pass this bound: 1.01 to the fifth power is about 1.051,
    // while four give about 1.041.
    EXPECT_GT(meter->MeterSpeed, before * 1.05f) << "1 % a physics step, compounding";
    for (int i = 0; i < 64 * 4; ++i) race.world.Step(kFrame);
    EXPECT_FALSE(race.Car()->NosStarted);
    EXPECT_EQ(race.world.Find("NosButton"), nullptr) << "the spent button goes";
    EXPECT_EQ(race.world.GetLog().Count("Clicked"), 1);
}

TEST(NitroGauge, AGaugeStandingOnTheEmptyMarkEnds) {
    World world;
    GameObject& carObj = world.CreateObject("Car");
    // Nothing below hands the car to the button, which gets just its gauge. The tag is how the car
    // can be found.
    carObj.SetTag("Player");
    auto& car = carObj.AddComponent<Qz_DragCarController>();
    car.NosLevel = 1;
    car.move = true;
    auto& gaugeObj = world.CreateObject("Gauge");
    auto& gauge = gaugeObj.AddComponent<Image>();
    // Exactly on the mark, not below it: the burn has to end on equality as well, or a gauge that
    // stops here would burn forever.
    gauge.SetFillAmount(Qz_NosButton::kEmptyFill);
    GameObject& button = world.CreateObject("NosButton");
    auto& nos = button.AddComponent<Qz_NosButton>();
    nos.Fillbar = &gauge;
    // A first frame lets the components start before the burn is switched on by hand. Both flags
    // are then set, as the button and the car each keep their own.
    world.Step(kFrame);
    nos.StartNos = true;
    car.NosStarted = true;
    for (int i = 0; i < 3; ++i) world.Step(kFrame);  // at least one physics step
    EXPECT_FALSE(nos.StartNos);
    EXPECT_FALSE(car.NosStarted);
    EXPECT_FALSE(button.IsActiveSelf());
}

TEST(DragRace, TheTutorialHoldsTheCountdownUntilEachPanelIsDismissed) {
    Race race(0);
    // The constructor has marked the tutorial as seen, but no frame has been stepped yet, so
    // removing the key now still brings the panels up.
    race.world.Prefs().DeleteKey(keys::ShowTut);
    World& w = race.world;
    // Steps until an object of that name exists, for at most 1280 frames, and tells whether it
    // turned up.
    auto until = [&w](const char* name) {
        for (int f = 0; f < 64 * 20 && !w.Find(name); ++f) w.Step(kFrame);
        return w.Find(name) != nullptr;
    };
    ASSERT_TRUE(until("Tutorial1"));
    EXPECT_EQ(w.GetTime().timeScale, 0.0f);
    EXPECT_NE(w.Find("Count3"), nullptr);
    // Frames go on while the time scale is 0, so 192 of them pass without the countdown moving.
    for (int i = 0; i < 64 * 3; ++i) w.Step(kFrame);
    EXPECT_NE(w.Find("Count3"), nullptr) << "the countdown waits under the panel";
    EXPECT_FALSE(w.GetLog().Contains("AutoLaunched"));
    for (const char* next : {"Tutorial2", "Tutorial3"}) {
        ASSERT_TRUE(w.Find("GotItButton") != nullptr);
        // PassTut removes the panel and sets the time going again. The next panel can come only
        // after that, since the countdown has to move on first.
        w.FindComponent<Starter>()->PassTut();
        EXPECT_EQ(w.GetTime().timeScale, 1.0f);
        ASSERT_TRUE(until(next)) << next;
    }
    EXPECT_FALSE(w.Prefs().HasKey(keys::ShowTut)) << "written only when the third panel goes";
    // The third dismissal differs from the first two: it also stores the key, so that the tutorial
    // is not shown again, and lets the launch happen.
    w.FindComponent<Starter>()->PassTut();
    EXPECT_EQ(w.Prefs().GetString(keys::ShowTut), "Done");
    EXPECT_TRUE(w.GetLog().Contains("AutoLaunched"));
}

TEST(Starter, TheCameraTurnsToALeadingOpponentOnceAndBackOnce) {
    World world;
    GameObject& cam = world.CreateObject("Camera");
    auto& anim = cam.AddComponent<Animation>();
    // With automatic play off, a change in the clip's speed can come just from the starter.
    anim.playAutomatically = false;
    anim.AddClip("CamOnEnemy", 0.8f);
    auto& starter = cam.AddComponent<Starter>();
    auto& player = world.CreateObject("P").AddComponent<Image>();
    auto& enemy = world.CreateObject("E").AddComponent<Image>();
    starter.PlayerFill = &player;
    starter.EnemyFill = &enemy;
    auto steps = [&world](int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    };
    struct Row {
        float p, e;
        bool turned;
        float speed;
    };
    // The rows build on one another and must stay in this order. A lead of 0.01 is ignored, 0.03
    // turns the camera by playing the clip at 0.8, and a level race turns it back at -0.8. In the
    // last row a lead of 0.10 does nothing, as the fills are past 0.75.
    const Row rows[] = {
        {0.30f, 0.31f, false, 1.0f},   // within 0.02: no turn
        {0.30f, 0.33f, true, 0.8f},    // the opponent leads: turn to it
        {0.40f, 0.45f, true, 0.8f},    // still leading: no second turn
        {0.50f, 0.50f, false, -0.8f},  // level again: turn back
        {0.80f, 0.90f, false, -0.8f},  // past three quarters the camera stays
    };
    for (const Row& r : rows) {
        player.SetFillAmount(r.p);
        enemy.SetFillAmount(r.e);
        // Gives the starter a few frames to see the new fills, and also the chance to turn a
        // second time where it must not.
        steps(3);
        EXPECT_EQ(starter.fillCheck, r.turned) << r.p << " " << r.e;
        EXPECT_EQ(anim["CamOnEnemy"]->speed, r.speed) << r.p << " " << r.e;
    }
}

// ---- Mended faults ----------------------------------------------------------------------------

TEST(DragMotion, GearsOutsideTheTableAndEmptyStrips) {
    // Gears count from 1, so gear 2 reads the second entry, 20. Zero and negative gears have no
    // entry and give 0.
    const std::vector<int32_t> gears{10, 20, 30};
    EXPECT_EQ(GearCap(gears, 0), 0.0f) << "no gear, no motion";
    EXPECT_EQ(GearCap(gears, -1), 0.0f);
    EXPECT_EQ(GearCap(gears, 2), 20.0f);
    EXPECT_EQ(GearCap(gears, 7), 30.0f) << "past the table: its last gear";
    EXPECT_EQ(GearCap({}, 1), 0.0f);
    EXPECT_EQ(ProgressShare(0.0f, 0.0f), 1.0f) << "nothing to cover: a full bar";
    // The first argument is the distance still to go: 25 left out of 100 means 0.75 is covered. A
    // strip of zero length would divide zero by zero, so it counts as finished.
    EXPECT_NEAR(ProgressShare(25.0f, 100.0f), 0.75f, 1e-6f);

    World world;
    GameObject& car = world.CreateObject("Car");
    float speed = 0.5f;
    // The speed is passed by reference and changed by the call; the return value tells whether the
    // car has come to a stop. A weak brake leaves it rolling.
    EXPECT_FALSE(DragBrakeStep(car, speed, 10.0f, 0.1f, false, 0.02f));
    speed = 0.3f;
    EXPECT_TRUE(DragBrakeStep(car, speed, 10.0f, 1000.0f, false, 0.02f)) << "a hard brake stops";
    // In a step of 0.02 so strong a brake would take off far more than the 0.3 that is left, so
    // the speed is held at zero.
    EXPECT_EQ(speed, 0.0f) << "and never reverses";
}

TEST(DragMotion, TheOpponentCopiesThePlayersGearsWithinBothTables) {
    struct Row {
        const char* name;
        bool favoured;
        std::vector<int32_t> player, opponent, copied;
    };
    // An ordinary event adds 1 to each copied gear and a favoured one takes 1 off. So 10 and 20
    // become 11 and 21, with 21 repeated to fill four places, or 9 and 19 where the opponent has
    // just two.
    const Row rows[] = {
        {"a longer opponent table follows the player's last gear", false, {10, 20}, {1, 1, 1, 1}, {11, 21, 21, 21}},
        {"a shorter opponent table keeps its length", true, {10, 20, 30}, {1, 1}, {9, 19}},
        {"an empty player table leaves the opponent's", false, {}, {5, 6}, {5, 6}},
    };
    for (const Row& r : rows) {
        World world;
        // Set before the first frame, because that is when the opponent copies the gears.
        GetGameManager(world).isWin = r.favoured;
        GameObject& p = world.CreateObject("Player");
        p.SetTag("Player");
        p.AddComponent<Qz_DragCarController>().GearSpeed = r.player;
        auto& ai = world.CreateObject("Ai").AddComponent<Qz_DragAIController>();
        ai.GearSpeed = r.opponent;
        world.Step(kFrame);
        EXPECT_EQ(ai.GearSpeed, r.copied) << r.name;
    }
}

TEST(DragMotion, AnOpponentWithoutDifficultyRacesAsEasy) {
    World world;
    auto& none = world.CreateObject("Ai").AddComponent<Qz_DragAIController>();
    auto& easy = world.CreateObject("Easy").AddComponent<Qz_DragAIController>();
    easy.isEasy = true;
    // Compares the verdicts for the draws 0 to 14. No frame is stepped, so the two opponents
    // differ in nothing but the flag.
    for (int32_t r = 0; r < 15; ++r) EXPECT_EQ(none.VerdictFor(r), easy.VerdictFor(r)) << r;
}

TEST(RaceTimer, OnlyAFinishedRunRecordsTheBestTime) {
    World world;
    GetGameManager(world).GameType = "Mission";
    auto& timer = world.CreateObject("Timer").AddComponent<RaceTimer>();
    // Stopping a timer that never ran, or one that ran for no time, must not store a zero, since
    // no later run could beat it.
    timer.StopTimer();  // never started
    EXPECT_FALSE(world.Prefs().HasKey(keys::MissionTime));
    timer.StartNow();
    timer.StopTimer();  // started and stopped at once: no time
    EXPECT_FALSE(world.Prefs().HasKey(keys::MissionTime));
    timer.StartNow();
    for (int i = 0; i < 64 * 3 + 7; ++i) world.Step(kFrame);
    timer.StopTimer();
    EXPECT_EQ(world.Prefs().GetInt(keys::MissionTime), timer.TimeMiliSec);
    // The last field counts tenths, padded to two digits: 71.37 seconds are 1 minute, 11 seconds
    // and 3 tenths.
    EXPECT_EQ(RaceTimer::Format(71.37f), "01:11:03");
    // A best time below what the coming 64 frames will measure, so that run is slower and has to
    // leave it alone.
    world.Prefs().SetInt(keys::MissionTime, 100);
    timer.StartNow();
    for (int i = 0; i < 64; ++i) world.Step(kFrame);
    timer.StopTimer();
    EXPECT_EQ(world.Prefs().GetInt(keys::MissionTime), 100) << "only a smaller time replaces it";
}

TEST(CareerSettings, ByNameWithCheckedValues) {
    World world;
    // The return value is an error text and is empty on success. One call reaches three different
    // holders by name: the game manager, the car indices and the loading level.
    EXPECT_EQ(SetCareerSetting(world, "isWin", "true"), "");
    EXPECT_EQ(SetCareerSetting(world, "EnemyIndex", "2"), "");
    EXPECT_EQ(SetCareerSetting(world, "Level", "Stats"), "");
    EXPECT_TRUE(GetGameManager(world).isWin);
    EXPECT_EQ(GetCarIndices(world).EnemyIndex, 2);
    EXPECT_EQ(GetLoadingLevel(world).Level, "Stats");
    EXPECT_NE(SetCareerSetting(world, "isWin", "maybe"), "");
    // The whole value has to be a number, so a leading 2 is not enough.
    EXPECT_NE(SetCareerSetting(world, "EnemyIndex", "2x"), "");
    EXPECT_NE(SetCareerSetting(world, "NoSuch", "1"), "");
}

TEST(CarActivator, AnIndexOutsideTheCarListFallsBackToTheFirstCar) {
    World world{3};
    content::RegisterScenes(world);
    world.Prefs().SetString(keys::ShowTut, "Done");
    // One index lies past the end of the list and the other below zero, so both limits are
    // covered. Each falls back to car 0 and is reported in the log.
    GetCarIndices(world).PlayerIndex = 7;
    GetCarIndices(world).EnemyIndex = -1;
    world.Scenes().Load("Runway");
    world.Step(kFrame);
    EXPECT_NE(world.Find("Player0_Vanta"), nullptr);
    EXPECT_NE(world.Find("Enemy0_Rookie"), nullptr);
    EXPECT_TRUE(world.GetLog().Contains("PlayerIndex 7 is outside"));
    EXPECT_TRUE(world.GetLog().Contains("EnemyIndex -1 is outside"));
}

}  // namespace drag_race_test
}  // namespace sl::test
