#pragma once
// The rectangle of a UI object, laid out in its parent's rectangle.
//
// Canvas units: (0, 0) is the lower-left corner of the canvas, x grows right and y grows up;
// at the reference aspect a canvas is 1920 x 1080 units. Screen points are pixels, also with
// (0, 0) at the lower left and y up (the front end flips its window coordinates).
//
// Layout, per axis: the anchors pick a span of the parent rectangle (min == max: a point); the
// size is that span plus sizeDelta; the pivot (0..1 across the rectangle) sits at the anchor
// reference point (the span's point at the pivot fraction) plus anchoredPosition. The object's
// Transform adds its local scale (x, y) and its rotation about z, both around the pivot; its
// local position is not used. An object without a RectTransform between an element and its
// canvas is transparent: the element is laid out in the next rectangle up.

#include <array>
#include <optional>

#include "platform/Component.h"
#include "platform/Math.h"

namespace sl {

class Canvas;

// An axis-aligned rectangle: lower-left corner and size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Lower and left edges inside, upper and right edges outside, so two rectangles that share
    // an edge never both contain a point; an empty rectangle contains nothing.
    bool Contains(const Vec2& p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    bool operator==(const Rect&) const = default;
};

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // Anchors min = max = the same point (a fixed-size element placed relative to that point).
    void SetAnchor(const Vec2& point) { anchorMin = anchorMax = point; }
    // Anchors 0..1 on both axes with zero offsets: fills the parent.
    void Stretch();

    // The rectangle in the object's own space (origin at the pivot, before scale and rotation).
    Rect GetRect() const;
    Vec2 GetSize() const {
        const Rect r = GetRect();
        return {r.width, r.height};
    }
    // Sets the size, keeping the anchors and the pivot point where they are.
    void SetSize(const Vec2& size);
    // Offsets of the lower-left and upper-right corners from their anchors.
    Vec2 GetOffsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    Vec2 GetOffsetMax() const { return anchoredPosition + sizeDelta * (Vec2(1, 1) - pivot); }
    void SetOffsetMin(const Vec2& v);
    void SetOffsetMax(const Vec2& v);

    // The canvas this element belongs to (the outermost canvas above it); null when none.
    Canvas* GetCanvas() const;
    // Local space (origin at the pivot) to canvas units.
    glm::mat3 LocalToCanvas() const;
    // GetRect and LocalToCanvas in one walk up the parents.
    void GetFrame(Rect& rect, glm::mat3& toCanvas) const;
    // The same, given the parent's frame (for walks down a tree).
    void GetFrameIn(const Rect& parentRect, const glm::mat3& parentToCanvas, Rect& rect,
                    glm::mat3& toCanvas) const;
    // Corners in canvas units: lower-left, upper-left, upper-right, lower-right.
    std::array<Vec2, 4> GetCanvasCorners() const;
    // The rectangle in canvas units (the bounds of the corners when rotated).
    Rect GetCanvasRect() const;

    bool ContainsLocalPoint(const Vec2& local) const { return GetRect().Contains(local); }
    // False when the point cannot be converted (see ScreenToLocalPoint).
    bool ContainsScreenPoint(const Vec2& screen) const;

    // A screen point in this element's local space. Fails when the element is not under a
    // canvas, the point is off the canvas's screen area, or the element is scaled to nothing.
    std::optional<Vec2> ScreenToLocalPoint(const Vec2& screen) const;
    // A local point on the screen. Fails when the element is not under a canvas.
    std::optional<Vec2> LocalToScreenPoint(const Vec2& local) const;
    // A screen point as fractions of this rectangle (0,0 lower-left, 1,1 upper-right, may lie
    // outside 0..1). Fails as ScreenToLocalPoint does, and for a rectangle of zero width or
    // height.
    std::optional<Vec2> ScreenToRectFraction(const Vec2& screen) const;

    // The parent's rectangle in the parent's local space and its local-to-canvas matrix; for an
    // element directly under a canvas, the canvas rectangle and the identity. False when the
    // element is not under a canvas (then a zero rectangle at the origin).
    bool GetParentFrame(Rect& rect, glm::mat3& toCanvas) const;
};

}  // namespace sl
