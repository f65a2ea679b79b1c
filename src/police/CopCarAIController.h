#pragma once
// A cop car getting itself unstuck: slower than 1 m/s for more than stuckThreshold seconds, it
// backs up at full reverse throttle for reverseTime, then drives on. A car still slow after
// backing up starts the next reverse at once (stuckTime keeps its count). A car with no one to
// chase and no route is waiting, not stuck, and its count starts again. While a car is a cop
// this replaces its AI driver's own stuck recovery; disabling it hands that back.

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Sequence.h"

namespace sl {

class AIDriver;
class RigidBody;

class CopCarAIController : public Component {
public:
    Ref<AIDriver> aiCarController;
    Ref<RigidBody> carRigidbody;  // taken from the AI driver's object at creation
    float stuckTime = 0.0f;       // state
    float stuckThreshold = 3.0f;
    float reverseTime = 2.0f;
    bool isReversing = false;     // state

    static constexpr float kStuckSpeed = 1.0f;  // m/s

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void CheckReferences(ReferenceCheck& check) const override;

private:
    Sequence Reverse();

    bool driverRecovery_ = true;
};

}  // namespace sl
