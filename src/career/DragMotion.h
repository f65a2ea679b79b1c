#pragma once
// The one-dimensional motion both drag cars share: a speed value climbs towards the cap of the
// current gear at the rate of the last judgement, and the car covers cap x speed / 10 units a
// second along its own forward axis, so in a gear with cap c it tends to c^2 / 10 units a
// second. Braking after the finish takes the speed down to 0.2 and no further.

#include <cstdint>
#include <vector>

namespace sl {

class GameObject;
class Image;

// The cap of a gear (1-based): no gear below 1 (no motion), the last entry past the end of
// the table, 0 for an empty table.
float GearCap(const std::vector<int32_t>& gearSpeed, int32_t gear);

// The progress bar's share of the strip covered: full when there was nothing to cover.
float ProgressShare(float distance, float totalDistance);

// How far a car has to go to the finish line: the whole strip is measured at its first step,
// then each racing step reads the distance left, its percentage and the progress bar's share.
struct StripProgress {
    bool measured = false;
    float total = 0.0f;

    void MeasureOnce(const GameObject* finish, const GameObject& car);
    // The distance left to `finish` (0 without one) and its percentage of the strip; fills bar.
    void Track(const GameObject* finish, const GameObject& car, float& distance, float& percentage,
               Image* bar) const;
};

inline constexpr float kStopSpeed = 0.2f;

// One racing step: accelerates (unless a gear change holds the car) and moves the car.
// factor is the judgement's factor times the nitro factor.
void DragStep(GameObject& car, float& currentSpeed, float cap, float factor, bool changingGear, float dt);
// One braking step; true once the car has stopped (speed at 0.2 or less).
bool DragBrakeStep(GameObject& car, float& currentSpeed, float cap, float brakePower, bool changingGear, float dt);

}  // namespace sl
