// Drift runs: the gauge, the board, entry and exit judgements over the zones, the start and its
// false starts, the opponent's skill, whole runs played by the pilot, the result keys, and the
// mended faults (a lost run's status, the hold variant's early stop, scores above 11, a
// negative speed, partial times).
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "career/DriftPilot.h"
#include "career/DriftRun.h"
#include "career/GameManager.h"
#include "platform/Preferences.h"
#include "profile/ProfileKeys.h"

namespace sl::test {
namespace drift_run_test {

constexpr float kDt = 1.0f / 64.0f;

struct DriftFixture {
    std::unique_ptr<Preferences> prefs;
    GameManager gm;
    LoadingLevel level;
    DriftRun run;
    // The drift hints are passed unless a test asks for them (they hold game time).
    explicit DriftFixture(uint64_t seed = 1, bool favoured = false, DriftRunSetup setup = {}, bool hints = false)
        : prefs(Passed(hints)), gm(Favoured(favoured)), run(setup, seed, prefs.get(), &gm, &level) {}
    static std::unique_ptr<Preferences> Passed(bool hints) {
        auto p = std::make_unique<Preferences>();
        if (!hints) p->SetString(keys::DriftTut, "Done");
        return p;
    }
    static GameManager Favoured(bool f) {
        GameManager g;
        g.GameType = "Mission";
        g.isWin = f;
        return g;
    }
    // Steps with the pilot until the predicate holds (or the limit passes); true if it held.
    template <class F>
    bool Until(DriftPilot& p, F done, float limit = 60) {
        for (int i = 0; !done() && i < static_cast<int>(limit / kDt); ++i) run.Step(kDt, p.Decide(run));
        return done();
    }
};

// ---- The gauge ------------------------------------------------------------------------------

TEST(DriftGauge, AutomaticRiseHoldOverRevAndDrain) {
    float dv = 0;
    Qz_DriftMeter g;
    g.Show();
    int frames = 0;
    while (g.AutoAccel && frames < 200) g.Update(kDt, dv), ++frames;
    // 33 to 128 at 130 a second: about 0.73 s, the points near 10 meanwhile.
    EXPECT_NEAR(frames * kDt, 0.73f, 0.03f);
    EXPECT_TRUE(g.pedalActivated);
    EXPECT_GT(g.Points, 9.0);
    EXPECT_NEAR(dv, g.Fill() * 1.8f, 1e-5f);

    // Left alone: the needle falls under 0.54 within about 0.3 s, then 20 points a second drain.
    Qz_DriftMeter idle = g;
    for (int i = 0; i < 64; ++i) idle.Update(kDt, dv);
    EXPECT_LT(idle.Fill(), 0.54f);
    EXPECT_LT(idle.Points, 5.0) << "a second without the pedal fails the corner";
    for (int i = 0; i < 128; ++i) idle.Update(kDt, dv);
    EXPECT_NEAR(idle.Points, 1.2, 0.35) << "the drain stops near 1.2";

    // Held all the way: over-rev above 0.71 drops the points to 6.3 (weak, not failed).
    Qz_DriftMeter held = g;
    held.OnPedal(true);
    for (int i = 0; i < 26; ++i) held.Update(kDt, dv);
    EXPECT_TRUE(held.isTriggered);
    for (int i = 0; i < 38; ++i) held.Update(kDt, dv);
    EXPECT_NEAR(held.Points, 6.3, 1e-9);
    EXPECT_EQ(held.PointsLabel(), "6.30");

    // A pedal pressed before the automatic rise ends does nothing.
    Qz_DriftMeter early;
    early.Show();
    early.OnPedal(true);
    EXPECT_FALSE(early.isAccel);
}

// ---- The board ------------------------------------------------------------------------------

TEST(DriftBoard, CornerScoresColoursAndFailures) {
    const struct {
        double score;
        Tick tick;
        bool fails;
    } rows[] = {
        {10.0, Tick::Perfect, false}, {8.0, Tick::Perfect, false}, {7.99, Tick::Early, false},
        {5.0, Tick::Early, false},    {4.99, Tick::Early, true},   {1.2, Tick::Early, true},
        {7.996, Tick::Perfect, false},  // rounds to 8.00
        {11.0, Tick::Perfect, false}, {12.5, Tick::Perfect, false},  // no gap above 11
    };
    for (const auto& r : rows) {
        Qz_ScoreData b;
        b.Resize(2);
        b.CurrentCorner = 1;
        EXPECT_EQ(b.AddScore(ScoreType::Score, Verdict::Late, r.score), r.fails) << r.score;
        EXPECT_EQ(b.ScoreImages[1], r.tick) << r.score;
        EXPECT_EQ(b.ScoreImages[0], Tick::None);
    }
    Qz_ScoreData b;
    b.Resize(1);
    b.AddScore(ScoreType::Entry, Verdict::Perfect);
    b.AddScore(ScoreType::Exit, Verdict::Late);
    EXPECT_EQ(b.EntryImages[0], Tick::Perfect);
    EXPECT_EQ(b.ExitImages[0], Tick::Late);
    b.CurrentCorner = 5;  // past the board: ignored
    EXPECT_FALSE(b.AddScore(ScoreType::Score, Verdict::Late, 1.0));
}

// ---- The car core ---------------------------------------------------------------------------

TEST(DriftCarCore, CapFloorRecoveryAndStopping) {
    DriftCarSpec spec;
    spec.RPM_Multiplier = 0;
    DriftCar car(spec, false);
    car.EnableControls();
    for (int i = 0; i < 64; ++i) car.Update(kDt);
    EXPECT_EQ(car.fwdSpeed, 0.0f) << "factor 0 does not move before the first entry";

    struct Row {
        Entry entry;
        float floor, factor;
    } rows[] = {{Entry::Perfect, 185, 8}, {Entry::Early, 182, 1.5f}, {Entry::Late, 180, 0.5f}};
    for (const Row& r : rows) {
        DriftCar c(DriftCarSpec{}, false);
        c.EnableControls();
        c.fwdSpeed = 200;
        c.EntryFor(r.entry);
        c.StartDrift(true);
        for (int i = 0; i < 7; ++i) c.Update(kDt);  // 0.11 s: the cap has reached the floor
        EXPECT_NEAR(c.maxFwdSpeed, r.floor, 200 * kDt + 0.01f);
        EXPECT_NEAR(c.fwdSpeed, c.maxFwdSpeed, 200 * kDt + 1e-3f) << "the speed follows the cap down (a step behind)";
        EXPECT_FALSE(c.SpeedFx);
        c.EndDrift();
        c.Update(kDt);  // the cap is back at the end of this step
        EXPECT_EQ(c.maxFwdSpeed, 200.0f);
        const float before = c.fwdSpeed;
        c.Update(kDt);
        c.Update(kDt);
        EXPECT_NEAR(c.fwdSpeed - before, 2 * r.factor * 100 * kDt, 1e-3f);
    }

    // Stopping: the speed falls at 200 a second and never below 0.
    DriftCar s(DriftCarSpec{}, true);
    s.fwdSpeed = 2.0f;  // less than one step's fall
    s.Update(kDt);
    EXPECT_EQ(s.fwdSpeed, 0.0f);
    const float d = s.distance;
    for (int i = 0; i < 10; ++i) s.Update(kDt);
    EXPECT_EQ(s.distance, d) << "the follower never runs backwards";
}

TEST(DriftCarCore, OpponentShiftsOnceAndStaysInFirst) {
    uint64_t rnd = 3;
    Timeline tl;
    DriftCar ai(DriftCarSpec{}, false);
    ai.Attach(tl, rnd);
    ai.meter.StarterLaunched();
    ai.EnableControls();
    for (int i = 0; i < 64 * 20; ++i) {
        tl.Step(kDt);
        ai.Update(kDt);
        ai.meter.Update(kDt);
    }
    EXPECT_EQ(ai.shifts, 1);
    EXPECT_EQ(ai.currentgear, 1);
    EXPECT_GT(ai.meter.Fill(), DriftRevMeter::kShiftTrigger) << "at the limiter";
}

// ---- Judgements over the zones --------------------------------------------------------------

// Where along the course the player's car stands when it taps at each zone of corner 0.
TEST(DriftJudgement, EntryAndExitTables) {
    struct Row {
        TriggerType entryZone, exitZone;  // where the taps fall (Warnig = no tap)
        Tick entryTick, exitTick;
        int32_t points;  // style points from the corner's taps
    };
    const Row rows[] = {
        {TriggerType::EarlyEnter, TriggerType::EarlyExit, Tick::Early, Tick::Early, 700},
        {TriggerType::PerfectEnter, TriggerType::PerfectExit, Tick::Perfect, Tick::Perfect, 1700},
        {TriggerType::PerfectEnter, TriggerType::Warnig, Tick::Perfect, Tick::Late, 850},
        {TriggerType::Warnig, TriggerType::PerfectExit, Tick::Late, Tick::Perfect, 850},
        {TriggerType::Warnig, TriggerType::Warnig, Tick::Late, Tick::Late, 0},
    };
    for (const Row& r : rows) {
        DriftFixture t;
        DriftPilot start(DriftStyle::Idle);
        ASSERT_TRUE(t.Until(start, [&] { return t.run.launched; }));
        auto zoneOf = [&](float d) {
            for (const DriftTriggers& z : t.run.course.zones)
                if (z.CurrentCorner == 0 && z.Contains(d)) return z.triggerType;
            return TriggerType::PlaneTrigger;
        };
        TriggerType last = TriggerType::PlaneTrigger;
        bool entryTapped = false, exitTapped = false;
        int32_t tapPoints = 0;
        while (t.run.board.ScoreImages[0] == Tick::None && t.run.Time() < 60) {
            DriftInput in = start.Decide(t.run);
            const TriggerType z = zoneOf(t.run.player.distance);
            if (z != last && z == r.entryZone && !entryTapped) in.driftTap = entryTapped = true;
            if (z != last && z == r.exitZone && !exitTapped) in.driftTap = exitTapped = true;
            // Hold the gauge in its band so the corner does not fail.
            in.pedalHeld = t.run.gauge.shown && t.run.gauge.Fill() < 0.62f;
            last = z;
            const int32_t before = t.run.player.meter.StylePoints;
            t.run.Step(kDt, in);
            if (in.driftTap) tapPoints += t.run.player.meter.StylePoints - before;
        }
        SCOPED_TRACE(static_cast<int>(r.entryZone) * 10 + static_cast<int>(r.exitZone));
        EXPECT_EQ(t.run.board.EntryImages[0], r.entryTick);
        EXPECT_EQ(t.run.board.ExitImages[0], r.exitTick);
        EXPECT_EQ(tapPoints, r.points);
        EXPECT_EQ(t.run.board.ScoreImages[0], Tick::Perfect) << "held in the band: a good corner";
        EXPECT_FALSE(t.run.failed);
    }
}

TEST(DriftJudgement, TapsOutsideTheWindowsDoNothing) {
    DriftFixture t;
    DriftPilot start(DriftStyle::Idle);
    ASSERT_TRUE(t.Until(start, [&] { return t.run.interactable; }));
    DriftInput in;
    in.driftTap = true;
    t.run.Step(kDt, in);  // in Warnig: too early
    EXPECT_FALSE(t.run.isEntered);
    EXPECT_EQ(t.run.nothingSounds, 1);
    ASSERT_TRUE(t.Until(start, [&] { return t.run.exit == Exit::Drifting; }));
    EXPECT_TRUE(t.run.isEntered) << "entered Late by itself";
    EXPECT_EQ(t.run.log.back(), "Late");
    t.run.Step(kDt, in);  // mid-corner
    EXPECT_TRUE(t.run.isEntered);
    EXPECT_EQ(t.run.nothingSounds, 2);
}

// ---- The start ------------------------------------------------------------------------------

TEST(DriftStart, HandbrakeLaunchFalseStartsAndOpponentLaunch) {
    enum When { OnRed, OnGreen, AfterGreen };
    for (When w : {OnRed, OnGreen, AfterGreen}) {
        DriftFixture t;
        DriftPilot idle(DriftStyle::Idle);
        DriftInput none;
        ASSERT_TRUE(t.Until(idle, [&] { return t.run.handbrakeShown; }));
        DriftInput hb;
        hb.handbrakeTap = true;
        t.run.Step(kDt, hb);
        EXPECT_TRUE(t.run.pedalArmed);
        DriftInput pedal;
        pedal.pedalHeld = true;
        t.run.Step(kDt, pedal);
        // Release and press again: the countdown starts once only.
        t.run.Step(kDt, none);
        t.run.Step(kDt, pedal);
        while (!t.run.counting) t.run.Step(kDt, pedal);
        EXPECT_EQ(t.run.countDown, 3);
        auto stepUntil = [&](auto cond) {
            while (!cond() && t.run.Time() < 30) t.run.Step(kDt, pedal);
        };
        if (w == OnRed) stepUntil([&] { return t.run.countDown == 2; });
        if (w == OnGreen) stepUntil([&] { return t.run.countDown == 0; });
        if (w == AfterGreen) stepUntil([&] { return t.run.countDown == -1; });
        DriftInput tap = pedal;
        tap.handbrakeTap = true;
        t.run.Step(kDt, tap);
        EXPECT_EQ(t.run.falsestart, w != OnGreen) << w;
        EXPECT_EQ(t.run.launched, w == OnGreen) << w;
        const float tapAt = t.run.Time();
        while (t.run.loadScene.empty() && t.run.Time() < tapAt + 4) t.run.Step(kDt, none);
        if (w == OnGreen) {
            EXPECT_TRUE(t.run.loadScene.empty());
            EXPECT_TRUE(t.run.enemyLaunched);
        } else {
            EXPECT_EQ(t.run.loadScene, "Loading") << "the scene restarts";
            EXPECT_EQ(t.level.Level, "DriftRunway");
            EXPECT_NEAR(t.run.Time() - tapAt, 3.0f, 0.05f);
            EXPECT_FALSE(t.prefs->HasKey(keys::WinStatus));
            EXPECT_FALSE(t.prefs->HasKey(keys::MissionTime)) << "a false start stores no time";
        }
    }
    // The opponent launches 0..0.7 s after green, whatever the player does.
    float lo = 1, hi = 0;
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        DriftFixture t(seed);
        DriftPilot idle(DriftStyle::Idle);
        ASSERT_TRUE(t.Until(idle, [&] { return t.run.green; }));
        const float g = t.run.Time();
        ASSERT_TRUE(t.Until(idle, [&] { return t.run.enemyLaunched; }, 2));
        lo = std::min(lo, t.run.Time() - g);
        hi = std::max(hi, t.run.Time() - g);
    }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 0.7f + kDt);
    EXPECT_GT(hi - lo, 0.2f) << "the delay varies";
}

