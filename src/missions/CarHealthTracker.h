#pragma once
// The HUD marker over a tracked car: it sits on the car's screen position, shows the distance
// in whole metres, and shows the car's health bar while the car is near (under 120 m) or a far
// pointer (Tracker) from 120 m on. Its images and distance show only while the car is on
// screen: in front of the camera and within half a viewport of the centre.

#include <cstdint>
#include <vector>

#include "platform/Component.h"

namespace sl {

class Image;
class RectTransform;
class Text;

class CarHealthTracker : public Component {
public:
    static constexpr float kNearDistance = 120.0f;

    ObjectRef targetTransform;  // the tracked car
    Ref<RectTransform> rectTransform;  // the marker; placed by viewport fraction of its parent
    std::vector<Ref<Image>> TargetUI;
    Ref<Text> distanceText;
    ObjectRef Tracker;
    std::vector<Ref<Image>> HealthBar;
    ObjectRef playerTransform;
    int32_t currentDistance = 0;  // state

    void Update() override;

private:
    bool IsHealthBarImage(const Image* image) const;
};

}  // namespace sl
