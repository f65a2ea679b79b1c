#pragma once
// "RunnerTest": a small scene for the headless runner, its tests and the demo script. Every
// kind of thing a script can touch is here once:
//
//   Canvas/Menu/OpenButton    "OpenPanel": shows Canvas/Details 0.5 s (game time) later
//   Canvas/Menu/SaveButton    "SaveScore": counts saves in the profile key RunnerTestSaves
//   Canvas/Menu/Clock         "Clock N": whole game seconds, updated by a timed sequence
//   Canvas/Menu/NameField     typed names are greeted in Canvas/Menu/Greeting, markup escaped
//   Canvas/Menu/Lucky         "Lucky N": drawn from the world's seeded random generator
//   Canvas/Menu/ThrottleBar   fill follows the held Throttle action;
//   Canvas/Menu/Odometer      "Odometer N m": 10 m per second of full throttle
//   Canvas/Details/CloseButton "ClosePanel": hides the details panel again
//   Sign                      a 3D text over the scene

#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {
class Image;
class Text;
}  // namespace sl

namespace sl::content {

// The menu's operations, bound to its buttons and its field.
class RunnerTestMenu : public Component {
public:
    ObjectRef details;
    Ref<Text> clock;
    Ref<Text> greeting;
    Ref<Text> lucky;

    void Awake() override;
    void Start() override;

    void OpenPanel();
    void ClosePanel();
    void SaveScore();
    void Greet(const std::string& name);

private:
    Sequence ShowDetails();
    Sequence Tick();
};

// Drives a bar and a distance from the held throttle.
class ThrottleGauge : public Component {
public:
    Ref<Image> bar;
    Ref<Text> odometer;

    void Update() override;

    float Distance() const { return distance_; }

private:
    float distance_ = 0.0f;
};

void BuildRunnerTestScene(World& world);

}  // namespace sl::content
