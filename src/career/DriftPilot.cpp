#include "career/DriftPilot.h"

namespace sl {

DriftInput DriftPilot::Decide(const DriftRun& run) {
    DriftInput in;
    // Taps are edges: a tap is released the next frame.
    auto tap = [](bool& down, bool want) {
        const bool edge = want && !down;
        down = want && !down ? true : false;
        return edge;
    };
    if (!run.launched) {
        bool wantHandbrake = false;
        if (run.handbrakeShown && !run.handbrakeOnce) wantHandbrake = true;
        if (run.handbrakeOnce && run.counting && run.countDown == 0 && run.handbrakeInteractable) wantHandbrake = true;
        in.handbrakeTap = tap(handbrakeDown_, wantHandbrake);
        in.pedalHeld = run.pedalArmed;
        return in;
    }
    if (run.tutorialShown) in.resumeTap = true;
    if (style_ == DriftStyle::Idle) return in;
    // Taps in the middle of the Perfect windows, as a steady thumb would.
    auto midZone = [&](TriggerType t) {
        for (const DriftTriggers& z : run.course.zones)
            if (z.triggerType == t && z.Contains(run.player.distance)) return run.player.distance >= (z.from + z.to) / 2;
        return false;
    };
    bool wantDrift = false;
    if (run.interactable && !run.isEntered && run.entry == Entry::Perfect && midZone(TriggerType::PerfectEnter))
        wantDrift = true;
    if (run.isEntered && run.exit == Exit::Perfect && midZone(TriggerType::PerfectExit)) wantDrift = true;
    in.driftTap = tap(driftDown_, wantDrift);
    // The gauge: push the needle up while it is low in the band, let it fall near the top.
    in.pedalHeld = run.gauge.shown && run.gauge.pedalActivated && run.gauge.Fill() < 0.62f;
    return in;
}

DriftRunOutcome PlayDriftRun(DriftRun& run, DriftPilot& pilot, float dt, float limit) {
    DriftRunOutcome o;
    float playerAt = 0;
    while (run.loadScene.empty() && run.Time() < limit) {
        run.Step(dt, pilot.Decide(run));
        if (run.finished && playerAt == 0) playerAt = run.raceTime;
    }
    o.playerWin = run.PlayerWin;
    o.failed = run.failed;
    o.finished = run.finished;
    o.playerTime = playerAt;
    o.seconds = run.Time();
    o.stylePoints = run.player.meter.StylePoints;
    o.skill = run.Skill;
    return o;
}

}  // namespace sl
