/*
 * Advances a distance along a spline each frame and puts the object at that spot. Update computes
 * the step, applies the wrap mode, stores the result, calls Place and only then raises the event
 * of an end. The spline is built in Awake, or later by EnsureSpline while it is still empty.
 */
#include "platform/vehicles/SplineFollower.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/vehicles/TrackWaypoints.h"

namespace sl {

void SplineFollower::Awake() {
    RebuildSpline();
}

void SplineFollower::EnsureSpline() {
    if (spline_.Empty()) RebuildSpline();
}

void SplineFollower::Follow() {
    EnsureSpline();
    follow = true;
}

void SplineFollower::RebuildSpline() {
    if (GameObject* p = path.Get()) {
        if (auto* wp = p->GetComponent<TrackWaypoints>()) {
            spline_.SetPoints(wp->Points(), wp->loop);
            return;
        }
        // A path object without waypoints is logged once, and the follower's own points are used
        // instead.
        GetLog().WriteOnce("SplineFollower.path." + GetGameObject().Path(),
                           "SplineFollower: " + p->Path() + " has no TrackWaypoints");
    }
    spline_.SetPoints(points, closed);
}

double SplineFollower::GetPercent() const {
    const float len = spline_.Length();
    return len > 0.0f ? static_cast<double>(distance_) / len : 0.0;
}

void SplineFollower::SetPercent(double percent) {
    EnsureSpline();
    distance_ =
        static_cast<float>(Clamp(static_cast<float>(percent), 0.0f, 1.0f)) * spline_.Length();
    // Clearing this lets a clamped end raise its event again after a jump.
    atEnd_ = false;
    Place();
}

void SplineFollower::Restart(double percent) {
    // Reset before SetPercent, because Place uses the direction to face the object.
    direction_ = 1;
    SetPercent(percent);
}

void SplineFollower::Place() {
    if (spline_.Empty()) return;
    Transform& t = GetTransform();
    t.SetPosition(spline_.PositionAt(distance_));
    if (applyRotation) {
        // Two reversals cancel: a negative speed on the returning leg faces along the spline
        // again.
        const Vec3 dir = spline_.TangentAt(distance_) *
                         static_cast<float>(followSpeed < 0 ? -direction_ : direction_);
        t.SetRotation(LookRotation(dir, up));
    }
}

void SplineFollower::Update() {
    if (!follow) return;
    EnsureSpline();
    if (spline_.Empty()) return;
    const float len = spline_.Length();
    if (len <= 0.0f) {
        Place();
        return;
    }
    const float step = followSpeed * GetTime().deltaTime * static_cast<float>(direction_);
    // Without this return, a clamped follower resting at 0 would report the beginning on a frame
    // with no time step.
    if (step == 0.0f) return;
    float d = distance_ + step;
    // Events run after the object is placed, so a handler sees the end pose.
    std::function<void()>* event = nullptr;
    switch (wrapMode) {
        case SplineWrap::Clamp:
            if (d >= len) {
                d = len;
                if (!atEnd_) event = &onEndReached;
                atEnd_ = true;
            } else if (d <= 0.0f) {
                d = 0.0f;
                if (!atEnd_) event = &onBeginningReached;
                atEnd_ = true;
            } else {
                atEnd_ = false;
            }
            break;
        case SplineWrap::Loop:
            if (d >= len) {
                d = std::fmod(d, len);
                event = &onEndReached;
            } else if (d < 0.0f) {
                // With a length of 100, -30 comes out as 70.
                d = std::fmod(d, len) + len;
                event = &onBeginningReached;
            }
            break;
        case SplineWrap::PingPong:
            if (d >= len) {
                // The overshoot is reflected: at length 100, 107 becomes 93. Capping it at len
                // keeps the result from going below 0.
                d = len - std::min(d - len, len);
                direction_ = -direction_;
                event = &onEndReached;
            } else if (d <= 0.0f) {
                d = std::min(-d, len);
                direction_ = -direction_;
                event = &onBeginningReached;
            }
            break;
    }
    // Stored before the handler runs, so a Restart made inside it is not overwritten.
    distance_ = d;
    Place();
    // Called through a copy: a handler may replace or clear itself (chaining the next leg).
    if (event && *event) {
        const std::function<void()> handler = *event;
        handler();
    }
}

}  // namespace sl
