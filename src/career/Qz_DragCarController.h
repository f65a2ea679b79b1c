#pragma once
// The player's drag car. It does not use the vehicle controller: it moves itself along its own
// forward axis (DragMotion.h). The launch ("EnableControls") puts it in gear 1; each judgement
// of the rev meter (EarlyShift, PerfectShift, LateShift) sets its acceleration factor and
// counts a gear, holding the car 0.8 s; nitro multiplies the acceleration while it burns; the
// finish line's StopCar brakes it to a stop.

#include <cstdint>
#include <string>
#include <vector>

#include "career/DragMotion.h"
#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class AudioSource;
class Image;

class Qz_DragCarController : public Component {
public:
    std::string CarName;
    bool move = false;
    bool isHandbrake = false;
    float BrakePower = 10.0f;
    int32_t MaxSpeed = 130;  // the rev meter's needle speed before the launch
    float currentSpeed = 0.0f;
    float RMP_Multiplier = 1.0f;
    std::vector<int32_t> GearSpeed;  // per gear (index gear - 1): speed cap and distance factor
    int32_t currentgear = 0;
    bool changingGear = false;
    float Early_multiplier = 1.5f;
    float Perfect_multiplier = 8.0f;
    float late_multiplier = 0.5f;
    std::vector<ObjectRef> Wheeles;  // each with the clip "WheelRotate"
    ObjectRef Anim;                  // body: "CarShift", "CarBrake", "CarStart"
    ObjectRef SpeedFx;
    ObjectRef FinisObj;
    float distance = 0.0f;
    float distancePercentage = 0.0f;
    Ref<Image> PosFill;
    std::vector<float> Nos_Multiplier;  // by nitro level; the entry in use is burnt down
    int32_t NosLevel = 0;
    bool NosStarted = false;
    float NosSpeed = 3.2f;
    float NosValue = 1.0f;
    std::vector<ObjectRef> NosEffect;
    int32_t MeterUp = 30;
    Ref<AudioSource> TireScreech;

    void Awake() override;
    void FixedUpdate() override;
    void CheckReferences(ReferenceCheck& check) const override;

    void EnableControls();
    void EarlyShift() { Shift(Early_multiplier); }
    void PerfectShift() { Shift(Perfect_multiplier); }
    void LateShift() { Shift(late_multiplier); }
    void StopCar();

    float TotalDistance() const { return strip_.total; }

private:
    void Shift(float factor);
    void PlayWheels();
    Sequence GearChange(int32_t gearBefore);
    Sequence FlashNosEffect();
    void BurnNitro(float dt);

    float wheelSpeed_ = 4.5f;
    bool showFx_ = false;
    StripProgress strip_;
};

// Shows or hides every object of a list.
void ShowAll(const std::vector<ObjectRef>& list, bool on);
// Sets the speed of "WheelRotate" on every wheel, and plays or stops it.
void SpinWheels(const std::vector<ObjectRef>& wheels, float speed, bool play);
// Plays a body clip at a speed; a missing body or clip is skipped.
void PlayBodyClip(const ObjectRef& body, const char* clip, float speed);

}  // namespace sl
