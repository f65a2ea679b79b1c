/*
 * Builds a drift course as a row of zones and runs one race over it, frame by frame, from the
 * start sequence to the scene hand-over. DriftRun::Step takes the input first, then advances the
 * timers, cars and gauge, and last looks up the zone under each car. The player's zones set entry
 * and exit, which the drift button later reads as its verdict, while the opponent's zones draw its
 * verdicts from its skill. The gauge gathers points during a drift, and the late exit zone passes
 * them to the board, which may fail the run. Delayed steps are timeline callbacks that share the
 * run's flags, so each path checks those flags before it acts.
 */
#include "career/DriftRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "career/GameManager.h"
#include "career/RaceTimer.h"
#include "platform/Preferences.h"
#include "profile/ProfileKeys.h"

namespace sl {

// ---- The course -----------------------------------------------------------------------------

DriftCourse MakeDriftCourse(const DriftCourseLayout& l) {
    // The cursor "at" walks along the course and each zone starts where the last one stopped, so
    // the order of the calls is the geometry. With the default layout the first corner warns at
    // 400..460, turns at 460..1070, and the next warning starts at 1370.
    DriftCourse c;
    float at = l.startStraight;
    auto zone = [&](TriggerType t, float length, int32_t corner, bool left, bool tut = false) {
        DriftTriggers z;
        z.triggerType = t;
        z.from = at;
        z.to = at + length;
        z.CurrentCorner = corner;
        z.isLeft = left;
        z.showTut = tut;
        c.zones.push_back(z);
        at += length;
    };
    for (size_t i = 0; i < l.corners.size(); ++i) {
        const int32_t k = static_cast<int32_t>(i);
        const bool left = l.corners[i];
        if (i > 0) at += l.straight;
        zone(TriggerType::Warnig, l.warning, k, left, i == 0);
        const float begin = at;
        zone(TriggerType::DriftMode, l.modeZone, k, left);
        zone(TriggerType::EarlyEnter, l.earlyEntry, k, left);
        zone(TriggerType::PerfectEnter, l.window, k, left);
        zone(TriggerType::LateEnter, l.window, k, left);
        zone(TriggerType::Drifting, l.drifting, k, left, i == 0);
        zone(TriggerType::EarlyExit, l.window, k, left);
        zone(TriggerType::PerfectExit, l.window, k, left);
        zone(TriggerType::LateExit, l.window, k, left);
        c.cornerSpans.emplace_back(begin, at);
    }
    // The end zone starts endStraight after the last corner even when endCamera is longer: the gap
    // is then 0 and the approach zone shrinks to endStraight. By default the last corner ends at
    // 5920, the approach is 6120..6220 and the end zone 6220..6260.
    at += std::max(0.0f, l.endStraight - l.endCamera);
    zone(TriggerType::EndTrigger, std::min(l.endCamera, l.endStraight), -1, false);
    zone(TriggerType::End, l.endZone, -1, false);
    c.length = at;
    c.TotalCorners = static_cast<int32_t>(l.corners.size());
    return c;
}

const char* SkillName(SkillLevel s) {
    switch (s) {
        case SkillLevel::Noob: return "Noob";
        case SkillLevel::Intermediate: return "Intermediate";
        default: return "Master";
    }
}

bool FavourableDraw(int32_t r) {
    return r == 5 || r == 6 || r == 9 || r == 11 || r == 14 || r == 16 || r == 17;
}

// ---- Gauge ----------------------------------------------------------------------------------

double Round2(double v) { return std::nearbyint(v * 100.0) / 100.0; }

// The needle restarts at 33, a fill of 0.165, and climbs by itself until Update ends the automatic
// rise. The fillAmount set here lasts only until the next Update, which recomputes it from the
// needle.
void Qz_DriftMeter::Show() {
    shown = true;
    isAccel = false;
    fillAmount = 0.69;
    RPMNeedleRotation = 33;
    AutoAccel = true;
    Points = 1.2;
}

// The thresholds on fillAmount use the needle's place before this frame moves it, rounded to two
// decimals. At a frame of 1/64 s and a PointsSpeed of 20, one step is 0.3125, rounded to 0.31.
void Qz_DriftMeter::Update(float dt, float& driftValue) {
    fillAmount = Round2(Fill());
    if (AutoAccel) {
        RPMNeedleRotation += MeterStartSpeed * dt;
        const double step = Round2(PointsSpeed * dt);
        bool added = false;
        // The limit is tested before the step is added, so the last step can pass 10: from 1.2, 29
        // steps of 0.31 give 10.19, and then the rise adds no more.
        if (Points >= 1.2 && Points < 10) {
            Points = Round2(Points + step);
            added = true;
        }
        // The rise ends once the needle passes 128 (0.64 * 200), about 0.73 s from 33 at a speed
        // of 130. The step added in this same frame is taken back, and with no pedal pressed the
        // needle already starts to fall below.
        if (Fill() > 0.64f) {
            AutoAccel = false;
            pedalActivated = true;
            if (Points > 1.2 && added) Points = Round2(Points - step);
        }
        driftValue = Fill() * 1.8f;
    }
    // At a fill of 0.85 or more a held pedal falls through to the other branch, so the needle
    // drops back instead of climbing without end.
    if (isAccel && fillAmount < 0.85) {
        // Over-revving sets the points to 6.3 whatever they were, up or down. That still passes
        // the corner (5 or more) but misses the good mark at 8.
        if (fillAmount > 0.71) {
            isTriggered = true;
            Points = 6.3;  // over-rev
        }
        RPMNeedleRotation += MeterUpSpeed * dt;
        driftValue = Fill() * 1.8f;
        // Both ends of the band are open: at exactly 0.54 or 0.71 the needle moves but the points
        // stay. Below the band the points grow slowly, 2 per second, and stop once they reach 6.
        if (fillAmount > 0.54 && fillAmount < 0.71 && Points >= 0 && Points < 10)
            Points = Round2(Points + Round2(PointsSpeed * dt));
        else if (fillAmount < 0.54 && Points >= 0 && Points < 6)
            Points = Round2(Points + Round2(2.0 * dt));
    } else if (!AutoAccel && fillAmount > 0.171) {
        // The needle comes to rest near 0.17, where this branch stops running. Points hold while
        // it falls through the band and drain below it: at the default speed a score of 10 is down
        // to 1.2 in under half a second.
        isTriggered = false;
        RPMNeedleRotation -= MeterDownSpeed * dt;
        driftValue = Fill() * 1.8f;
        if (fillAmount < 0.54 && Points > 1.2) Points = Round2(Points - Round2(PointsSpeed * dt));
    }
}

std::string Qz_DriftMeter::PointsLabel() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", Points);
    return buf;
}

