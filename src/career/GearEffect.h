#pragma once
// The camera kick of a shift: each accepted tap of the shift button plays anims[0] on the
// camera target's second layer, at most maxGear times.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class Qz_DragCarController;

class GearEffect : public Component {
public:
    ObjectRef CamTarget;
    int32_t maxGear = 4;
    int32_t currentgear = 0;
    float speed = 0.8f;
    std::vector<std::string> anims;  // only the first is played
    Ref<Qz_DragCarController> Player;

    void Awake() override;
    void OnClick();
};

}  // namespace sl