// ---- Skill ----------------------------------------------------------------------------------

TEST(DriftOpponent, SkillByFavourAndItsVerdicts) {
    int inter = 0, noob = 0;
    for (uint64_t seed = 1; seed <= 360; ++seed) {
        DriftFixture favoured(seed, true);
        EXPECT_NE(favoured.run.Skill, SkillLevel::Master);
        (favoured.run.Skill == SkillLevel::Intermediate ? inter : noob)++;
    }
    EXPECT_NEAR(inter / 360.0, 7.0 / 18.0, 0.08);
    for (uint64_t seed = 1; seed <= 5; ++seed) {
        DriftFixture plain(seed);
        EXPECT_EQ(plain.run.Skill, SkillLevel::Master);
        DriftPilot p(DriftStyle::Perfect);
        PlayDriftRun(plain.run, p);
        for (size_t c = 0; c < plain.run.enemyEntries.size(); ++c) {
            EXPECT_EQ(plain.run.enemyEntries[c], Entry::Perfect);
            EXPECT_GE(plain.run.DriftPoints[c], 7.8f);
        }
        EXPECT_EQ(plain.run.enemy.RPM_Multiplier, 8.0f);
    }
}

// ---- Whole runs and the result keys ---------------------------------------------------------

TEST(DriftRunPlay, PerfectRunWinsIdleRunFailsAndTheKeysSayWhich) {
    DriftFixture won(2, true);
    won.gm.isTutorial = true;
    DriftPilot perfect(DriftStyle::Perfect);
    const DriftRunOutcome w = PlayDriftRun(won.run, perfect);
    ASSERT_TRUE(w.finished);
    EXPECT_TRUE(w.playerWin);
    for (Tick t : won.run.board.EntryImages) EXPECT_EQ(t, Tick::Perfect);
    for (Tick t : won.run.board.ScoreImages) EXPECT_EQ(t, Tick::Perfect);
    EXPECT_EQ(won.prefs->GetString(keys::WinStatus), "Win");
    EXPECT_EQ(won.prefs->GetInt(keys::CurrentPoints), won.run.player.meter.StylePoints);
    EXPECT_GE(won.run.player.meter.StylePoints, 4 * 1700);
    EXPECT_EQ(won.prefs->GetString(keys::CurrentTime), won.run.CurrentTime);
    EXPECT_NE(won.run.CurrentTime, "00:00:00");
    EXPECT_TRUE(won.prefs->HasKey(keys::MissionTime));
    EXPECT_EQ(won.prefs->GetString(keys::Welcome), "Done");
    EXPECT_FALSE(won.gm.isTutorial);
    EXPECT_EQ(won.run.loadScene, "Loading");
    EXPECT_EQ(won.level.Level, "Stats");
    EXPECT_EQ(won.run.interstitialRequests, 1);

    // Idle after the start: every corner enters and leaves Late and the gauge drains: failed.
    DriftFixture idle(2, true);
    idle.prefs->SetString(keys::WinStatus, "Win");  // left from an earlier event
    DriftPilot none(DriftStyle::Idle);
    const DriftRunOutcome i = PlayDriftRun(idle.run, none, kDt, 30);
    EXPECT_TRUE(i.failed);
    EXPECT_FALSE(i.playerWin);
    EXPECT_TRUE(idle.run.promptShown);
    EXPECT_EQ(idle.run.board.EntryImages[0], Tick::Late);
    EXPECT_EQ(idle.run.board.ScoreImages[0], Tick::Early);
    EXPECT_FALSE(idle.prefs->HasKey(keys::MissionTime)) << "a failed run's partial time is no best time";
    EXPECT_EQ(idle.prefs->GetString(keys::WinStatus), "Win") << "a failed drift stores no result";
    DriftInput retry;
    retry.retryTap = true;
    idle.run.Step(kDt, retry);
    EXPECT_EQ(idle.run.loadScene, "Loading");
    EXPECT_EQ(idle.level.Level, "DriftRunway");
}

