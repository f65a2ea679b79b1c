/*
 * Turns a bought upgrade into changes on a car record, and a record into values for the vehicle
 * controller. A step goes through one lookup that pairs the upgrade with its level and step
 * counters, then raises a bar and the matching performance value in memory; storing the record is
 * left to the caller. The floors are applied once when a step is taken and again when the values
 * are read, so a record that was authored or loaded out of range is still bounded.
 */
#include "garage/CarUpgrades.h"

#include <algorithm>
#include <cmath>

#include "garage/OWCarData.h"

namespace sl {

namespace {

struct Slot {
    int32_t* level;
    int32_t* steps;
};

// The pointers lead into the given record, so a Slot must not outlive it. A value outside the enum
// ends up at suspension.
Slot SlotOf(OWCarData& c, UpgradeType type) {
    switch (type) {
        case UpgradeType::Engine: return {&c.EngineLvl, &c.EngineV};
        case UpgradeType::Turbo: return {&c.TurboLvl, &c.TurboV};
        case UpgradeType::Nitro: return {&c.NitroLvl, &c.NitroV};
        case UpgradeType::ECU: return {&c.ECULvl, &c.ECUV};
        case UpgradeType::Suspension: break;
    }
    return {&c.SuspensionLvl, &c.SuspensionV};
}

constexpr float kBarStep = 0.2f;

// std::max alone would let a NaN through, because comparing with NaN is false; NaN and infinities
// become the floor here.
float Floored(float v, float floor) { return std::isfinite(v) ? std::max(v, floor) : floor; }

}  // namespace

const char* UpgradeTitle(UpgradeType type) {
    switch (type) {
        case UpgradeType::Engine: return "ENGINE";
        case UpgradeType::Turbo: return "TURBO";
        case UpgradeType::Nitro: return "NITRO";
        case UpgradeType::ECU: return "ECU";
        case UpgradeType::Suspension: break;
    }
    return "SUSPENSION";
}

int32_t UpgradeSteps(const OWCarData& car, UpgradeType type) {
    // The const_cast lets one lookup serve readers and writers; here the field is only read.
    return *SlotOf(const_cast<OWCarData&>(car), type).steps;
}

int32_t UpgradeLevel(const OWCarData& car, UpgradeType type) {
    return *SlotOf(const_cast<OWCarData&>(car), type).level;
}

bool ChangesController(UpgradeType type) { return type != UpgradeType::Suspension; }

bool ApplyUpgradeStep(OWCarData& car, UpgradeType type) {
    const Slot slot = SlotOf(car, type);
    // The cap tests the steps, not the level: a record at level 7 with 2 steps can still take
    // three more.
    if (*slot.steps >= kMaxUpgradeSteps) return false;
    *slot.level += 1;
    *slot.steps += 1;
    switch (type) {
        case UpgradeType::Engine:
            car.SpeedValue += kBarStep;
            car.MaxEngineTorque += 50;
            break;
        case UpgradeType::Turbo:
            car.TurboValue += kBarStep;
            car.MaxSpeed += 15;
            break;
        case UpgradeType::Nitro:
            car.SpeedValue += kBarStep;
            car.NosUpgradeTime = Floored(car.NosUpgradeTime - 1.0f, 0.0f);
            // From 1.0, the steps give about 0.8, 0.6, 0.4 and 0.2, and the fifth is held at 0.2.
            car.NosSpeed = Floored(car.NosSpeed - 0.2f, kMinNitroRefillDivisor);
            break;
        case UpgradeType::ECU:
            car.SuspensionValue += kBarStep;
            car.TractionValue += 0.06f;
            break;
        case UpgradeType::Suspension:
            car.SuspensionValue += kBarStep;
            break;
    }
    return true;
}

TunedValues TunedVehicle(const OWCarData& car) {
    TunedValues v;
    v.maxEngineTorque = std::max(0.0f, static_cast<float>(car.MaxEngineTorque));
    v.maxSpeed = std::max(1.0f, static_cast<float>(car.MaxSpeed));
    v.nitroRefillDelay = Floored(car.NosUpgradeTime, 0.0f);
    v.nitroRefillDivisor = Floored(car.NosSpeed, kMinNitroRefillDivisor);
    v.traction = Floored(car.TractionValue, 0.0f);
    return v;
}

VehicleTuning TunedVehicle(const VehicleTuning& base, const OWCarData& car) {
    const TunedValues v = TunedVehicle(car);
    VehicleTuning t = base;
    t.maxEngineTorque = v.maxEngineTorque;
    t.maxSpeed = v.maxSpeed;
    t.nitroRefillDelay = v.nitroRefillDelay;
    t.nitroRefillDivisor = v.nitroRefillDivisor;
    t.traction = v.traction;
    return t;
}

}  // namespace sl
