#pragma once
// A drawing of the city in a UI rectangle: the full-screen map's and the corner map's. The
// scene builder lays the road picture under it once, from the city's own road slabs; this
// component only moves the markers over it: one per mission point (shown exactly while its
// point is shown in the city, so the map offers what the streets offer) and the player's car,
// placed and turned to its heading every frame the drawing is on screen. A hidden map gets no
// frame callbacks, so a closed full map costs nothing.
//
// The ground plan maps to the rectangle as seen from above: world x to the right, world z up,
// one scale for both axes (the city keeps its shape), centred in the rectangle.

#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

namespace sl {

class RectTransform;

class CityMapView : public Component {
public:
    struct Mark {
        ObjectRef point;           // the mission point in the city
        Ref<RectTransform> icon;   // its marker on the drawing
    };

    // The ground the drawing shows, in metres: x and z of two opposite corners.
    Vec2 groundMin{0, 0};
    Vec2 groundMax{1, 1};
    std::vector<Mark> marks;
    Ref<RectTransform> playerIcon;  // turned so that its up points where the car heads

    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }
    // Places every marker now.
    void Refresh();

    // A point of the city in the drawing's own units, from the rectangle's centre.
    Vec2 ToView(const Vec3& world) const;
    // Metres to the drawing's units.
    float Scale() const;
    // Degrees about the screen's axis that turn an icon's up onto a heading in the city.
    static float HeadingAngle(const Vec3& forward);
    // Turns an element by degrees about the screen's axis (counter-clockwise).
    static void Turn(RectTransform& rt, float degrees);

private:
    static void Place(RectTransform& icon, bool on, const Vec2& at);
};

}  // namespace sl
