#pragma once
// A driver that plays the car as a person at a keyboard does: steering only full left, straight
// or full right, and either full throttle, full brake or neither. It follows a list of points in
// order (a course's waypoints), steering at a point a little ahead on the line with hysteresis
// so it does not chatter between keys, and brakes where the line's speed plan says a corner or
// the end comes. Benches and tests use it to check that the handling is drivable with digital
// input; it never takes the player's input.

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/vehicles/DrivingLine.h"
#include "platform/vehicles/VehicleController.h"

namespace sl {

class KeyboardDriver : public Component {
public:
    // The points to pass, in order; the car stops after the last.
    void SetPoints(std::vector<Vec3> points);

    float steerOnAngle = 5.0f;    // degrees off the aim before a steer key goes down
    float steerOffAngle = 1.5f;   // degrees off the aim at which it is let go
    float aimAhead = 8.0f;        // metres ahead on the line aimed at, standing still
    float aimAheadTime = 0.45f;   // plus this many seconds of travel
    float cornerGrip = 7.0f;      // m/s^2 of side acceleration the speed plan allows
    float brakeMargin = 1.5f;     // m/s over the plan before the brake key goes down
    float passRadius = 12.0f;     // metres: a point this close counts as passed

    // Points passed so far (the index of the next one).
    int Passed() const { return next_; }
    bool Finished() const { return !points_.empty() && next_ >= int(points_.size()); }
    const VehicleInputs& LastInputs() const { return inputs_; }

    void FixedUpdate() override;

private:
    std::vector<Vec3> points_;
    DrivingLine line_;
    int segment_ = -1;
    int next_ = 0;
    float steer_ = 0.0f;
    VehicleInputs inputs_;
};

}  // namespace sl
