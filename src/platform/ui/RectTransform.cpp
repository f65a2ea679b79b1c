/*
 * Lays out UI rectangles and converts points between the screen, the canvas and an element's local
 * space. Resolve climbs to the root canvas and, on the way back down, Place computes each
 * rectangle from its parent's while the matrices are multiplied together. Nothing is cached: each
 * query walks the parents again, so changes to anchors or transforms show at once. Point
 * conversions go through canvas units and return nothing when a step cannot be done.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"

namespace sl {

namespace {

glm::mat3 Translation(const Vec2& t) {
    glm::mat3 m(1.0f);
    // glm stores matrices by column, so the third column carries the offset.
    m[2] = glm::vec3(t, 1.0f);
    return m;
}

// Rotation about z and x/y scale of the object's own transform, around its pivot.
glm::mat3 RotationScale(const GameObject& obj) {
    const Transform& t = obj.GetTransform();
    const Vec3 sc = t.GetLocalScale();
    float c = 1.0f, s = 0.0f;
    const Quat& q = t.GetLocalRotation();
    if (q.x != 0.0f || q.y != 0.0f || q.z != 0.0f) {
        // The turn of the x axis in the screen's plane, without trigonometry.
        const Vec3 x = q * kRight;
        const float len = std::sqrt(x.x * x.x + x.y * x.y);
        // An x axis turned straight along z has no direction in the plane; the element then counts
        // as unrotated.
        if (len > 1e-6f) {
            c = x.x / len;
            s = x.y / len;
        }
    }
    glm::mat3 m(1.0f);
    // The columns are the images of the local axes, scaled first and then turned. A quarter turn
    // with scale (2, 3) gives (0, 2) and (-3, 0).
    m[0] = glm::vec3(c * sc.x, s * sc.x, 0);
    m[1] = glm::vec3(-s * sc.y, c * sc.y, 0);
    return m;
}

Vec2 Apply(const glm::mat3& m, const Vec2& p) {
    const glm::vec3 r = m * glm::vec3(p, 1.0f);
    return {r.x, r.y};
}

bool Invertible(const glm::mat3& m) {
    // The 2x2 part is enough, since the last row of these matrices stays 0, 0, 1. The finite test
    // also rejects a NaN determinant.
    const float det = m[0][0] * m[1][1] - m[1][0] * m[0][1];
    return std::isfinite(det) && std::fabs(det) > 1e-12f;
}

}  // namespace

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

namespace {

// The rectangle of an element placed in a parent rectangle, in the element's pivot space, and
// where its pivot sits in the parent's space.
void Place(const RectTransform& rt, const Rect& parent, Rect& local, Vec2& pivotInParent) {
    const Vec2 pMin = parent.Min();
    const Vec2 pSize{parent.width, parent.height};
    const Vec2 aMin = pMin + rt.anchorMin * pSize;
    const Vec2 aMax = pMin + rt.anchorMax * pSize;
    // Example on one axis: parent 200 wide from 0, anchors 0 and 1, sizeDelta -20, pivot 0.5 and
    // no anchored position give size 180, local x -90 and the pivot at 100 in the parent.
    const Vec2 size = (aMax - aMin) + rt.sizeDelta;
    local = {-rt.pivot.x * size.x, -rt.pivot.y * size.y, size.x, size.y};
    pivotInParent = aMin + (aMax - aMin) * rt.pivot + rt.anchoredPosition;
}

// The frame of obj (its rectangle in its own space and its local-to-canvas matrix), walking up
// once. An object without a rectangle takes its parent's frame. rootObj is the object of the
// root canvas, or null.
void Resolve(const GameObject& obj, const GameObject* rootObj, Rect& rect, glm::mat3& toCanvas) {
    // The recursion ends at the root canvas, whose size comes from the Canvas and not from any
    // RectTransform on the same object.
    if (&obj == rootObj) {
        const Vec2 size = rootObj->GetComponent<Canvas>()->Size();
        rect = {0, 0, size.x, size.y};
        toCanvas = glm::mat3(1.0f);
        return;
    }
    Rect parent;
    glm::mat3 parentToCanvas(1.0f);
    // With no root canvas the climb runs to the topmost object, which is laid out in a zero
    // rectangle with the identity matrix.
    if (const GameObject* p = obj.GetParent()) Resolve(*p, rootObj, parent, parentToCanvas);
    if (auto* rt = obj.GetComponent<RectTransform>()) {
        rt->GetFrameIn(parent, parentToCanvas, rect, toCanvas);
    } else {
        rect = parent;
        toCanvas = parentToCanvas;
    }
}

const GameObject* RootObject(const GameObject& obj) {
    const Canvas* c = Canvas::RootOf(obj);
    return c ? &c->GetGameObject() : nullptr;
}

}  // namespace

bool RectTransform::GetParentFrame(Rect& rect, glm::mat3& toCanvas) const {
    const GameObject* root = RootObject(GetGameObject());
    const GameObject* parent = GetGameObject().GetParent();
    // The root canvas object itself also reports false, as its frame does not depend on a parent.
    if (!root || !parent || &GetGameObject() == root) {
        rect = {};
        toCanvas = glm::mat3(1.0f);
        return false;
    }
    Resolve(*parent, root, rect, toCanvas);
    return true;
}

Rect RectTransform::GetRect() const {
    Rect r;
    glm::mat3 m;
    GetFrame(r, m);
    return r;
}

glm::mat3 RectTransform::LocalToCanvas() const {
    Rect r;
    glm::mat3 m;
    GetFrame(r, m);
    return m;
}

void RectTransform::SetSize(const Vec2& size) {
    const Vec2 current = GetSize();
    // The size is the anchor span plus sizeDelta, so adding the difference works for stretched
    // elements too: a span of 200 with sizeDelta 0 set to 150 ends with -50.
    sizeDelta += size - current;
}

void RectTransform::SetOffsetMin(const Vec2& v) {
    // The difference is taken before either field changes, because GetOffsetMin reads both. With
    // sizeDelta 100, pivot 0.5 and position 0, moving the minimum from -50 to -30 gives sizeDelta
    // 80 and position 10, and the maximum stays at 50.
    const Vec2 d = v - GetOffsetMin();
    sizeDelta -= d;
    anchoredPosition += d * (Vec2(1, 1) - pivot);
}

void RectTransform::SetOffsetMax(const Vec2& v) {
    const Vec2 d = v - GetOffsetMax();
    sizeDelta += d;
    // Shifting by the pivot's share of the growth keeps the minimum offset where it was.
    anchoredPosition += d * pivot;
}

Canvas* RectTransform::GetCanvas() const {
    return Canvas::RootOf(GetGameObject());
}

std::array<Vec2, 4> RectTransform::GetCanvasCorners() const {
    Rect r;
    glm::mat3 m;
    GetFrame(r, m);
    return {Apply(m, {r.x, r.y}), Apply(m, {r.x, r.yMax()}), Apply(m, {r.xMax(), r.yMax()}),
            Apply(m, {r.xMax(), r.y})};
}

Rect RectTransform::GetCanvasRect() const {
    const auto c = GetCanvasCorners();
    Vec2 lo = c[0], hi = c[0];
    for (const Vec2& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void RectTransform::GetFrameIn(const Rect& parentRect, const glm::mat3& parentToCanvas, Rect& rect,
                               glm::mat3& toCanvas) const {
    Vec2 pivotPos;
    Place(*this, parentRect, rect, pivotPos);
    // Applied right to left: scale and turn about the pivot, which is the local origin, then move
    // the pivot into the parent, then go on to the canvas. Another order would turn the element
    // about the wrong point.
    toCanvas = parentToCanvas * Translation(pivotPos) * RotationScale(GetGameObject());
}

void RectTransform::GetFrame(Rect& rect, glm::mat3& toCanvas) const {
    Resolve(GetGameObject(), RootObject(GetGameObject()), rect, toCanvas);
}

namespace {
std::optional<Vec2> ToLocal(const RectTransform& rt, const glm::mat3& m, const Vec2& screen) {
    const Canvas* canvas = rt.GetCanvas();
    if (!canvas) return std::nullopt;
    const auto canvasPoint = canvas->ScreenToCanvas(screen);
    // Checked before inverting, since an element scaled to zero on an axis has no inverse.
    if (!canvasPoint || !Invertible(m)) return std::nullopt;
    return Apply(glm::inverse(m), *canvasPoint);
}
}  // namespace

bool RectTransform::ContainsScreenPoint(const Vec2& screen) const {
    Rect r;
    glm::mat3 m;
    GetFrame(r, m);
    const auto local = ToLocal(*this, m, screen);
    // Testing in local space keeps the hit exact for rotated elements, where the canvas bounds
    // would be too large.
    return local && r.Contains(*local);
}

std::optional<Vec2> RectTransform::ScreenToLocalPoint(const Vec2& screen) const {
    return ToLocal(*this, LocalToCanvas(), screen);
}

std::optional<Vec2> RectTransform::LocalToScreenPoint(const Vec2& local) const {
    const Canvas* canvas = GetCanvas();
    if (!canvas || canvas->ScaleFactor() <= 0) return std::nullopt;
    return canvas->CanvasToScreen(Apply(LocalToCanvas(), local));
}

std::optional<Vec2> RectTransform::ScreenToRectFraction(const Vec2& screen) const {
    Rect r;
    glm::mat3 m;
    GetFrame(r, m);
    // Written as a negated comparison so that a NaN size fails as well as a zero one.
    if (!(std::fabs(r.width) > 0 && std::fabs(r.height) > 0)) return std::nullopt;
    const auto local = ToLocal(*this, m, screen);
    if (!local) return std::nullopt;
    // The local origin is the pivot, so the minimum is subtracted first: width 200, pivot 0.5 and
    // local x 50 give (50 + 100) / 200 = 0.75.
    return (*local - r.Min()) / Vec2(r.width, r.height);
}

}  // namespace sl
