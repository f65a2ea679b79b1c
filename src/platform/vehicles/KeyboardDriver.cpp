/*
 * Turns a list of points into key presses once per fixed step. The step first advances the count
 * of passed points, then finds the car on the line, picks the steering key from the angle to a
 * point ahead, and picks a pedal from the planned speed. The line segment, the next point and the
 * held key carry over between steps, so SetPoints resets all three.
 */
#include "platform/vehicles/KeyboardDriver.h"

#include <cmath>

#include "platform/GameObject.h"

namespace sl {

void KeyboardDriver::SetPoints(std::vector<Vec3> points) {
    points_ = points;
    line_.Set(std::move(points), false, true, 10.0f);
    segment_ = -1;
    next_ = 0;
    steer_ = 0.0f;
}

void KeyboardDriver::FixedUpdate() {
    auto* vc = GetComponent<VehicleController>();
    if (!vc || line_.Empty()) return;
    if (vc->GetDriver() != this) vc->SetDriver(this);
    const Transform& self = GetTransform();
    const Vec3 pos = self.GetPosition();

    // A point counts once the car is near it or has gone past it along the route.
    while (next_ < int(points_.size())) {
        const Vec3 p = points_[size_t(next_)];
        Vec3 d = p - pos;
        d.y = 0;
        bool passed = glm::length(d) < passRadius;
        if (!passed && next_ + 1 < int(points_.size())) {
            Vec3 leg = points_[size_t(next_ + 1)] - p;
            leg.y = 0;
            // The car is beyond the point when its offset from it leans towards the next leg. The
            // distance cap, 24 m at the default radius, stops far-off points from being skipped.
            passed = glm::dot(leg, -d) > 0.0f && glm::length(d) < 2.0f * passRadius;
        }
        if (!passed) break;
        ++next_;
    }

    const DrivingLine::Where here = line_.Locate(pos, segment_);
    segment_ = here.segment;
    const float v = vc->GetForwardSpeed() / 3.6f;
    // The aim moves out with speed: at 20 m/s the defaults give 8 + 9 = 17 m. Reversing adds
    // nothing.
    const Vec3 aim = line_.PointAhead(here, aimAhead + std::max(v, 0.0f) * aimAheadTime);
    const Vec3 local = self.InverseTransformPoint(aim);
    const float angle = std::atan2(local.x, local.z) * kRad2Deg;
    // Hysteresis: a key goes down past the on angle and comes up inside the off angle.
    if (steer_ == 0.0f) {
        if (std::fabs(angle) > steerOnAngle) steer_ = angle > 0 ? 1.0f : -1.0f;
    } else if (steer_ * angle < steerOffAngle) {
        steer_ = 0.0f;
        if (std::fabs(angle) > steerOnAngle) steer_ = angle > 0 ? 1.0f : -1.0f;
    }

    DrivingLine::Limits limits;
    limits.grip = cornerGrip;
    limits.deceleration = 6.0f;
    const float plan = Finished() ? 0.0f : line_.PlannedSpeed(here, vc->GetMaxSpeed() / 3.6f, limits);
    VehicleInputs in;
    in.steer = steer_;
    if (Finished() && std::fabs(v) < 0.5f) {
        in.handbrake = 1.0f;
    } else if (v > plan + brakeMargin) {
        in.brake = 1.0f;
    } else if (v < plan) {
        in.throttle = 1.0f;
    }
    inputs_ = in;
    vc->SetDriverInputs(in);
}

}  // namespace sl
