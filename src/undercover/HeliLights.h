#pragma once
// The helicopter's police lights: the red and the blue set take turns, counted in physics steps
// (a tenth per step against `time`, so the default 20 swaps every 200 steps). The lists pair
// up by index; a longer list's extra lights are left as they are.

#include <vector>

#include "platform/Component.h"

namespace sl {

class HeliLights : public Component {
public:
    std::vector<ObjectRef> RedLights;
    std::vector<ObjectRef> BlueLights;
    bool active = false;  // state: there are lights to flash
    float time = 20.0f;
    float timer = 0.0f;  // state

    void StartPoint();

    void Start() override { StartPoint(); }
    void FixedUpdate() override;
};

}  // namespace sl
