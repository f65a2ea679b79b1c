/*
 * Turns world points into screen marks, working from a list of targets kept per world. Targets
 * join that list when enabled and leave it when disabled, and Marks walks a sorted copy of it.
 * Each point goes through Project first; a result that is off screen may then be replaced by
 * ProjectBearing. Both off-screen paths only work out a direction and leave the placing to AtEdge,
 * so the two kinds of arrow sit on the same inset rectangle.
 */
#include "platform/vehicles/IndicatorRenderer.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/vehicles/Camera.h"

namespace sl {

namespace {

// The live, enabled targets, so that marking them each frame needs no scene search.
struct ActiveTargets {
    // Plain pointers that own nothing, so a target has to leave through OnDisable before it is
    // destroyed.
    std::vector<IndicatorTarget*> list;
};

// The mark at the screen edge inset by margin along dir (pixels, y up) from the centre.
IndicatorProjection AtEdge(Vec2 dir, const Vec2& screenSize, float edgeMargin) {
    IndicatorProjection out;
    const Vec2 half = screenSize * 0.5f;
    if (glm::length(dir) < 1e-6f) dir = {0.0f, -1.0f};  // straight behind: point down
    // Clamping at zero makes a margin wider than half the screen collapse to the centre instead of
    // flipping the mark to the opposite side.
    const Vec2 box{std::max(half.x - edgeMargin, 0.0f), std::max(half.y - edgeMargin, 0.0f)};
    // The smaller of the two scales is where the ray first meets the box. With 1920x1080 and a
    // margin of 60 the box is 900 by 480, so dir (1, 1) gets s = 480 and lands at pixel (1440,
    // 60). The fallback above leaves at least one component large enough to set s.
    float s = std::numeric_limits<float>::max();
    if (std::fabs(dir.x) > 1e-9f) s = std::min(s, box.x / std::fabs(dir.x));
    if (std::fabs(dir.y) > 1e-9f) s = std::min(s, box.y / std::fabs(dir.y));
    const Vec2 edge = dir * s;
    out.screen = {half.x + edge.x, half.y - edge.y};
    out.arrowAngle = std::atan2(dir.y, dir.x) * kRad2Deg;
    return out;
}

}  // namespace

Vec3 IndicatorTarget::Point() const {
    return GetTransform().TransformPoint(offset);
}

void IndicatorTarget::OnEnable() {
    GetWorld().Static<ActiveTargets>().list.push_back(this);
}

void IndicatorTarget::OnDisable() {
    auto& list = GetWorld().Static<ActiveTargets>().list;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

IndicatorProjection IndicatorRenderer::Project(const Camera& camera, const Vec3& point,
                                               const Vec2& screenSize, float edgeMargin) {
    IndicatorProjection out;
    const Vec3 vp = camera.WorldToViewportPoint(point);
    const bool inside = vp.x >= 0.0f && vp.x <= 1.0f && vp.y >= 0.0f && vp.y <= 1.0f;
    // The depth test is needed as well as the bounds, because a point behind the camera can still
    // divide into the 0 to 1 range.
    if (vp.z > 0.0f && inside) {
        out.onScreen = true;
        out.screen = {vp.x * screenSize.x, (1.0f - vp.y) * screenSize.y};
        const Vec2 d{out.screen.x - screenSize.x * 0.5f, screenSize.y * 0.5f - out.screen.y};
        out.arrowAngle = (glm::length(d) > 1e-4f) ? std::atan2(d.y, d.x) * kRad2Deg : 0.0f;
        return out;
    }
    // Direction on screen, y up, in pixels. In front this is the projected offset from the centre
    // (up to the positive 1/z factor); behind, the same formula without the division points
    // the way to turn instead of the mirrored projection.
    const Transform& t = camera.GetTransform();
    const Vec3 local = t.InverseTransformDirection(point - t.GetPosition());
    const float tanHalf = std::tan(camera.fieldOfView * 0.5f * kDeg2Rad);
    const Vec2 half = screenSize * 0.5f;
    // The field of view is vertical, so only x is divided by the aspect. At 90 degrees, 16:9 and
    // 1920x1080, a point at local (2, 0, -5) gives (1080, 0), an arrow to the right.
    const Vec2 dir{local.x / (tanHalf * camera.aspect) * half.x, local.y / tanHalf * half.y};
    return AtEdge(dir, screenSize, edgeMargin);
}

IndicatorProjection IndicatorRenderer::ProjectBearing(const Camera& camera, const Vec3& aim,
                                                      const Vec2& screenSize, float edgeMargin) {
    const Transform& t = camera.GetTransform();
    Vec3 fwd = t.Forward(), to = aim - t.GetPosition();
    fwd.y = to.y = 0.0f;
    if (glm::length(fwd) < 1e-6f) fwd = t.Up();  // looking straight down: the top is ahead
    // The up vector may carry some height of its own, so the result is flattened again before it
    // serves as a heading.
    fwd.y = 0.0f;
    Vec2 dir{0.0f, 1.0f};
    if (glm::length(fwd) > 1e-6f && glm::length(to) > 1e-6f) {
        fwd = glm::normalize(fwd);
        // Forward turned a quarter clockwise seen from above: (0, 0, 1) gives (1, 0, 0). An aim 3
        // to the right and 4 behind becomes dir (3, -4), an arrow at about -53 degrees.
        const Vec3 right{fwd.z, 0.0f, -fwd.x};
        dir = {glm::dot(to, right), glm::dot(to, fwd)};
    }
    return AtEdge(dir, screenSize, edgeMargin);
}

std::vector<IndicatorTarget*> IndicatorRenderer::Targets() const {
    // Sorting a copy leaves the registry in enabling order. A target switched off and on moves to
    // the end there but keeps its place here.
    std::vector<IndicatorTarget*> out = GetWorld().Static<ActiveTargets>().list;
    std::sort(out.begin(), out.end(), [](const IndicatorTarget* a, const IndicatorTarget* b) {
        return a->GetGameObject().Serial() < b->GetGameObject().Serial();
    });
    return out;
}

std::vector<IndicatorMark> IndicatorRenderer::Marks() const {
    std::vector<IndicatorMark> out;
    if (!visible || !IsActiveAndEnabled()) return out;
    Camera* cam = Camera::Main(GetWorld());
    if (!cam) return out;
    for (IndicatorTarget* t : Targets()) {
        const Vec3 p = t->Point();
        IndicatorMark m;
        m.projection = Project(*cam, p, screenSize, edgeMargin);
        if (!m.projection.onScreen && t->offScreenAim)
            m.projection = ProjectBearing(*cam, *t->offScreenAim, screenSize, edgeMargin);
        const IndicatorStyle& style = m.projection.onScreen ? t->onScreen : t->offScreen;
        if (!style.enabled) continue;
        m.style = style;
        m.target = t;
        // Measured to the target's own point even when the arrow leads to offScreenAim.
        m.distance = Distance(cam->Position(), p);
        out.push_back(std::move(m));
    }
    return out;
}

IndicatorRenderer* IndicatorRenderer::Find(World& world) {
    return world.FindComponent<IndicatorRenderer>();
}

}  // namespace sl
