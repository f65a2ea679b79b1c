#pragma once
// The handling numbers of one car, as read from data/cars.json, and the driving-behaviour
// presets that scale them. Units: metres, kilograms, newton-metres, km/h, degrees, seconds.

#include <string>
#include <vector>

#include "platform/Math.h"

namespace sl {

enum class DriveType : int { Rear, Front, All };

struct WheelSpec {
    Vec3 position{0, 0, 0};  // suspension attachment in the car's local frame
    bool front = false;
};

struct VehicleTuning {
    // Body.
    float mass = 1350.0f;
    Vec3 centerOfMass{0, 0.3f, 0.05f};  // local; low keeps the car on its wheels
    Vec3 chassisSize{1.8f, 0.55f, 4.3f};
    Vec3 chassisCenter{0, 0.6f, 0};
    Vec3 cabinSize{1.5f, 0.45f, 2.1f};  // zero size: no cabin box
    Vec3 cabinCenter{0, 1.08f, -0.2f};

    // Engine and gearbox.
    float maxEngineTorque = 350.0f;  // N·m at the peak of the curve
    float maxSpeed = 220.0f;         // km/h, the limiter
    float maxReverseSpeed = 35.0f;   // km/h
    float idleRpm = 900.0f;
    float redlineRpm = 7000.0f;
    // Torque share (0..1) at rpm points, ascending rpm; linear between points.
    std::vector<Vec2> torqueCurve{
        {1000, 0.62f}, {3000, 0.88f}, {4800, 1.0f}, {6500, 0.92f}, {7200, 0.75f}};
    std::vector<float> gearRatios{3.3f, 2.1f, 1.5f, 1.17f, 0.95f, 0.8f};
    float reverseRatio = 3.2f;
    float shiftUpRpm = 6600.0f;
    float shiftDownRpm = 3200.0f;
    float shiftTime = 0.15f;  // seconds without drive while a gear changes
    DriveType drive = DriveType::Rear;

    // Brakes and steering.
    float brakeTorque = 2600.0f;      // N·m per wheel at full brake
    float handbrakeTorque = 3500.0f;  // rear wheels
    float steerAngle = 34.0f;  // degrees: the lock at walking pace
    // At speed the lock narrows so that full input asks for this share of the side grip the
    // tyres (and downforce) hold: a keyboard's full left corners on the tyres' edge instead of
    // spinning the car.
    float steerGripShare = 0.85f;
    float steerSpeed = 3.0f;  // full lock per second

    // Tyres and suspension.
    float wheelRadius = 0.34f;
    float wheelWidth = 0.24f;
    std::vector<WheelSpec> wheels;   // empty: four from the fields below
    float wheelBaseFront = 1.35f;    // z of the front axle
    float wheelBaseRear = -1.3f;     // z of the rear axle
    float trackHalfWidth = 0.78f;    // x of the wheels
    float wheelMountHeight = 0.53f;  // y of the attachment points; the origin sits on the ground
    float grip = 1.5f;               // friction slip of the tyres (about the lateral g)
    float rearGripShare = 1.0f;      // rear grip relative to the front
    float rollInfluence = 0.08f;     // 0: side forces at the centre of mass, no roll
    float suspensionRestLength = 0.25f;
    float suspensionTravel = 0.18f;  // metres either way from rest
    float suspensionStiffness = 38.0f;
    float suspensionDamping = 4.6f;  // relaxation
    float suspensionCompression = 3.6f;
    float antiRoll = 9000.0f;  // N per metre of left-right compression difference

    // Air.
    float dragCoefficient = 0.36f;    // N per (m/s)²
    float downforce = 0.9f;           // N per (m/s)²
    float rollingResistance = 12.0f;  // N per m/s

    // Nitro.
    float nitroForce = 0.6f;          // extra drive share while boosting
    float nitroSpeedBonus = 0.15f;    // the limiter rises by this share while boosting
    float nitroConsumption = 20.0f;   // tank units (of 100) per second
    float nitroRefillDelay = 3.0f;    // seconds without boosting before refilling
    float nitroRefillDivisor = 1.5f;  // refill per second = consumption ÷ this

    // Assists.
    float traction = 0.35f;  // strength of the assists (the garage's traction value)
    // Stability aid: yaw rate beyond what the speed and the steering ask for (with this much
    // margin), and slides past stabilitySlip degrees, are turned back at stabilityGain per
    // second. The preset's stability scales the gain; presets can switch the aid off.
    float stabilityYawMargin = 1.15f;
    float stabilitySlip = 8.0f;
    float stabilityGain = 12.0f;
    int preset = 5;          // driving-behaviour preset at creation
};

// A driving-behaviour preset: multipliers and switches laid over a car's tuning.
struct DrivingPreset {
    std::string name;
    float frontGrip = 1.0f;
    float rearGrip = 1.0f;
    float steering = 1.0f;        // steer angle multiplier
    float stability = 1.0f;       // yaw-damping assist multiplier
    float handbrakeGrip = 0.35f;  // rear grip share while the handbrake is held
    float counterSteer = 0.0f;    // 0..1 help steering into a slide
    float driftAssist = 0.0f;     // 0..1 keeps speed while sliding
    bool tractionControl = true;
    bool stabilityAssist = true;
    bool brakeAssist = true;
};

// The built-in presets used when data/cars.json has none. Index 4 is the drift preset; 5 is the
// street preset races switch back to.
const std::vector<DrivingPreset>& DefaultDrivingPresets();

// The side acceleration (m/s^2) the tyres hold at a speed: grip of the weaker axle under the
// preset, with downforce.
float SideGrip(const VehicleTuning& t, const DrivingPreset& p, float speedMs);
// The steering lock in degrees at a speed: the tuning's lock at walking pace, narrowing with
// speed to the angle whose turn asks for steerGripShare of the side grip.
float SteerLock(const VehicleTuning& t, const DrivingPreset& p, float speedMs);

}  // namespace sl