TEST(DriftRunPlay, LostRunStoresFailed) {
    DriftFixture lost(4);
    lost.prefs->SetString(keys::WinStatus, "Win");  // stale
    DriftPilot perfect(DriftStyle::Perfect);
    // Hold the player back at the start so the opponent is sure to arrive first.
    lost.run.player.fwdAccel = 60;
    const DriftRunOutcome o = PlayDriftRun(lost.run, perfect);
    ASSERT_TRUE(o.finished);
    EXPECT_FALSE(o.playerWin);
    EXPECT_TRUE(lost.run.loseShown);
    EXPECT_EQ(lost.prefs->GetString(keys::WinStatus), "Failed");
    EXPECT_EQ(lost.level.Level, "Stats");
}

TEST(DriftRunPlay, HoldVariantEarlyPressEndsInThePrompt) {
    DriftRunSetup setup;
    setup.holdToDrift = true;
    DriftFixture t(1, false, setup);
    DriftPilot start(DriftStyle::Idle);
    ASSERT_TRUE(t.Until(start, [&] { return t.run.interactable; }));
    DriftInput press;
    press.driftHeld = true;  // in Warnig: too early
    t.run.Step(kDt, press);
    EXPECT_TRUE(t.run.failed);
    EXPECT_FALSE(t.run.player.canControl);
    ASSERT_TRUE(t.Until(start, [&] { return t.run.promptShown; }, 4)) << "the retry prompt, not a dead end";
    EXPECT_FALSE(t.prefs->HasKey(keys::MissionTime));
}

