/*
 * Holds the built-in presets and works out how far a car may steer at a given speed. SteerLock
 * builds on SideGrip, so grip, downforce and preset all shape the lock.
 */
#include "platform/vehicles/VehicleTuning.h"

#include <algorithm>
#include <cmath>

namespace sl {

const std::vector<DrivingPreset>& DefaultDrivingPresets() {
    // Built on the first call and shared afterwards. Order matters, since VehicleTuning::preset is
    // an index into such a list.
    static const std::vector<DrivingPreset> presets = [] {
        std::vector<DrivingPreset> p(6);
        p[0] = {"Comfort", 1.0f, 1.05f, 0.9f, 1.3f, 0.4f, 0.0f, 0.0f, true, true, true};
        p[1] = {"Sport", 1.05f, 1.0f, 1.05f, 0.8f, 0.35f, 0.0f, 0.0f, true, true, true};
        p[2] = {"Race", 1.15f, 1.15f, 0.95f, 1.1f, 0.4f, 0.0f, 0.0f, true, true, true};
        p[3] = {"Muscle", 1.0f, 0.88f, 0.95f, 0.7f, 0.3f, 0.1f, 0.0f, false, true, true};
        p[4] = {"Drift", 1.0f, 0.62f, 1.15f, 0.35f, 0.25f, 0.5f, 0.6f, false, false, true};
        p[5] = {"Street", 1.0f, 1.0f, 1.0f, 1.0f, 0.35f, 0.0f, 0.0f, true, true, true};
        return p;
    }();
    return presets;
}

float SideGrip(const VehicleTuning& t, const DrivingPreset& p, float speedMs) {
    const float grip = t.grip * std::min(p.frontGrip, p.rearGrip * t.rearGripShare);
    // The floors keep grip above zero and avoid dividing by a zero mass.
    return std::max(grip, 0.05f) * (9.81f + t.downforce * speedMs * speedMs / std::max(t.mass, 1.0f));
}

float SteerLock(const VehicleTuning& t, const DrivingPreset& p, float speedMs) {
    const float lock = std::max(t.steerAngle * p.steering, 0.0f);
    const float v2 = speedMs * speedMs;
    if (v2 < 1e-4f) return lock;
    // A turn of radius r at speed v asks for v^2 / r of side acceleration; a wheel angle a
    // turns on r = wheel base / tan(a).
    const float wheelBase = std::max(t.wheelBaseFront - t.wheelBaseRear, 1.0f);
    const float side = std::max(t.steerGripShare, 0.0f) * SideGrip(t, p, speedMs);
    // Default car on Street at 20 m/s: side is about 12.8, atan(2.65 * 12.8 / 400) gives about 4.9
    // degrees instead of 34.
    return std::min(lock, std::atan(wheelBase * side / v2) * kRad2Deg);
}

}  // namespace sl
