#pragma once
// A helicopter's rotor: turns its object about its own axis at a steady rate while live.

#include "platform/Component.h"
#include "platform/Math.h"

namespace sl {

class RotorSpin : public Component {
public:
    Vec3 axis = kUp;
    float degreesPerSecond = 1440.0f;

    void Update() override;
};

}  // namespace sl