// ---- Board ----------------------------------------------------------------------------------

void Qz_ScoreData::Resize(int32_t corners) {
    const size_t n = static_cast<size_t>(std::max(0, corners));
    EntryImages.assign(n, Tick::None);
    ExitImages.assign(n, Tick::None);
    ScoreImages.assign(n, Tick::None);
    scores.assign(n, 0.0);
}

// A corner index outside the board stores nothing and does not fail the run. Entry and exit calls
// only set a tick; a score call ignores the verdict and picks its tick from the points.
bool Qz_ScoreData::AddScore(ScoreType kind, Verdict verdict, double score) {
    if (CurrentCorner < 0 || static_cast<size_t>(CurrentCorner) >= ScoreImages.size()) return false;
    const size_t c = static_cast<size_t>(CurrentCorner);
    const Tick tick = verdict == Verdict::Early ? Tick::Early : verdict == Verdict::Perfect ? Tick::Perfect : Tick::Late;
    switch (kind) {
        case ScoreType::Entry: EntryImages[c] = tick; return false;
        case ScoreType::Exit: ExitImages[c] = tick; return false;
        case ScoreType::Score: break;
    }
    // The rounded value is what gets judged, so 4.996 becomes 5.00 and passes. A score from 5 up
    // to 8 shows the Early tick but lets the run go on.
    const double s = Round2(score);
    scores[c] = s;
    // Eight and up is a good corner, however high the points went.
    ScoreImages[c] = s < 8.0 ? Tick::Early : Tick::Perfect;
    return s < 5.0;
}

