/*
 * Projects ground positions onto a UI rectangle and moves the marker icons there. Refresh drives
 * it all: it decides whether each marker shows, ToView converts its position using Scale, and
 * Place applies both. Nothing is cached, so a resized rectangle or changed ground corners take
 * effect at the next refresh.
 */
#include "missions/CityMapView.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSceneManager.h"

namespace sl {

float CityMapView::Scale() const {
    const RectTransform* rt = GetGameObject().GetComponent<RectTransform>();
    if (!rt) return 0.0f;
    const Vec2 size = rt->GetSize();
    const float w = groundMax.x - groundMin.x, h = groundMax.y - groundMin.y;
    // Written as a negated test so that NaN sizes are refused along with zero and negative ones,
    // before the division. A scale of 0 puts every marker at the centre.
    if (!(w > 0.0f && h > 0.0f)) return 0.0f;
    // The smaller ratio makes the whole ground fit: 1000 by 500 m in a 200 by 200 rectangle gives
    // min(0.2, 0.4) = 0.2.
    return std::min(size.x / w, size.y / h);
}

Vec2 CityMapView::ToView(const Vec3& world) const {
    const Vec2 centre = (groundMin + groundMax) * 0.5f;
    // With that ground starting at (0, 0), the centre is (500, 250), so a point at x 750, z 250
    // lands at (50, 0).
    return (Vec2(world.x, world.z) - centre) * Scale();
}

float CityMapView::HeadingAngle(const Vec3& forward) {
    // The icon's up (0, 1) turned by a goes to (-sin a, cos a): that is (x, z) of the heading.
    if (std::abs(forward.x) < 1e-6f && std::abs(forward.z) < 1e-6f) return 0.0f;
    // Heading along +x gives atan2(-1, 0) = -90 degrees, a clockwise quarter turn, so the icon
    // points right.
    return std::atan2(-forward.x, forward.z) * kRad2Deg;
}

void CityMapView::Turn(RectTransform& rt, float degrees) {
    rt.GetTransform().SetLocalRotation(glm::angleAxis(degrees * kDeg2Rad, Vec3(0, 0, 1)));
}

void CityMapView::Place(RectTransform& icon, bool on, const Vec2& at) {
    GameObject& o = icon.GetGameObject();
    // Switches the object only on a change, since this runs every frame; a hidden icon keeps its
    // last position.
    if (o.IsActiveSelf() != on) o.SetActive(on);
    if (on) icon.anchoredPosition = at;
}

void CityMapView::Refresh() {
    for (const Mark& m : marks) {
        RectTransform* icon = m.icon.Get();
        if (!icon) continue;
        const GameObject* point = m.point.Get();
        const bool on = point && point->IsLive();
        Place(*icon, on, on ? ToView(point->GetTransform().GetPosition()) : Vec2(0, 0));
    }
    if (RectTransform* icon = playerIcon.Get()) {
        const VehicleController* car = VehicleSceneManager::GetPlayerVehicle(GetWorld());
        const bool on = car && car->GetGameObject().IsLive();
        if (on) {
            const Transform& t = car->GetTransform();
            Place(*icon, true, ToView(t.GetPosition()));
            Turn(*icon, HeadingAngle(t.Forward()));
        } else {
            Place(*icon, false, {});
        }
    }
}

}  // namespace sl
