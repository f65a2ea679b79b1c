#pragma once
// The drift scene's driver: owns the run (DriftRun.h), feeds it the player's input (the
// handbrake, the drift button and the pedal, from keys, pad or the on-screen buttons), moves
// both cars along their splines by the run's distances, poses the live camera, and shows the
// run's state on the HUD. When the run hands over it sets the loading scene's level and loads it.
//
// Controls: Handbrake (Space, pad X, the HANDBRAKE button) taps the handbrake; ShiftGear (Space,
// Right Shift, pad X, the DRIFT button) taps the drift button; Throttle (Up/W, pad trigger, the
// GAS and DRIFT GAS buttons) is the start pedal before the launch and the gauge pedal after it.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "career/DriftPilot.h"
#include "career/DriftRun.h"
#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class Image;
class Text;

class DriftRunner : public Component {
public:
    DriftRunSetup setup;
    uint64_t seed = 1;
    float unitMetres = 0.25f;  // a course unit, in metres

    ObjectRef PlayerCar, EnemyCar, Camera;  // the cars carry SplineFollowers
    std::vector<ObjectRef> PlayerSmoke, EnemySmoke, PlayerBody, EnemyBody;
    ObjectRef SpeedFx, EngineAudio;
    // HUD.
    ObjectRef HandbrakeButton, PedalButton, DriftButton, DriftPedal, TrafficLight, HudGroup;
    Ref<Image> LightImage, RevFill, GaugeFill, DriftButtonImage, StripMarker;
    Ref<Text> CountLabel, GearLabel, PointsLabel, TimerLabel, GaugePoints, CueLabel;
    ObjectRef GaugeObj, StripObj, StartHint;
    std::array<ObjectRef, 3> EntryElements, ExitElements;
    std::vector<std::array<Ref<Image>, 3>> BoardImages;  // per corner: entry, exit, score
    ObjectRef WinSprite, LoseSprite, FalseDrift, FalseStartUI, Prompt, Tutorial;
    std::vector<Ref<Image>> StripSegments;  // the current corner's zones, in course order

    std::unique_ptr<DriftPilot> autopilot;  // set: the pilot drives instead of the input

    DriftRun* Run() { return run_.get(); }

    void Awake() override;
    void Update() override;

    // Buttons on the prompt and the hint.
    void Retry() { retry_ = true; }
    void ResumeGame() { resume_ = true; }
    void DisableTut();

private:
    void Place(const ObjectRef& car, float distance, float lateral);
    void PoseCamera();
    void ShowHud();

    std::unique_ptr<DriftRun> run_;
    bool retry_ = false, resume_ = false;
    int32_t interstitials_ = 0;
    float wheelSpin_ = 0;
};

}  // namespace sl