// ---- The run --------------------------------------------------------------------------------

namespace {
// Given only to the timer that clears the entry label; the other timers here carry no tag.
constexpr int kLabelTag = 7;
}

DriftRun::DriftRun(const DriftRunSetup& setup, uint64_t seed, Preferences* prefs, GameManager* gm, LoadingLevel* level)
    : course(MakeDriftCourse(setup.layout)),
      player(setup.player, true),
      enemy(setup.opponent, false),
      setup_(setup),
      prefs_(prefs),
      gm_(gm),
      level_(level),
      random_(seed) {
    // Members are built in declaration order, and the cars come before the timeline and the random
    // state. Attaching therefore waits for the constructor body, where both exist.
    player.Attach(timeline_, random_);
    enemy.Attach(timeline_, random_);
    gauge.MeterStartSpeed = setup.gaugeStartSpeed;
    gauge.MeterUpSpeed = setup.gaugeUpSpeed;
    gauge.MeterDownSpeed = setup.gaugeDownSpeed;
    gauge.PointsSpeed = setup.gaugePointsSpeed;
    board.Resize(course.TotalCorners);
    enemyBoard.Resize(course.TotalCorners);
    enemyEntries.assign(static_cast<size_t>(course.TotalCorners), Entry::TooEarly);
    enemyExits.assign(static_cast<size_t>(course.TotalCorners), Exit::Waiting);
    DriftPoints.assign(static_cast<size_t>(course.TotalCorners), 0.0f);
    // The opponent's skill: the best unless the event is favoured.
    Skill = SkillLevel::Master;
    // Without a game manager, or with isWin unset, no draw is made and the opponent stays at
    // Master.
    if (gm_ && gm_->isWin)
        Skill = FavourableDraw(RandomInt(random_, 0, 17)) ? SkillLevel::Intermediate : SkillLevel::Noob;
    StartUp();
}

void DriftRun::StartUp() {
    // The start pedal's blip.
    player.meter.padelShift = player.meter.isAccel = true;
    // This callback and the later ones capture the run's address, so a DriftRun must stay where it
    // was built while timers are pending; a copy or a move would leave them pointing at the old
    // object.
    timeline_.After(0.2f, [this] {
        player.meter.padelShift = false;
        player.meter.isTriggered = false;
    });
    // The intro.
    camera = 0;
    timeline_.After(0.5f, [this] { camera = 1; });
    // The handbrake and the pedal both check their shown flags, so neither has any effect in the
    // first 2.2 s.
    timeline_.After(2.2f, [this] {
        camera = 2;
        uiShown = true;
        handbrakeShown = true;
        pedalShown = true;
        lightShown = true;
    });
}

std::string DriftRun::TimerText() const { return RaceTimer::Format(raceTime); }

