/*
 * Reads the current positions of a list of waypoint objects and answers nearest-point and length
 * queries from them. Both queries call Points afresh, so they follow objects that have moved.
 */
#include "platform/vehicles/TrackWaypoints.h"

#include <limits>

#include "platform/GameObject.h"

namespace sl {

std::vector<Vec3> TrackWaypoints::Points() const {
    std::vector<Vec3> out;
    out.reserve(waypoints_.size());
    for (const ObjectRef& r : waypoints_)
        if (const GameObject* o = r.Get()) out.push_back(o->GetTransform().GetPosition());
    return out;
}

int TrackWaypoints::NearestIndex(const Vec3& p) const {
    const std::vector<Vec3> pts = Points();
    int best = -1;
    float bestD = std::numeric_limits<float>::max();
    for (size_t i = 0; i < pts.size(); ++i) {
        // Squared distance is enough for comparing, and a tie keeps the earlier point.
        const float d = glm::dot(pts[i] - p, pts[i] - p);
        if (d < bestD) {
            bestD = d;
            best = int(i);
        }
    }
    return best;
}

float TrackWaypoints::Length() const {
    const std::vector<Vec3> pts = Points();
    float len = 0;
    for (size_t i = 1; i < pts.size(); ++i) len += Distance(pts[i - 1], pts[i]);
    // Two points get no closing leg; a looped 3-4-5 triangle measures 12.
    if (loop && pts.size() > 2) len += Distance(pts.back(), pts.front());
    return len;
}

}  // namespace sl
