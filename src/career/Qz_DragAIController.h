#pragma once
// The drag opponent: the player's motion model without input. Its meter climbs by itself, it
// shifts whenever its needle passes fill 0.72, and each shift draws a verdict from the table of
// its difficulty. A favoured event (the career's isWin) gives it the player's gear caps one
// lower and a needle 3 degrees a second slower; otherwise one higher and 3 faster.
//
// An opponent with no difficulty flag races as an easy one (so it always has a gear).

#include <cstdint>
#include <vector>

#include "career/DragMotion.h"
#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class EnemyMeterScript;
class Image;
class Qz_DragCarController;
enum class Verdict;

class Qz_DragAIController : public Component {
public:
    bool move = false;
    bool isHandbrake = false;
    float BrakePower = 10.0f;
    float currentSpeed = 0.0f;
    float RMP_Multiplier = 1.0f;
    std::vector<int32_t> GearSpeed;  // overwritten at the start from the player's car
    int32_t currentgear = 0;
    bool changingGear = false;
    float Early_multiplier = 1.5f;
    float Perfect_multiplier = 8.0f;
    float late_multiplier = 0.5f;
    bool isEasy = false;
    bool isMedium = false;
    bool isBoss = false;
    bool isWin = false;
    int32_t MeterUp = 30;
    std::vector<ObjectRef> Wheeles;
    float wheelSpeed = 4.5f;
    ObjectRef Anim;
    ObjectRef FinisObj;
    float distance = 0.0f;
    float distancePercentage = 0.0f;
    Ref<Image> PosFill;
    Ref<Image> GasFill;  // its meter's fill
    Ref<Qz_DragCarController> PlayerCar;
    Ref<EnemyMeterScript> myMeter;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void CheckReferences(ReferenceCheck& check) const override;

    void EnableControls();
    void StopCar();
    void ChangeGear();
    void EarlyShift() { Shift(Early_multiplier); }
    void PerfectShift() { Shift(Perfect_multiplier); }
    void LateShift() { Shift(late_multiplier); }

    // The verdict of a draw r in 0..14 for this car's difficulty.
    Verdict VerdictFor(int32_t r) const;
    bool ShiftPending() const { return changeNow_; }

private:
    void Shift(float factor);
    Sequence GearChange(int32_t gearBefore);

    bool changeNow_ = false;
    StripProgress strip_;
};

}  // namespace sl