// Input is handled before the cars move, so a drift tap is judged by the entry or exit that an
// earlier frame's zones left behind. While paused, neither time nor timers advance, and the frame
// that resumes does no more than that.
void DriftRun::Step(float dt, const DriftInput& in) {
    if (paused_) {
        if (in.resumeTap) ResumeGame();
        return;  // the hint holds game time
    }
    if (in.retryTap && promptShown) RestartDrift();
    if (in.handbrakeTap) HandbrakeTap();
    if (!launched) {
        if (in.pedalHeld != pedalPressing_) PedalPress(in.pedalHeld);
    } else {
        // The gauge pedal follows the held action; it counts once the automatic rise is over.
        const bool was = gauge.pedalActivated;
        if (in.pedalHeld != gaugePressing_ || (!was && gauge.pedalActivated)) {
            gaugePressing_ = in.pedalHeld;
            gauge.OnPedal(in.pedalHeld);
        }
    }
    if (setup_.holdToDrift) {
        if (in.driftHeld != driftPressing_) {
            // The button state is recorded even while the button is dead. A press held from before
            // the warning zone is therefore not delivered when the button goes live; it takes a
            // new press.
            driftPressing_ = in.driftHeld;
            if (interactable) OnPress(in.driftHeld);
        }
    } else if (in.driftTap && interactable) {
        OnClick();
    }

    time_ += dt;
    timeline_.Step(dt);
    if (paused_) return;
    player.Update(dt);
    enemy.Update(dt);
    player.meter.Update(dt);
    enemy.meter.Update(dt);
    if (gauge.shown) {
        // OnPedal ignores a press until the automatic rise is over. A pedal already held at that
        // moment is pressed again here, so the player need not let go first.
        const bool was = gauge.pedalActivated;
        gauge.Update(dt, player.DriftValue);
        if (!was && gauge.pedalActivated && gaugePressing_) gauge.OnPedal(true);
    }
    // The player goes first, so if both cars reach the end zone in the same frame the player wins.
    PlayerZones();
    EnemyZones();
    // The clock runs after the zones: the frame that finishes the run has already stopped it and
    // adds nothing, while the launch frame counts in full.
    if (timerRunning) raceTime += dt;
}

// ---- Start ----------------------------------------------------------------------------------

void DriftRun::HandbrakeTap() {
    // The first tap arms the pedal and makes the handbrake dead until StartRace, so a quick second
    // tap is ignored rather than judged. From then on the count decides: above 0 or at -1 is a
    // false start, 0 launches.
    if (!handbrakeShown || !handbrakeInteractable || falsestart) return;
    if (!handbrakeOnce) {
        pedalArmed = true;
        handbrakeOnce = true;
    } else if (countDown > 0 || countDown == -1) {
        FalseStart();
    } else if (countDown == 0 && counting) {
        DriftLaunch();
    }
    handbrakeInteractable = false;  // the countdown makes it live again
}

// Step calls this only when the pedal changes, and a press before arming is recorded but dropped.
// A pedal held since before the handbrake tap must be released and pressed again.
void DriftRun::PedalPress(bool pressed) {
    pedalPressing_ = pressed;
    if (!pedalArmed || !pedalShown) return;
    if (pressed) {
        // Only the first press schedules the countdown, and letting go does not cancel it. With a
        // countMax of 3, green comes 5.5 s after that press: 2.5 s of burnout and three counts.
        if (!pedalOnce) {
            pedalOnce = true;
            enemy.isBurnout = true;
            timeline_.After(2.5f, [this] { StartRace(); });
        }
        player.meter.padelShift = player.meter.isAccel = true;
        player.isBurnout = true;
        return;
    }
    player.meter.isTriggered = player.meter.padelShift = player.meter.isAccel = false;
    player.isBurnout = false;
}

void DriftRun::StartRace() {
    if (falsestart) return;
    counting = true;
    countDown = setup_.countMax;
    green = false;
    handbrakeInteractable = true;
    CountTick();
}

// Each call schedules the next one a second later: 3, 2, 1, 0 (green), then -1, where the chain
// ends. The opponent's delay of at most 0.7 s falls inside the green second. The count also runs
// on after the player has launched.
void DriftRun::CountTick() {
    if (countDown < 0 || falsestart) return;
    if (countDown == 0) {
        green = true;
        timeline_.After(RandomRange(random_, 0.0f, 0.7f), [this] { LaunchEnemy(); });
    }
    timeline_.After(1.0f, [this] {
        if (falsestart) return;
        --countDown;
        CountTick();
    });
}

void DriftRun::DriftLaunch() {
    player.meter.StarterLaunched();
    log.emplace_back("AutoLaunched");
    lightShown = false;
    player.isBurnout = false;
    camera = 3;
    timerRunning = true;
    raceTime = 0;
    handbrakeShown = false;
    buttonShown = true;
    // The button is drawn from the launch on but stays dead until the first warning zone.
    interactable = false;
    player.EnableControls();
    pedalPressing_ = false;
    pedalShown = false;
    launched = true;
}

