#pragma once
// The drag start, on the main camera (which carries the camera clips): the intro shots, the
// countdown with the gas pedal, the first-run tutorial (it pauses the game until dismissed;
// "ShowTut" is stored once all three panels were), the automatic launch at zero, and the
// camera that turns to the opponent while it leads the first three quarters of the strip.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class AudioSource;
class Image;
class RaceTimer;

class Starter : public Component {
public:
    int32_t countMax = 3;
    int32_t countDown = 0;
    std::vector<ObjectRef> LabelsObjs;  // by count value; 0 shows at the launch
    std::vector<ObjectRef> UIContents;  // [0] is the gas pedal
    ObjectRef Player;
    ObjectRef Enemy;
    std::vector<ObjectRef> Players;
    std::vector<ObjectRef> Enemys;
    int32_t PlayerIndex = 0;
    int32_t EnemyIndex = 0;
    bool isCop = false;
    ObjectRef CopCar;
    ObjectRef NosButton;
    ObjectRef GearButton;
    ObjectRef myMeter;
    ObjectRef CamTarget;
    ObjectRef CamPivot;
    Ref<AudioSource> EngineAudio;
    Ref<AudioSource> EnemyEngineAudio;
    Ref<Image> EnemyFill;
    Ref<Image> PlayerFill;
    bool fillCheck = false;
    bool leadcheck = false;
    Ref<RaceTimer> UITimer;
    std::array<ObjectRef, 3> Tutorial;
    bool F_pass = false;
    bool S_pass = false;
    bool T_pass = false;
    ObjectRef ReflectionCam;
    bool Launched = false;

    void FixedUpdate() override;
    void CheckReferences(ReferenceCheck& check) const override;

    void AutoStart();
    void PassTut();  // a tutorial panel's button
    void Launch();   // a launch button's manual launch (the automatic one needs none)
    bool TutorialOpen() const { return tutorialOpen_; }

private:
    Sequence Intro();
    Sequence Countdown();
    Sequence PassTutorial();
    Sequence ManualLaunch();
    void OpenTutorial();
    void CloseTutorial(size_t panel);
    void AutoLaunchCar();
    void MuteEngines(bool mute);

    bool tutorialOpen_ = false;
};

}  // namespace sl
