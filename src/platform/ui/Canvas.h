#pragma once
// The root of a UI tree. A canvas lays its elements out at a reference resolution
// (1920 x 1080) scaled to the screen: the scale factor blends between matching the screen's
// width and its height (logarithmically, by matchWidthOrHeight: 0 width, 1 height), and the
// canvas is the screen size divided by that factor in canvas units. Canvases draw in ascending
// sortOrder (ties: creation order), so the highest order is on top; within a canvas, a parent
// draws before its children and siblings draw in order, so later ones are on top.
//
// A canvas below another canvas is laid out as an ordinary element of the outer one.

#include <optional>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace sl {

class RectTransform;
class World;
class GameObject;

// The screen in pixels; the front end sets it when the window changes. Headless: 1920 x 1080.
struct ScreenSize {
    float width = 1920.0f;
    float height = 1080.0f;
};
ScreenSize& GetScreenSize(World& world);
const ScreenSize& GetScreenSize(const World& world);

class Canvas : public Component {
public:
    int sortOrder = 0;
    Vec2 referenceResolution{1920.0f, 1080.0f};
    float matchWidthOrHeight = 0.5f;
    // Expand: the scale at which the whole reference rectangle fits the screen (the smaller of
    // width and height), so a layout inside 1920 x 1080 shows whole at any aspect; the canvas
    // grows past the reference along the longer side. Off: matchWidthOrHeight decides.
    bool expand = false;

    // Screen pixels per canvas unit; 0 for an empty screen or reference.
    float ScaleFactor() const;
    // The canvas in canvas units.
    Vec2 Size() const;
    // Fails for a point off the screen or a screen of no size.
    std::optional<Vec2> ScreenToCanvas(const Vec2& screen) const;
    Vec2 CanvasToScreen(const Vec2& canvasPoint) const { return canvasPoint * ScaleFactor(); }

    // No canvas above this one's object: it is the root of its UI tree.
    bool IsRoot() const;
    // Live elements with a rectangle under this canvas, in draw order (back to front).
    std::vector<RectTransform*> Elements() const;

    // Live, enabled root canvases in draw order (back to front).
    static std::vector<Canvas*> InDrawOrder(const World& world);
    // The root canvas an object is drawn on; null when it is under none.
    static Canvas* RootOf(const GameObject& obj);
};

}  // namespace sl
