/*
 * Simulates a drift car's speed, gears and rev meter in plain steps, with delayed effects queued
 * on a shared Timeline. DriftCar::Update integrates the speed and, when the meter's fill is high
 * enough, asks the meter to shift. The meter drops its needle and, for the player, judges the
 * shift a moment later by the last painted colour, then calls back into ShiftJudged, which holds
 * the car and raises the gear. Attach must come first, as without a Timeline the shift sequence
 * and its verdict do not run.
 */
#include "career/DriftCar.h"

#include <algorithm>

namespace sl {

// ---- Timeline -------------------------------------------------------------------------------

void Timeline::After(float seconds, std::function<void()> action, int tag) {
    // The growing order number makes actions with equal due times run in the order they were
    // added.
    items_.push_back({now_ + std::max(0.0f, seconds), next_++, tag, std::move(action)});
}

void Timeline::Cancel(int tag) {
    std::erase_if(items_, [tag](const Item& i) { return i.tag == tag; });
}

void Timeline::Step(float dt) {
    // Time moves on before anything runs, so a delay added by an action counts from the end of
    // this step: in a 0.1 s first step, an action due at 0.02 that adds another 0.02 gets 0.12,
    // which is a later step. One added with no delay runs in this same step.
    now_ += dt;
    // Actions may add more; run what is due, earliest first, until nothing due is left.
    for (;;) {
        auto due = items_.end();
        for (auto it = items_.begin(); it != items_.end(); ++it)
            if (it->at <= now_ + 1e-6f && (due == items_.end() || it->at < due->at ||
                                            (it->at == due->at && it->order < due->order)))
                due = it;
        if (due == items_.end()) return;
        // Moved out and erased before the call, because the action may add to or cancel from
        // items_ and invalidate the iterator.
        auto action = std::move(due->action);
        items_.erase(due);
        action();
    }
}

// ---- Random ---------------------------------------------------------------------------------

namespace {
uint64_t Next(uint64_t& s) {
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
constexpr int kShiftTagBase = 1000;
}  // namespace

float RandomRange(uint64_t& state, float lo, float hi) {
    // The top 53 bits fill a double's precision exactly. The later narrowing to float can round up
    // to 1, so hi itself is a possible result.
    const double u = static_cast<double>(Next(state) >> 11) / 9007199254740992.0;  // [0, 1)
    return lo + static_cast<float>(u) * (hi - lo);
}

int32_t RandomInt(uint64_t& state, int32_t lo, int32_t hiInclusive) {
    // Needs hiInclusive at or above lo, and a width that fits in 32 bits; 3 to 5 gives a span of 3
    // and results 3, 4 or 5.
    const uint64_t span = static_cast<uint64_t>(hiInclusive - lo + 1);
    return lo + static_cast<int32_t>(Next(state) % span);
}

// ---- Rev meter ------------------------------------------------------------------------------

void DriftRevMeter::Paint(const MeterBands& bands, bool launchBands) {
    if (!judges) return;
    auto band = BandOf(Fill(), bands);
    if (launchBands) {
        // Before the launch: Early, a gap, then Perfect from 0.574 up; no Late band.
        if (band == Verdict::Perfect) band.reset();
        else if (band == Verdict::Late) band = Verdict::Perfect;
    }
    // Only the lamp goes out between bands. fillColour keeps the last band's colour, and that is
    // what Judge reads later.
    if (!band) {
        glow = false;
        return;
    }
    fillColour = FillColors[static_cast<size_t>(*band)];
    if (launchBands || *band == Verdict::Early) glow = true;  // both launch bands show the lamp
}

void DriftRevMeter::Update(float dt) {
    // Dips the accelerator for 0.02 s to make the needle bounce at the limiter. Both steps carry
    // tag 1, so the launch can cancel a bounce in progress.
    auto bounce = [this] {
        isTriggered = true;
        if (!timeline) return;
        timeline->After(0.02f, [this] {
            if (!isTriggered || RaceEnded) return;
            isAccel = false;
            timeline->After(0.02f, [this] { isAccel = true; }, 1);
        }, 1);
    };
    NeedleMove move;
    if (!launched) {
        move = StepNeedle(RPMNeedleRotation, fill_diff, isAccel && padelShift, MeterStartSpeed, MeterDownSpeed,
                          kLaunchCap, kLaunchTrigger, dt);
        if (move == NeedleMove::Fall) isTriggered = false;
    } else {
        // One speed serves both directions after the launch, so ShiftSequence sets MeterSpeed for
        // the fall and changes it again for the climb.
        move = StepNeedle(RPMNeedleRotation, fill_diff, isAccel && !changingGear && !RaceEnded, MeterSpeed, MeterSpeed,
                          kShiftCap, kShiftTrigger, dt);
    }
    if (move == NeedleMove::RiseOverTrigger) bounce();
    if (launched) Paint(kShiftBands, false);
    else Paint(kDriftLaunchBands, true);
}

void DriftRevMeter::ShiftSequence(int32_t gear) {
    if (!timeline) return;
    // Drops what is left of the previous sequence, whose late steps would otherwise end this gear
    // change early. Tags start above 1000, clear of the bounce tag.
    timeline->Cancel(kShiftTagBase + tag_);
    const int tag = kShiftTagBase + ++tag_;
    changingGear = true;  // the needle falls at MeterSpeed whatever isAccel says
    // The value is the gear being left, so the first shift out of gear 1 takes this branch as well
    // as the start itself. That shift comes at a fill above 0.72 and waits 0.25 s; a start near
    // the launch cap of 0.59 waits 0.1 s.
    const bool launch = gear == 1;
    if (launch) {
        shiftDelay = Fill() < 0.65f ? 0.1f : 0.25f;
        MeterSpeed = 180.0f;
    } else {
        MeterSpeed = 150.0f;
        shiftDelay = randomState ? RandomRange(*randomState, 0.22f, 0.32f) : 0.27f;
    }
    const float flicker = launch ? 0.1f : 0.05f;
    // With a delay of 0.25 and a flicker of 0.1, isAccel goes on at 0.25 s, off at 0.35 and on at
    // 0.45. changingGear lasts until that final step, so the needle cannot climb before it.
    timeline->After(shiftDelay, [this] { isAccel = true; }, tag);
    timeline->After(shiftDelay + flicker, [this] { isAccel = false; }, tag);
    timeline->After(shiftDelay + 2 * flicker, [this, launch] {
        isAccel = true;
        MeterSpeed = launch ? 45.0f : MeterUpSpeed;
        changingGear = false;
    }, tag);
}

void DriftRevMeter::Judge(bool launch) {
    if (!judges) return;
    const auto verdict = JudgeColour(fillColour, FillColors);
    if (!verdict) return;  // no band touched yet: no callback, the car keeps changeNow
    if (*verdict == Verdict::Early) StylePoints += kEarlyPoints;
    if (*verdict == Verdict::Perfect) StylePoints += kPerfectPoints;
    if (launch) {
        static const char* names[] = {"Early Start", "Perfect Start", "Late Start"};
        const char* name = names[static_cast<size_t>(*verdict)];
        // Untagged, so neither the bounce nor the shift cancellation removes it; the names are
        // static literals and outlive this call.
        if (timeline) timeline->After(1.5f, [this, name] { log.emplace_back(name); });
        return;  // the launch verdict earns points but leaves the car's speed alone
    }
    if (car) car->ShiftJudged(*verdict);
}

void DriftRevMeter::StarterLaunched() {
    padelShift = false;
    currentGear = 1;
    // A bounce still queued would switch isAccel back on after it is cleared below.
    if (timeline) timeline->Cancel(1);  // the limiter bounces
    isTriggered = false;
    isAccel = false;
    launched = true;
    // Judged before the next Update repaints the fill with the shift bands, so the colour still
    // comes from the launch.
    Judge(true);
    ShiftSequence(1);
}

void DriftRevMeter::ShiftNow(int32_t gear) {
    isAccel = false;
    currentGear = gear;
    ShiftSequence(gear);
    // The verdict is read 0.1 s later: by then the falling needle has left the Perfect band.
    if (judges && timeline) timeline->After(0.1f, [this] { Judge(false); });
}

// ---- The car --------------------------------------------------------------------------------

DriftCar::DriftCar(const DriftCarSpec& s, bool player)
    : isPlayer(player),
      CarName(s.CarName),
      maxFwdSpeed(s.maxFwdSpeed),
      maxDriftSpeed(s.maxDriftSpeed),
      fwdAccel(s.fwdAccel),
      stoppingAccel(s.stoppingAccel),
      RPM_Multiplier(s.RPM_Multiplier),
      Early_multiplier(s.Early_multiplier),
      Perfect_multiplier(s.Perfect_multiplier),
      late_multiplier(s.late_multiplier),
      MaxGears(s.MaxGears),
      GearSpeed(s.GearSpeed),
      MeterUp(s.MeterUp),
      MaxSpeed(s.MaxSpeed),
      actualMaxSpeed_(s.maxFwdSpeed) {
    meter.judges = player;
    // The meter points back at this object and queued actions capture it, so the car must stay at
    // one address while they are in use.
    meter.car = this;
    meter.MeterUpSpeed = static_cast<float>(MeterUp);
    // The spec's MaxSpeed is the needle's climb rate before the launch; the car's own cap comes
    // from maxFwdSpeed.
    meter.MeterStartSpeed = static_cast<float>(MaxSpeed);
}

void DriftCar::Attach(Timeline& timeline, uint64_t& randomState) {
    timeline_ = &timeline;
    meter.timeline = &timeline;
    meter.randomState = &randomState;
}

float DriftCar::FloorOffset(Entry e) {
    switch (e) {
        case Entry::Early: return 18.0f;
        case Entry::Perfect: return 15.0f;
        default: return 20.0f;
    }
}

float DriftCar::MultiplierFor(Entry e) const {
    switch (e) {
        case Entry::Early: return Early_multiplier;
        case Entry::Perfect: return Perfect_multiplier;
        default: return late_multiplier;
    }
}

void DriftCar::EntryFor(Entry e) {
    RPM_Multiplier = MultiplierFor(e);
    // Measured from the current cap: at 200 a Perfect entry gives a floor of 185, but if a drift
    // has already lowered the cap to 190 it gives 175.
    maxDriftSpeed = maxFwdSpeed - FloorOffset(e);
}

void DriftCar::StartDrift(bool left) {
    Drifting = true;
    canDriftLeft = left;
    canDriftRight = !left;
}

void DriftCar::EndDrift() { Drifting = canDriftLeft = canDriftRight = false; }

void DriftCar::EnableControls() {
    currentgear = 1;
    canControl = true;
}

void DriftCar::ChangeGear() {
    // Latches so that Update does not shift again on every step the fill stays high; ShiftJudged
    // releases it after its hold. With MaxGears 3, a call in gear 4 sets the latch without
    // starting a shift, so no verdict follows to release it.
    changeNow = true;
    ++shifts;
    if (MaxGears >= currentgear) meter.ShiftNow(currentgear);  // the gear it is leaving
}

void DriftCar::ShiftJudged(Verdict v) {
    if (currentgear > 0) {
        // While this is set, Update slows the car instead of accelerating it: at a stoppingAccel
        // of 200 the 0.3 s hold costs about 60 units of speed.
        changingGear = true;
        if (timeline_)
            timeline_->After(0.3f, [this] {
                changingGear = false;
                changeNow = false;
                if (!isEnteringDrift) engineClip = "main";
            });
    }
    ++currentgear;
    if (v == Verdict::Early) engineClip = "gear";
}

void DriftCar::Update(float dt) {
    distance += fwdSpeed * dt;
    if (!canControl || changingGear) {
        if (fwdSpeed > 1.0f) {
            // Never below standing still: a step larger than what is left ends at 0.
            fwdSpeed = std::max(0.0f, fwdSpeed - dt * stoppingAccel);
            if (meter.Fill() < 0.35f && currentgear > 1) currentgear = meter.currentGear = 1;
        } else {
            fwdSpeed = 0.0f;
        }
    } else {
        // A step may pass the cap, and the next one sets the speed back to it: 195 plus 16 is 211,
        // then 200. This is also how a sinking drift cap pulls the car down.
        if (fwdSpeed < maxFwdSpeed) fwdSpeed += RPM_Multiplier * dt * fwdAccel;
        else fwdSpeed = maxFwdSpeed;
        if (meter.Fill() > 0.72f && !changeNow && static_cast<int32_t>(GearSpeed.size()) >= currentgear && !Drifting)
            ChangeGear();
        if (!isEnteringDrift) engineClip = "main";
    }
    if (Drifting && (canDriftLeft || canDriftRight)) {
        // From 200 to a floor of 185 at 200 a second takes about 0.075 s.
        if (maxFwdSpeed > maxDriftSpeed) maxFwdSpeed -= stoppingAccel * dt;
        engineClip = "driftPedal";
        SpeedFx = false;
        // GearDown limits this to one downshift. The class does not clear the flag itself, so a
        // later drift drops a gear only if its user has reset it.
        if (!GearDown) {
            GearDown = true;
            if (currentgear > 1) meter.currentGear = --currentgear;
        }
        smoke = skids = true;
    } else {
        if (!isBurnout) smoke = false;
        if (canControl && fwdSpeed > 10.0f && isPlayer) SpeedFx = true;
        canDriftLeft = canDriftRight = false;
        skids = false;
        maxFwdSpeed = actualMaxSpeed_;
    }
    if (isBurnout) smoke = true;
}

}  // namespace sl
