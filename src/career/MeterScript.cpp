/*
 * Moves the rev needle, paints the fill by band, and turns the fill's colour into a verdict at the
 * launch and at each shift. Update steps the needle from the flags that the gas pedal,
 * LimiterBounce and ShiftGears set. StarterLaunched switches it from the launch rules to the shift
 * rules, and ShiftNow handles the later gears. Both judge first and then start ShiftGears, which
 * lets the needle drop for a moment before it climbs again.
 */
#include "career/MeterScript.h"

#include <algorithm>
#include <string>

#include "career/Qz_DragCarController.h"
#include "career/Qz_ShiftGear.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/ReferenceCheck.h"
#include "platform/SceneOps.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace sl {

namespace {

// Fills the needle holds at and starts the limiter bounce from, before and after the launch.
constexpr float kLaunchCap = 0.74f, kLaunchTrigger = 0.705f;
constexpr float kShiftCap = 0.78f, kShiftTrigger = 0.738f;
// A bounce lasts 0.04 s; only the last few can still be running.
constexpr size_t kBouncesKept = 8;

}  // namespace

void MeterScript::Awake() {
    OnMessage("StarterLaunched", [this](const MessageArg&) { StarterLaunched(); });
    PoseNeedle(Needle.Get(), GasFill.Get(), RPMNeedleRotation, fill_diff);
}

// Without a player car the speeds keep their defaults, 130 for the rise before the launch and 70
// for the climb after the first shift.
void MeterScript::Start() {
    // The activators have shown the player's car by now, and it applied its upgrade steps.
    if (GameObject* p = GetWorld().FindWithTag("Player")) player_ = p->GetComponent<Qz_DragCarController>();
    if (const Qz_DragCarController* car = player_.Get()) {
        MeterStartSpeed_ = static_cast<float>(car->MaxSpeed);
        MeterUpSpeed = static_cast<float>(car->MeterUp);
    }
}

void MeterScript::CheckReferences(ReferenceCheck& check) const {
    check.Require(GasFill, "GasFill");
    check.Require(Needle, "Needle");
    check.Require(GearButton, "GearButton");
}

Qz_DragCarController* MeterScript::Player() const { return player_.Get(); }

float MeterScript::Fill() const { return NeedleFill(RPMNeedleRotation, fill_diff); }

std::optional<Verdict> MeterScript::CurrentVerdict() const {
    const Image* fill = GasFill.Get();
    return fill ? JudgeColour(fill->color, FillColors) : std::nullopt;
}

void MeterScript::Update() {
    // gearsEnd_ makes this happen once: on reaching gear 5 the shift button is blocked.
    if (currentGear == 5 && !gearsEnd_) {
        if (Qz_ShiftGear* b = GearButton.Get()) b->Notclicable = true;
        gearsEnd_ = true;
    }
    const float dt = GetTime().deltaTime;
    // isTriggered has to be set before the sequence starts, because LimiterBounce ends at once
    // without it. The handles are kept so that StarterLaunched can stop bounces still running.
    auto bounce = [this] {
        isTriggered = true;
        if (bounces_.size() >= kBouncesKept) bounces_.erase(bounces_.begin());
        bounces_.push_back(StartSequence(LimiterBounce()));
    };
    NeedleMove move;
    if (!launched) {
        // Before the launch the needle rises only with both flags set, and rise and fall have
        // their own speeds.
        move = StepNeedle(RPMNeedleRotation, fill_diff, isAccel && padelShift, MeterStartSpeed_, MeterDownSpeed_,
                          kLaunchCap, kLaunchTrigger, dt);
        if (move == NeedleMove::Fall) isTriggered = false;
    } else {
        // After the launch MeterSpeed serves both directions. A gear change or the end of the race
        // makes the needle fall even while isAccel is true.
        move = StepNeedle(RPMNeedleRotation, fill_diff, isAccel && !changingGear && !RaceEnded, MeterSpeed, MeterSpeed,
                          kShiftCap, kShiftTrigger, dt);
    }
    if (move == NeedleMove::RiseOverTrigger) bounce();
    PoseNeedle(Needle.Get(), GasFill.Get(), RPMNeedleRotation, fill_diff);
    PaintBands(GasFill.Get(), Top_Glow.Get(), launched ? kShiftBands : kLaunchBands, FillColors);
}