void DriftRun::LaunchEnemy() {
    enemy.meter.StarterLaunched();
    enemy.isBurnout = false;
    enemy.EnableControls();
    enemyLaunched = true;
}

void DriftRun::FalseStart() {
    falsestart = true;
    player.isBurnout = false;
    StopTimer(false);
    handbrakeShown = false;
    pedalShown = false;
    uiShown = false;
    log.emplace_back("FalseStart");
    timeline_.After(3.0f, [this] { Load(setup_.sceneName); });
}

// The scene to load is the loading scene, and the real target travels as its level. A non-empty
// loadScene also tells a loop such as PlayDriftRun that the run is over.
void DriftRun::Load(const std::string& level) {
    if (!loadScene.empty()) return;  // the first hand-over wins
    loadLevel = level;
    loadScene = "Loading";
    if (level_) level_->Level = level;
}

void DriftRun::StopTimer(bool record) {
    // Read before the flag is cleared, so a clock that never ran cannot record a best time of 0.
    // The time is stored in whole milliseconds, rounded down: 83.4567 s becomes 83456.
    const bool ran = timerRunning && raceTime > 0;
    timerRunning = false;
    CurrentTime = TimerText();
    // Only a run that reached the end records its time; a failed drift or a false start stops
    // the clock part way.
    if (record && ran && prefs_ && gm_ && gm_->FromCareer())
        RaceTimer::RecordBestTime(*prefs_, static_cast<int32_t>(std::floor(static_cast<double>(raceTime) * 1000.0)));
}

// ---- Zones ----------------------------------------------------------------------------------

void DriftRun::PlayerZones() {
    // A zone's handler runs on every frame the car is inside it, so its effects must bear
    // repeating. Only the position is tested: at 64 frames a second, a car faster than 640 units a
    // second could step over a 10-unit mode zone.
    for (DriftTriggers& z : course.zones)
        if (z.Contains(player.distance)) PlayerZone(z);
}

void DriftRun::EnemyZones() {
    for (const DriftTriggers& z : course.zones)
        if (z.Contains(enemy.distance)) EnemyZone(z);
}

void DriftRun::Hint(DriftTriggers& z) {
    // Each marked zone hints once per run, and in a built course only the first corner's warning
    // and drifting zones are marked. A stored DriftTut key turns hints off; without preferences
    // they are shown.
    if (!z.showTut || z.once) return;
    if (prefs_ && prefs_->HasKey(keys::DriftTut)) return;
    z.once = true;
    tutorialShown = true;
    paused_ = true;
}

void DriftRun::PlayerZone(DriftTriggers& z) {
    switch (z.triggerType) {
        case TriggerType::DriftMode:
            camera = 4;
            isLeft = z.isLeft;
            break;
        case TriggerType::Warnig:
            // A stopped car may still roll into another warning zone, and this keeps the button
            // from going live again.
            if (failed || finished) break;
            interactable = true;
            player.isEnteringDrift = true;
            player.engineClip = "beforeDrift";
            board.CurrentCorner = z.CurrentCorner;
            Hint(z);
            break;
        case TriggerType::EarlyEnter: entry = Entry::Early; break;
        case TriggerType::PerfectEnter: entry = Entry::Perfect; break;
        case TriggerType::LateEnter:
            entry = Entry::Late;
            AutoEntry();
            break;
        case TriggerType::Drifting:
            exit = Exit::Drifting;
            Hint(z);
            break;
        case TriggerType::EarlyExit: exit = Exit::Early; break;
        case TriggerType::PerfectExit: exit = Exit::Perfect; break;
        case TriggerType::LateExit:
            // The order matters: exit must be Late before ForceExit, which may reset it to
            // Waiting. The gauge is hidden by the time the score is taken, so its points are
            // frozen and later frames in the zone store the same score.
            exit = Exit::Late;
            ForceExit();
            interactable = false;
            if (camera == 4) camera = 3;
            player.GearDown = false;
            player.isEnteringDrift = false;
            if (!failed && !finished && board.AddScore(ScoreType::Score, Verdict::Late, gauge.Points)) ForceFinish();
            break;
        case TriggerType::PlaneTrigger: log.emplace_back("Plane"); break;
        case TriggerType::EndTrigger:
            if (!failed) camera = 5;
            break;
        case TriggerType::End: FinishGame(); break;
    }
}

