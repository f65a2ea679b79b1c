/*
 * Moves the player's car and holds the wheel, clip and effect helpers that the opponent uses too.
 * The launch message sets move, which opens the physics step; each step first settles the nitro
 * factor, then drives the car with the shift factor times the nitro factor. Shifts come from
 * outside as verdicts and only change the factor, the gear and the effects. StopCar switches the
 * step to braking, and the car leaves the race when move is cleared.
 */
#include "career/Qz_DragCarController.h"

#include "career/DragMotion.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ReferenceCheck.h"
#include "platform/SceneOps.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "platform/media/Animation.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Image.h"

namespace sl {

void ShowAll(const std::vector<ObjectRef>& list, bool on) {
    for (const ObjectRef& o : list) Show(o, on);
}

// The speed is set on the clip's state before Play, and also when the clip is already running, so
// callers can slow turning wheels by calling again. Wheels without an Animation are skipped.
void SpinWheels(const std::vector<ObjectRef>& wheels, float speed, bool play) {
    for (const ObjectRef& w : wheels) {
        Animation* a = w ? w->GetComponent<Animation>() : nullptr;
        if (!a) continue;
        if (AnimationState* s = a->GetState("WheelRotate")) s->speed = speed;
        if (play)
            a->Play("WheelRotate");
        else
            a->Stop("WheelRotate");
    }
}

void PlayBodyClip(const ObjectRef& body, const char* clip, float speed) {
    if (Animation* a = body ? body->GetComponent<Animation>() : nullptr) a->Play(clip, speed);
}

void Qz_DragCarController::Awake() {
    OnMessage("EnableControls", [this](const MessageArg&) { EnableControls(); });
    OnMessage("StopCar", [this](const MessageArg&) { StopCar(); });
}

void Qz_DragCarController::CheckReferences(ReferenceCheck& check) const {
    check.Require(FinisObj, "FinisObj");
    check.Require(!GearSpeed.empty(), "GearSpeed");
}

void Qz_DragCarController::EnableControls() {
    // First gear is set directly rather than through Shift, so the launch has no verdict and no
    // gear-change hold; the acceleration factor keeps its set value until the first judged shift.
    currentgear = 1;
    move = true;
    if (AudioSource* s = TireScreech.Get()) s->Play();
    SpinWheels(Wheeles, wheelSpeed_, true);
}

void Qz_DragCarController::Shift(float factor) {
    StartSequence(GearChange(currentgear));
    currentgear += 1;
    RMP_Multiplier = factor;
    if (AudioSource* own = GetComponent<AudioSource>()) own->Play();
    ShowAll(NosEffect, true);
    StartSequence(FlashNosEffect());
}

Sequence Qz_DragCarController::GearChange(int32_t gearBefore) {
    changingGear = true;
    wheelSpeed_ = 8.0f;
    if (gearBefore > 1) PlayBodyClip(Anim, "CarShift", 4.5f);
    co_await WaitSeconds(0.8f);
    changingGear = false;
}

Sequence Qz_DragCarController::FlashNosEffect() {
    co_await WaitSeconds(1.1f);
    ShowAll(NosEffect, false);
}

void Qz_DragCarController::StopCar() {
    isHandbrake = true;
    Show(SpeedFx, false);
    PlayBodyClip(Anim, "CarBrake", 0.35f);
}

// Sets NosValue for this step: 1 when no nitro burns, otherwise the strength left at the current
// level. A strength of 3 burnt at 3.2 a second reaches 1 after about 0.63 s, which ends the burn.
void Qz_DragCarController::BurnNitro(float dt) {
    if (!NosStarted) {
        ShowAll(NosEffect, false);
        NosValue = 1.0f;
        return;
    }
    if (!InRange(NosLevel, Nos_Multiplier.size())) {
        // A level the car has no strength for burns nothing, and says so once.
        GetLog().WriteOnce("Qz_DragCarController.nos:" + CarName,
                           "Qz_DragCarController: " + CarName + " has no nitro strength for level " +
                               std::to_string(NosLevel) + "; no nitro");
        NosStarted = false;
        NosValue = 1.0f;
        return;
    }
    // A reference, because the table entry is both the strength and the fuel. It is not refilled
    // here, so a second start at the same level would end at once.
    float& e = Nos_Multiplier[static_cast<size_t>(NosLevel)];
    if (e > 1.0f) {
        ShowAll(NosEffect, true);
        NosValue = e;
        e -= NosSpeed * dt;
    } else {
        NosStarted = false;
        ShowAll(NosEffect, false);
        NosValue = e;
    }
}

void Qz_DragCarController::FixedUpdate() {
    const GameObject* finish = FinisObj.Get();
    strip_.MeasureOnce(finish, GetGameObject());
    if (!move) return;
    const float dt = GetTime().deltaTime;
    const float cap = GearCap(GearSpeed, currentgear);
    if (!isHandbrake) {
        // Must come before DragStep, which uses NosValue: a perfect shift of 8 with nitro at 2
        // drives the car with 16.
        BurnNitro(dt);
        strip_.Track(finish, GetGameObject(), distance, distancePercentage, PosFill.Get());
        DragStep(GetGameObject(), currentSpeed, cap, RMP_Multiplier * NosValue, changingGear, dt);
        // showFx_ lets this happen once. StopCar hides the effect, and the braking branch never
        // gets here to show it again.
        if (currentSpeed > 10.0f && !showFx_) {
            Show(SpeedFx, true);
            showFx_ = true;
        }
        return;
    }
    const bool stopped = DragBrakeStep(GetGameObject(), currentSpeed, cap, BrakePower, changingGear, dt);
    if (wheelSpeed_ > 0.01f) {
        wheelSpeed_ -= 3.5f * dt;
        SpinWheels(Wheeles, wheelSpeed_, true);
    }
    if (stopped) {
        SpinWheels(Wheeles, wheelSpeed_, false);
        // Besides ending this step's work, this makes the shift and nitro buttons refuse taps,
        // since both test the car's move.
        move = false;
    }
}

}  // namespace sl