TEST(DriftRunPlay, TutorialHintHoldsTheRun) {
    DriftFixture t(1, false, {}, true);
    DriftPilot start(DriftStyle::Idle);
    ASSERT_TRUE(t.Until(start, [&] { return t.run.tutorialShown; }));
    const float d = t.run.player.distance;
    for (int i = 0; i < 30; ++i) t.run.Step(kDt, DriftInput{});
    EXPECT_EQ(t.run.player.distance, d);
    DriftInput resume;
    resume.resumeTap = true;
    t.run.Step(kDt, resume);
    t.run.Step(kDt, DriftInput{});
    EXPECT_GT(t.run.player.distance, d);
}

// The opponent's skill levels over 20 seeds each: the table the run's balance is read from.
TEST(DriftRunPlay, SkillTableOverTwentySeeds) {
    const struct {
        SkillLevel skill;
    } levels[] = {{SkillLevel::Noob}, {SkillLevel::Intermediate}, {SkillLevel::Master}};
    std::printf("%-13s %-8s %5s %5s %6s %10s\n", "opponent", "player", "wins", "runs", "failed", "lead (s)");
    for (const auto& l : levels) {
        for (DriftStyle style : {DriftStyle::Perfect, DriftStyle::Idle}) {
            int wins = 0, runs = 0, failed = 0;
            double margin = 0;
            for (uint64_t seed = 1; runs < 20; ++seed) {
                // The favoured draw decides Noob or Intermediate; pick seeds that give the level.
                DriftFixture t(seed, l.skill != SkillLevel::Master);
                if (t.run.Skill != l.skill) continue;
                DriftPilot p(style);
                const DriftRunOutcome o = PlayDriftRun(t.run, p);
                ++runs;
                if (o.finished) margin += t.run.enemyEndTime - t.run.playerEndTime;
                wins += o.playerWin;
                failed += o.failed;
            }
            std::printf("%-13s %-8s %5d %5d %6d %10.3f\n", SkillName(l.skill),
                        style == DriftStyle::Perfect ? "perfect" : "idle", wins, runs, failed, margin / runs);
            if (style == DriftStyle::Idle) {
                EXPECT_EQ(wins, 0) << SkillName(l.skill);
            } else if (l.skill == SkillLevel::Noob) {
                EXPECT_EQ(wins, 20);
            } else if (l.skill == SkillLevel::Intermediate) {
                // An Intermediate that draws Perfect at most corners drives as a Master does,
                // and a launch on the green's first frames leaves the player no start to gain.
                EXPECT_GE(wins, 17);
            }
        }
    }
}

}  // namespace drift_run_test
}  // namespace sl::test