void DriftRun::EnemyZone(const DriftTriggers& z) {
    switch (z.triggerType) {
        case TriggerType::Warnig:
            GenerateEntry();
            GenerateExit();
            GenerateScore(z.CurrentCorner);
            enemyBoard.CurrentCorner = z.CurrentCorner;
            enemy.isEnteringDrift = true;
            enemy.engineClip = "beforeDrift";
            break;
        case TriggerType::EarlyEnter:
        case TriggerType::PerfectEnter:
        case TriggerType::LateEnter:
            // The drift begins at the first entry zone whatever the verdict, and likewise ends at
            // the first exit zone; the verdict reaches the car through EntryFor.
            enemy.StartDrift(z.isLeft);
            enemy.DriftValue = 1;
            break;
        case TriggerType::EarlyExit:
        case TriggerType::PerfectExit:
            enemy.EndDrift();
            enemy.DriftValue = 0;
            break;
        case TriggerType::LateExit:
            enemy.EndDrift();
            enemy.DriftValue = 0;
            enemy.isEnteringDrift = false;
            break;
        case TriggerType::End: FinishEnemy(); break;
        default: break;
    }
}

// ---- The opponent's verdicts ----------------------------------------------------------------

void DriftRun::GenerateEntry() {
    // Master is always Perfect, Noob always Late, and Intermediate draws between Early and
    // Perfect. GenerateExit follows the same pattern.
    Entry e = Entry::Perfect;
    if (Skill == SkillLevel::Intermediate) e = RandomInt(random_, 1, 2) == 1 ? Entry::Early : Entry::Perfect;
    if (Skill == SkillLevel::Noob) e = Entry::Late;
    enemy.EntryFor(e);
    if (enemyBoard.CurrentCorner >= 0 && static_cast<size_t>(enemyBoard.CurrentCorner) < enemyEntries.size())
        enemyEntries[static_cast<size_t>(enemyBoard.CurrentCorner)] = e;
}

void DriftRun::GenerateExit() {
    Exit x = Exit::Perfect;
    if (Skill == SkillLevel::Intermediate) x = RandomInt(random_, 1, 2) == 1 ? Exit::Early : Exit::Perfect;
    if (Skill == SkillLevel::Noob) x = Exit::Late;
    if (enemyBoard.CurrentCorner >= 0 && static_cast<size_t>(enemyBoard.CurrentCorner) < enemyExits.size())
        enemyExits[static_cast<size_t>(enemyBoard.CurrentCorner)] = x;
}

void DriftRun::GenerateScore(int32_t corner) {
    if (corner < 0 || static_cast<size_t>(corner) >= DriftPoints.size()) return;
    // The ranges overlap, so a weaker opponent can outscore a stronger one at a corner. A draw
    // under 5 does not stop the opponent: nothing here tests these points.
    float lo = 7.8f, hi = 10.0f;
    if (Skill == SkillLevel::Intermediate) lo = 4.5f, hi = 8.5f;
    if (Skill == SkillLevel::Noob) lo = 1.4f, hi = 6.5f;
    DriftPoints[static_cast<size_t>(corner)] = RandomRange(random_, lo, hi);
}

// ---- The drift button -----------------------------------------------------------------------

