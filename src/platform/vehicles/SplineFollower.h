#pragma once
// Moves its object along a spline at a speed in metres per second: the first-run fly-over
// carries the camera on one, and each drift car rides its fixed line on one.
//
// The spline runs through the points of `path` (an object with TrackWaypoints, whose loop flag
// closes the spline), else through `points`. Progress is 0..1 along the arc length. With Clamp
// the follower stops at either end and raises onEndReached (or onBeginningReached when running
// backwards) once; with Loop it wraps and raises onEndReached at each wrap; with PingPong it
// turns round at each end, raising the event of that end.

#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/vehicles/Spline.h"

namespace sl {

enum class SplineWrap { Clamp, Loop, PingPong };

class SplineFollower : public Component {
public:
    ObjectRef path;
    std::vector<Vec3> points;
    bool closed = false;  // for `points`; a path uses its own loop flag
    SplineWrap wrapMode = SplineWrap::Clamp;
    float followSpeed = 10.0f;  // m/s; negative runs backwards
    bool follow = false;        // moving
    bool applyRotation = true;  // face along the direction of travel
    Vec3 up = kUp;

    std::function<void()> onEndReached;
    std::function<void()> onBeginningReached;

    // Starts moving from where it stands; Stop leaves the object where it is.
    void Follow();
    void Stop() { follow = false; }
    // Back to the start (or the given progress), placed there at once.
    void Restart(double percent = 0.0);

    double GetPercent() const;
    void SetPercent(double percent);  // places the object at once
    float GetDistance() const { return distance_; }
    // Re-reads the points (call after moving the path's points; an empty spline is read again
    // by itself when the follower is started or stepped, so a path set after creation counts).
    void RebuildSpline();
    const Spline& GetSpline() const { return spline_; }

    void Awake() override;
    void Update() override;

private:
    void Place();
    void EnsureSpline();

    Spline spline_;
    float distance_ = 0.0f;
    bool atEnd_ = false;  // a clamped end was reported; nothing more until moved away
    int direction_ = 1;   // ping-pong leg
};

}  // namespace sl
