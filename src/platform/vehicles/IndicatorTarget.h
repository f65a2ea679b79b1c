#pragma once
// A world point the HUD marks: a marker drawn over it while it is on screen and an arrow at
// the screen edge while it is not. Each has its own switch, icon name and colour, so a taken-out
// cop car can swap its marker for a cross and drop its arrow. Only live, enabled targets are
// drawn; IndicatorRenderer projects them.

#include <optional>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace sl {

struct IndicatorStyle {
    bool enabled = true;
    std::string icon;
    Vec4 color{1, 1, 1, 1};
};

class IndicatorTarget : public Component {
public:
    IndicatorStyle onScreen{true, "Marker", {1, 1, 1, 1}};
    IndicatorStyle offScreen{true, "Arrow", {1, 1, 1, 1}};
    Vec3 offset{0, 0, 0};  // marked point in the object's own axes (above a car's roof)
    bool showDistance = true;
    // Where the off-screen arrow points instead of the target itself: the next turn of the
    // route to it, so the arrow leads along the streets rather than through the blocks.
    std::optional<Vec3> offScreenAim;

    Vec3 Point() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace sl
