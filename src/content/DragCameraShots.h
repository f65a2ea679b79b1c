#pragma once
// What the drag camera's named clips stand for on screen: the engine keeps only each clip's
// time, so this poses the camera from them. The intro shots circle and pass the cars, the idle
// shot stands behind the start line, "CamStartFOV" (layer 1) pulls the view in on each count,
// "CamOnEnemy" swings the camera's pivot toward the opponent's lane, and the shift kick
// ("GearKick" on the camera target's layer 1) jolts the target back.

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

namespace sl {
class Animation;
}

namespace sl::content {

class DragCameraShots : public Component {
public:
    ObjectRef PlayerCar;
    ObjectRef EnemyCar;
    Vec3 startPosition{0, 2.6f, -9.5f};
    Vec3 startAngles{8, 0, 0};
    float baseFov = 60.0f;

    void LateUpdate() override;

private:
    float swing_ = 0.0f;  // the pivot's yaw toward the opponent, degrees
};

}  // namespace sl::content
