#pragma once
// A target car's EMP state: the player's cop-mode field slows it (engine torque 100, its EMP
// hit effect shown) and gives it its torque back when the field lets go. The car's own torque is
// taken when it is created.

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class AICarBust : public Component {
public:
    ObjectRef EMPHitEffect;      // optional
    ObjectRef ImpoundHitEffect;  // optional
    bool GotEMPHit = false;      // state: slowed by the EMP field
    float DefaultTorque = 0.0f;  // state: the car's maximum engine torque at creation

    static constexpr float kEMPTorque = 100.0f;

    void Awake() override;

    void ApplyEMPEffect();
    void ResetSpeed();
};

}  // namespace sl
