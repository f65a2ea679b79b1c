#pragma once
// A light as state for the front end. It shines while the component is enabled and its object
// live (IsOn); flashing lights toggle the component or change intensity and colour.

#include "platform/Component.h"
#include "platform/Render.h"

namespace sl {

enum class LightType : int { Point, Spot, Directional };

class Light : public Component {
public:
    LightType type = LightType::Point;
    Color color = Color::White();
    float intensity = 1.0f;
    float range = 10.0f;      // metres, point and spot lights
    float spotAngle = 30.0f;  // degrees, spot lights

    bool IsOn() const { return IsActiveAndEnabled() && intensity > 0.0f; }
};

}  // namespace sl