void DriftRun::EnterDrift(Entry e, bool fromTap) {
    // The entry must not be TooEarly, which would give -1 and index before the names. The same
    // number serves as tint, label and Verdict, so those orders must stay in step.
    const int32_t i = static_cast<int32_t>(e) - 1;  // 0 Early, 1 Perfect, 2 Late
    tint = i;
    player.StartDrift(isLeft);
    player.EntryFor(e);
    static const char* names[] = {"Early", "Perfect", "Late"};
    log.emplace_back(names[i]);
    entryLabel = i;
    // Late entry calls this every frame, and each call starts its own timer. Only the timer
    // holding the newest number clears the label, so it goes 1.5 s after the last call, not the
    // first.
    const int32_t gen = ++labelGen_;
    timeline_.After(1.5f, [this, gen] {
        if (gen == labelGen_) entryLabel = -1;
    }, kLabelTag);
    pressedSprite = true;
    isEntered = true;
    // Showing the gauge again would reset its needle and points, and in the late zone that would
    // happen every frame.
    if (!gauge.shown) gauge.Show();
    const Verdict v = static_cast<Verdict>(i);
    board.AddScore(ScoreType::Entry, v);
    if (fromTap) {
        UserEntered_ = true;
        if (e == Entry::Early) player.meter.AddGoodPoints();
        if (e == Entry::Perfect) player.meter.AddPerfectPoints();
    }
}

void DriftRun::OnClick() {
    if (isEntered) {
        if (exit == Exit::Waiting || exit == Exit::Drifting) {
            ++nothingSounds;
            return;
        }
        if (exit != Exit::Early && exit != Exit::Perfect) return;  // Late: nothing
        const bool perfect = exit == Exit::Perfect;
        // Tells ForceExit to leave this corner alone, so the Late verdict does not replace the
        // tick earned here.
        UserExited_ = true;
        tint = -1;
        player.EndDrift();
        exitLabel = perfect ? 1 : 0;
        timeline_.After(1.5f, [this] {
            exitLabel = -1;
            gauge.isAccel = false;
        });
        isEntered = false;
        pressedSprite = false;
        // A hidden gauge is not updated, so leaving the drift fixes the points that the late exit
        // zone will score.
        gauge.Hide();
        board.AddScore(ScoreType::Exit, perfect ? Verdict::Perfect : Verdict::Early);
        if (perfect) player.meter.AddPerfectPoints(); else player.meter.AddGoodPoints();
        return;
    }
    switch (entry) {
        case Entry::TooEarly:
            tint = -1;
            ++nothingSounds;
            break;
        case Entry::Early:
        case Entry::Perfect: EnterDrift(entry, true); break;
        // The late zone enters the drift by itself. After an early exit, entry is still Late, so a
        // second tap at the same corner does not start a new drift.
        case Entry::Late: break;
    }
}

void DriftRun::AutoEntry() {
    if (!UserEntered_ && !failed) {
        // Repeats while the car is in the late zone, lowering the floor each time.
        const bool first = !isEntered;
        EnterDrift(Entry::Late, false);
        // EnterDrift logs its verdict on each call; dropping the repeats leaves one "Late" per
        // corner.
        if (!first) {
            log.pop_back();
        }
    }
    // Runs at every corner, after a tapped entry too, so that an exit tapped at the last corner
    // does not switch off the forced exit at this one.
    UserExited_ = false;
}

void DriftRun::ForceExit() {
    // On the first frame the car is still drifting and gets the Late label and tick. Later frames
    // find isEntered false and only repeat the reset, so taps on the next straight count as too
    // early.
    if (!UserExited_) {
        tint = -1;
        player.EndDrift();
        if (isEntered) {
            exitLabel = 2;
            timeline_.After(1.5f, [this] {
                exitLabel = -1;
                gauge.isAccel = false;
            });
            board.AddScore(ScoreType::Exit, Verdict::Late);
        }
        isEntered = false;
        pressedSprite = false;
        entry = Entry::TooEarly;
        exit = Exit::Waiting;
        gauge.Hide();
    }
    UserEntered_ = false;
}