Sequence MeterScript::LimiterBounce() {
    if (!isTriggered || RaceEnded) co_return;
    co_await WaitSeconds(0.02f);
    Show(HandbrakeGlow, true);
    isAccel = false;
    co_await WaitSeconds(0.02f);
    Show(HandbrakeGlow, false);
    isAccel = true;
}

// The order matters: Judge reads the colour the last Update painted, so the fill may go back to
// FillColors[0] only after it.
void MeterScript::StarterLaunched() {
    currentGear = 1;
    padelShift = false;
    Show(Launch_Zone, false);
    Show(End_Zone, true);
    // A bounce left waiting would set isAccel back to true after it is cleared below.
    for (SequenceHandle h : bounces_) StopSequence(h);
    bounces_.clear();
    isTriggered = false;
    isAccel = false;
    launched = true;
    Judge(true);
    SetText(GearLabel, std::to_string(currentGear));
    StartSequence(ShiftGears(1));
    if (Image* f = GasFill.Get()) f->color = FillColors[0];
}

void MeterScript::ShiftNow(int32_t gear) {
    isAccel = false;
    Judge(false);
    currentGear = gear;
    SetText(GearLabel, std::to_string(currentGear));
    StartSequence(ShiftGears(gear));
}

void MeterScript::Judge(bool launch) {
    for (const ObjectRef& label : ShiftUI) Show(label, false);
    // With no verdict there are no points and no call to the car, but the caller still changes
    // gear.
    const auto verdict = CurrentVerdict();
    if (!verdict) return;
    Qz_DragCarController* car = player_.Get();
    const int32_t shown = static_cast<int32_t>(*verdict);
    switch (*verdict) {
        case Verdict::Early:
            Show(GoodPoints, true);
            StylePoints += kEarlyPoints;
            if (car) car->EarlyShift();
            break;
        case Verdict::Perfect:
            Show(PerfectPoints, true);
            StylePoints += kPerfectPoints;
            if (car) car->PerfectShift();
            break;
        case Verdict::Late:
            if (car) car->LateShift();
            break;
    }
    // The verdict's number picks the label, so the enum's order has to match ShiftUI: Early,
    // Perfect, Late.
    Show(ShiftUI[static_cast<size_t>(shown)], true);
    StartSequence(ShowJudgement(shown, *verdict != Verdict::Late, launch ? 1.5f : 1.8f));
}

Sequence MeterScript::ShowJudgement(int32_t shown, bool points, float hold) {
    co_await WaitSeconds(hold);
    Show(ShiftUI[static_cast<size_t>(shown)], false);
    Show(GoodPoints, false);
    Show(PerfectPoints, false);
    // StylePoints rose when the shift was judged; its label catches up here, as the judgement
    // disappears.
    if (points) SetText(StylePointsLabel, std::to_string(StylePoints));
}

Sequence MeterScript::ShiftGears(int32_t gear) {
    changingGear = true;  // the needle falls at MeterSpeed whatever isAccel says
    // Gear 1 stands for the launch, so a call with 1 takes the launch timing.
    const bool launch = gear == 1;
    if (launch) {
        // A launch at fill 0.60 drops the needle for about 0.1 + 0.1 + 0.1 = 0.3 s, one at 0.70
        // for about 0.45 s.
        shiftDelay = Fill() < 0.65f ? 0.1f : 0.25f;
        MeterSpeed = 180.0f;
    } else {
        MeterSpeed = 150.0f;
        // With two flickers of 0.05 s, a shift holds the needle down for about 0.32 to 0.42 s.
        shiftDelay = GetRandom().Range(0.22f, 0.32f);
    }
    const float flicker = launch ? 0.1f : 0.05f;
    Show(HandbrakeGlow, true);
    co_await WaitSeconds(shiftDelay);
    isAccel = true;
    Show(HandbrakeGlow, false);
    co_await WaitSeconds(flicker);
    isAccel = false;
    Show(HandbrakeGlow, true);
    co_await WaitSeconds(flicker);
    Show(HandbrakeGlow, false);
    isAccel = true;
    // Overwriting MeterSpeed here also ends any scaling by NOS_Effect. First gear climbs at a
    // fixed 45, later gears at the car's own rate.
    MeterSpeed = launch ? 45.0f : MeterUpSpeed;
    changingGear = false;
}

}  // namespace sl
