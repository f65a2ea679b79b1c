#pragma once
// An ordered list of waypoint objects that cars follow: a race route or a test loop. The
// points are the waypoints' world positions at the time of asking, so a route can be moved.

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace sl {

class TrackWaypoints : public Component {
public:
    // Waypoints in driving order; missing (destroyed) ones are skipped when read.
    void SetWaypoints(std::vector<ObjectRef> waypoints) { waypoints_ = std::move(waypoints); }
    void AddWaypoint(GameObject* waypoint) { waypoints_.push_back(ObjectRef(waypoint)); }
    const std::vector<ObjectRef>& Waypoints() const { return waypoints_; }
    // Whether the last point leads back to the first.
    bool loop = true;

    std::vector<Vec3> Points() const;
    // The index of the waypoint nearest to p (-1 when empty).
    int NearestIndex(const Vec3& p) const;
    // Length of the route through every point (and back to the first when looped).
    float Length() const;

private:
    std::vector<ObjectRef> waypoints_;
};

}  // namespace sl
