/*
 * Races the opponent in three phases. Start copies the player's needle speed and gear caps, the
 * launch message draws the first shift, and from then on each physics step moves the car and
 * shifts again when the meter's fill is high enough. StopCar switches the same step to braking,
 * which goes on until the car stands and move is cleared. The random verdict of a shift matters
 * only through RMP_Multiplier, which scales the acceleration until the next shift.
 */
#include "career/Qz_DragAIController.h"

#include <algorithm>

#include "career/DragMotion.h"
#include "career/EnemyMeterScript.h"
#include "career/GameManager.h"
#include "career/Qz_DragCarController.h"
#include "career/RevMeter.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/ReferenceCheck.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "platform/ui/Image.h"

namespace sl {

namespace {

constexpr float kShiftFill = 0.72f;

bool In(int32_t r, std::initializer_list<int32_t> set) { return std::find(set.begin(), set.end(), r) != set.end(); }

}  // namespace

void Qz_DragAIController::Awake() {
    OnMessage("EnableControls", [this](const MessageArg&) { EnableControls(); });
    OnMessage("StopCar", [this](const MessageArg&) { StopCar(); });
}

void Qz_DragAIController::CheckReferences(ReferenceCheck& check) const {
    check.Require(FinisObj, "FinisObj");
    check.Require(myMeter, "myMeter");
}

void Qz_DragAIController::Start() {
    // After every car applied its upgrades (they do so when they wake).
    if (!PlayerCar) {
        if (GameObject* p = GetWorld().FindWithTag("Player")) PlayerCar = p->GetComponent<Qz_DragCarController>();
    }
    isWin = GetGameManager(GetWorld()).isWin;
    const Qz_DragCarController* player = PlayerCar.Get();
    // Without a player car the opponent keeps the caps and needle speed set in the scene.
    if (!player) return;
    MeterUp = player->MeterUp;
    // Every gear of the opponent follows the player's gear of the same number; one the player's
    // table does not reach follows its last gear.
    if (!player->GearSpeed.empty()) {
        // With player caps of 40 and 70, a favoured event gives 39 and 69, any other 41 and 71.
        for (size_t i = 0; i < GearSpeed.size(); ++i)
            GearSpeed[i] = static_cast<int32_t>(GearCap(player->GearSpeed, static_cast<int32_t>(i) + 1)) + (isWin ? -1 : 1);
    }
}

void Qz_DragAIController::EnableControls() {
    // Builds on the value Start took from the player: 30 becomes 27 or 33.
    MeterUp += isWin ? -3 : 3;
    ChangeGear();
    if (EnemyMeterScript* m = myMeter.Get()) m->StarterLaunched();
    move = true;
    SpinWheels(Wheeles, wheelSpeed, true);
}

// The easy flag outranks medium, and medium outranks boss. Of the 15 draws, easy gives 4 late, 3
// perfect and 8 early; medium gives 4 early and 11 perfect; boss is perfect on every draw.
Verdict Qz_DragAIController::VerdictFor(int32_t r) const {
    if (isBoss && !isEasy && !isMedium) return Verdict::Perfect;
    if (isMedium && !isEasy) return In(r, {3, 7, 10, 12}) ? Verdict::Early : Verdict::Perfect;
    // Easy, and the opponent no flag was set for.
    if (In(r, {1, 4, 9, 13})) return Verdict::Late;
    if (In(r, {3, 7, 10})) return Verdict::Perfect;
    return Verdict::Early;
}

void Qz_DragAIController::ChangeGear() {
    // Latched until GearChange ends 0.8 s later. Without it, each physics step with the needle
    // still above the mark would count another gear.
    changeNow_ = true;
    const int32_t r = GetRandom().Range(0, 15);
    switch (VerdictFor(r)) {
        case Verdict::Early: EarlyShift(); break;
        case Verdict::Perfect: PerfectShift(); break;
        case Verdict::Late: LateShift(); break;
    }
}

void Qz_DragAIController::Shift(float factor) {
    StartSequence(GearChange(currentgear));
    currentgear += 1;
    RMP_Multiplier = factor;
    // The launch takes the gear from 0 to 1 and reaches the meter through StarterLaunched instead.
    if (currentgear >= 2) {
        if (EnemyMeterScript* m = myMeter.Get()) m->ShiftNow(currentgear);
    }
}

Sequence Qz_DragAIController::GearChange(int32_t gearBefore) {
    changingGear = true;
    wheelSpeed = 8.0f;
    // Takes the gear before the change, so the launch (0) and the shift out of first (1) leave the
    // body clip out.
    if (gearBefore > 1) PlayBodyClip(Anim, "CarShift", 4.5f);
    co_await WaitSeconds(0.8f);
    changingGear = false;
    changeNow_ = false;
}

void Qz_DragAIController::StopCar() {
    isHandbrake = true;
    PlayBodyClip(Anim, "CarBrake", 0.25f);
}

void Qz_DragAIController::FixedUpdate() {
    const GameObject* finish = FinisObj.Get();
    // Stands before the move check, so the strip is measured while the car still waits for the
    // launch.
    strip_.MeasureOnce(finish, GetGameObject());
    if (!move) return;
    const float dt = GetTime().deltaTime;
    const float cap = GearCap(GearSpeed, currentgear);
    if (!isHandbrake) {
        strip_.Track(finish, GetGameObject(), distance, distancePercentage, PosFill.Get());
        DragStep(GetGameObject(), currentSpeed, cap, RMP_Multiplier, changingGear, dt);
        const Image* fill = GasFill.Get();
        // The last gear has no shift out of it: with 5 caps, the final one is from 4 to 5.
        if (fill && fill->GetFillAmount() > kShiftFill && !changeNow_ &&
            currentgear < static_cast<int32_t>(GearSpeed.size()))
            ChangeGear();
        return;
    }
    const bool stopped = DragBrakeStep(GetGameObject(), currentSpeed, cap, BrakePower, changingGear, dt);
    // The wheels wind down apart from the car's own speed: from 8, at 3.5 a second, they take
    // about 2.3 s.
    if (wheelSpeed > 0.01f) {
        wheelSpeed -= 3.5f * dt;
        SpinWheels(Wheeles, wheelSpeed, wheelSpeed >= 0.03f);
    }
    if (stopped) {
        SpinWheels(Wheeles, wheelSpeed, false);
        move = false;
    }
}

}  // namespace sl
