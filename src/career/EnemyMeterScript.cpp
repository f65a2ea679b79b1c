/*
 * Moves the opponent's rev needle. Update raises or lowers it from a few flags and MeterSpeed,
 * while the ShiftGears sequence changes those over the length of a shift. Nothing moves until
 * StarterLaunched has run.
 */
#include "career/EnemyMeterScript.h"

#include <algorithm>

#include "career/Qz_DragAIController.h"
#include "career/RevMeter.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/ui/Image.h"

namespace sl {

void EnemyMeterScript::Awake() {
    OnMessage("AssignEnemy", [this](const MessageArg& a) {
        const ObjectRef* car = ArgAs<ObjectRef>(a);
        // A missing or dead car clears Enemy instead of keeping the old one.
        AssignEnemy(car && car->Get() ? car->Get()->GetComponent<Qz_DragAIController>() : nullptr);
    });
    PoseNeedle(Needle.Get(), GasFill.Get(), RPMNeedleRotation, fill_diff);
}

void EnemyMeterScript::AssignEnemy(Qz_DragAIController* car) { Enemy = car; }

void EnemyMeterScript::MoveNeedle(float degrees) {
    RPMNeedleRotation = std::max(0.0f, RPMNeedleRotation + degrees);  // rests at fill 0.25
    PoseNeedle(Needle.Get(), GasFill.Get(), RPMNeedleRotation, fill_diff);
}

void EnemyMeterScript::Update() {
    if (!launched) return;
    const float dt = GetTime().deltaTime;
    if (isAccel && !changingGear && !RaceEnded) {
        MoveNeedle(MeterSpeed * dt);
    } else if (NeedleFill(RPMNeedleRotation, fill_diff) > kRestFill) {
        MoveNeedle(-MeterSpeed * dt);
    }
}

void EnemyMeterScript::StarterLaunched() {
    // Without a car the climb speed keeps its earlier value, 70 by default.
    if (const Qz_DragAIController* car = Enemy.Get()) MeterUpSpeed = static_cast<float>(car->MeterUp);
    currentGear = 1;
    isAccel = false;
    launched = true;
    StartSequence(ShiftGears());
}

void EnemyMeterScript::ShiftNow(int32_t gear) {
    isAccel = false;
    currentGear = gear;
    StartSequence(ShiftGears());
}

// changingGear stays set through the short isAccel pulses, so Update keeps lowering the needle. At
// 150 degrees a second for 0.32 to 0.42 seconds it drops about 48 to 63 degrees, unless it reaches
// rest first.
Sequence EnemyMeterScript::ShiftGears() {
    MeterSpeed = 150.0f;
    changingGear = true;
    shiftDelay = GetRandom().Range(0.22f, 0.32f);
    co_await WaitSeconds(shiftDelay);
    isAccel = true;
    co_await WaitSeconds(0.05f);
    isAccel = false;
    co_await WaitSeconds(0.05f);
    isAccel = true;
    MeterSpeed = MeterUpSpeed;
    changingGear = false;
}

}  // namespace sl