void DriftRun::OnPress(bool isPressed) {
    // The hold variant: press to enter, release to leave; no points, ticks or gauge.
    if (isPressed) {
        if (entry == Entry::TooEarly) {
            tint = -1;
            ForceFinish();  // a press before the corner fails the run, with its retry prompt
            return;
        }
        const int32_t i = static_cast<int32_t>(entry) - 1;
        tint = i;
        player.StartDrift(isLeft);
        player.EntryFor(entry);
        entryLabel = i;
        static const char* names[] = {"Early", "Perfect", "Late"};
        log.emplace_back(names[i]);
        return;
    }
    // A release while exit is still Waiting fails the run: press in the Early zone, let go in the
    // Perfect entry zone, and the drifting zone has not been reached. A release inside the
    // drifting zone is ignored.
    switch (exit) {
        case Exit::Waiting:
            tint = -1;
            ForceFinish();
            break;
        case Exit::Early:
        case Exit::Perfect:
        case Exit::Late:
            tint = -1;
            player.EndDrift();
            exitLabel = static_cast<int32_t>(exit) - 1;
            break;
        case Exit::Drifting: break;
    }
}

// Shared by finishing and failing. It stops the car and the button only; the callers set their own
// flags, hide the gauge and stop the clock.
void DriftRun::StopRun() {
    tint = -1;
    player.EndDrift();
    interactable = false;
    player.canControl = false;
    player.meter.isAccel = false;
    player.meter.RaceEnded = true;
    player.SpeedFx = false;
    camera = 6;
}

void DriftRun::FinishGame() {
    // Called on every frame in the end zone. A failed run that rolls this far can neither win nor
    // store a result, and one already finished goes no further than the checks.
    if (failed) return;
    if (!EnemyWin) PlayerWin = true;
    if (finished) return;
    finished = true;
    playerEndTime = time_;
    StopRun();
    player.engineClip = "end";
    gauge.Hide();
    isEntered = false;
    // Must come before the preferences are written, since it is what fills CurrentTime.
    StopTimer(true);
    winShown = PlayerWin;
    loseShown = !PlayerWin;
    if (resultsStarted_) return;
    resultsStarted_ = true;
    // The result keys the career's Stats screen reads. A lost run says so, so that a "Win"
    // left from an earlier event can never pay this one.
    if (prefs_) {
        prefs_->SetString(keys::WinStatus, PlayerWin ? "Win" : "Failed");
        prefs_->SetString(keys::CurrentTime, CurrentTime);
        prefs_->SetInt(keys::CurrentPoints, player.meter.StylePoints);
        prefs_->Save();
    }
    // The two waits put the hand-over to Stats 4 s after the finish. The tutorial flag is cleared
    // only by a win, so a lost tutorial run leaves it set.
    timeline_.After(2.0f, [this] {
        if (!interstitialOnce_) {
            interstitialOnce_ = true;
            ++interstitialRequests;
        }
        timeline_.After(2.0f, [this] {
            if (gm_ && gm_->isTutorial && PlayerWin) {
                if (prefs_) {
                    prefs_->SetString(keys::Welcome, "Done");
                    prefs_->Save();
                }
                gm_->isTutorial = false;
            }
            Load("Stats");
        });
    });
}

void DriftRun::FinishEnemy() {
    if (!PlayerWin) EnemyWin = true;
    // Zero means not yet arrived, so only the first frame in the end zone sets the time. The
    // opponent's arrival does not end the run; the player drives on and finishes as the loser.
    if (enemyEndTime == 0) enemyEndTime = time_;
    enemy.EndDrift();
    enemy.engineClip = "end";
    enemy.canControl = false;
    enemy.meter.isAccel = false;
    enemy.meter.RaceEnded = true;
}

// A finished run can no longer fail. After a failure nothing loads by itself: the prompt appears
// 3.2 s later and the run waits for a retry, so a headless loop needs its time limit.
void DriftRun::ForceFinish() {
    if (finished) return;
    failed = true;
    StopRun();
    gauge.Hide();
    isEntered = false;
    if (timerRunning) StopTimer(false);
    if (promptStarted_) return;
    promptStarted_ = true;
    log.emplace_back("FalseDrift");
    timeline_.After(3.2f, [this] {
        uiShown = false;
        promptShown = true;
        // This flag is shared with the finish path, so a run asks for at most one interstitial.
        if (!interstitialOnce_) {
            interstitialOnce_ = true;
            ++interstitialRequests;
        }
    });
}

void DriftRun::RestartDrift() { Load(setup_.sceneName); }

}  // namespace sl
