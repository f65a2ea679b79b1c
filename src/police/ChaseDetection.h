#pragma once
// The chase detection of a cop car, hung on its AI driver's detection hooks. It sends
// "ChaseStarted" to its own car when a refresh first finds the target within the detection
// radius, and "ChaseEnded" chaseEndTimerDuration seconds after a refresh found the target gone
// beyond 1.1 x the radius, unless a refresh sees it within the radius again in the meantime
// (which holds the countdown off without a second "ChaseStarted"). Only a driver that chases or
// follows its target (navigation mode 1 or 2) starts and ends chases. A reset of the driver
// clears the fields below.
//
// While the countdown runs the car keeps after the target it lost (the driver's chase target
// stays on it), so a player gets away by staying out of the radius for the whole countdown,
// not by being out of it for one refresh.

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class AIDriver;

class ChaseDetection : public Component {
public:
    Ref<AIDriver> aiCarController;        // the car's AI driver; its own when unset
    float chaseEndTimer = 0.0f;           // state: countdown to the chase's end
    bool timerActive = false;             // state: the countdown runs
    float chaseEndTimerDuration = 5.0f;   // every reset of the driver sets it to 5
    bool chaseEnded = false;              // state: "ChaseEnded" sent, the target not seen since
    bool once = false;                    // state: "ChaseStarted" sent for this chase

    static constexpr float kDefaultChaseEnd = 5.0f;

    AIDriver* Driver() const { return aiCarController.Get(); }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void CheckReferences(ReferenceCheck& check) const override;

    // The driver's hooks (public so a test can call them as the driver would).
    void TargetInRadius();
    void ZoneEmptied();
    void DriverReset();

private:
    bool Chases() const;

    ObjectRef lastTarget_;  // the target of the running chase
};

}  // namespace sl
