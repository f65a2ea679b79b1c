#pragma once
// Spins its object about a local axis: the helicopter's main and tail rotors. The helicopter
// sets the speed from its engine force.

#include "platform/Component.h"
#include "platform/Math.h"

namespace sl {

class RotorController : public Component {
public:
    float _rotarSpeed = 0.0f;  // degrees per second
    Vec3 axis = kUp;           // local

    void Update() override;
};

}  // namespace sl
