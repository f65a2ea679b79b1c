#pragma once
// The HUD's marker model: projects every live IndicatorTarget through the main camera into
// reference-screen pixels for the front end to draw. Its `visible` switch hides every marker at
// once (the map and the garage views turn it off).
//
// A target is on screen when it lies in front of the camera and inside the screen; its mark is
// then its projected point. Otherwise the mark is pushed to the edge of the screen inset by
// `edgeMargin`, along the direction from the screen centre towards the target, and the arrow
// angle gives that direction: degrees counter-clockwise from screen right, so 0 points right,
// 90 up, 180 left and -90 down. A target behind the camera points the way to turn.
// An off-screen target with an offScreenAim points as a compass instead: its arrow gives the
// aim's bearing on the ground from the camera's heading (ahead up, right right, behind down).

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/vehicles/IndicatorTarget.h"

namespace sl {

class Camera;

struct IndicatorProjection {
    bool onScreen = false;
    Vec2 screen{0, 0};  // pixels, origin top-left, y down
    float arrowAngle = 0.0f;
};

struct IndicatorMark {
    Ref<IndicatorTarget> target;
    IndicatorProjection projection;
    float distance = 0.0f;  // from the camera, metres
    IndicatorStyle style;   // the on-screen or off-screen style in use
};

class IndicatorRenderer : public Component {
public:
    bool visible = true;
    Vec2 screenSize{1920, 1080};
    float edgeMargin = 60.0f;

    // Marks of the targets whose style for their side of the screen is enabled, in creation
    // order; none while hidden or without a main camera.
    std::vector<IndicatorMark> Marks() const;
    // Every live, enabled target in creation order (the autopilot heads for the nearest).
    std::vector<IndicatorTarget*> Targets() const;

    static IndicatorProjection Project(const Camera& camera, const Vec3& point,
                                       const Vec2& screenSize, float edgeMargin);
    // The compass mark of an aim point: at the screen edge along its ground bearing.
    static IndicatorProjection ProjectBearing(const Camera& camera, const Vec3& aim,
                                              const Vec2& screenSize, float edgeMargin);
    static IndicatorRenderer* Find(World& world);
};

}  // namespace sl
