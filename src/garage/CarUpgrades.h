#pragma once
// Performance upgrades of a car record: Engine, Turbo, Nitro, ECU and Suspension, each bought in
// five steps. One step raises the upgrade's level and step count by one, fills one stat bar by
// 0.2 and changes the value the car's vehicle controller receives:
//
//   upgrade      bar               controller value
//   Engine       SpeedValue        MaxEngineTorque + 50
//   Turbo        TurboValue        MaxSpeed + 15 (km/h)
//   Nitro        SpeedValue        NosUpgradeTime - 1 s, NosSpeed - 0.2 (refills sooner, faster)
//   ECU          SuspensionValue   TractionValue + 0.06
//   Suspension   SuspensionValue   none
//
// A sixth step is refused whatever the screen shows. The nitro refill divisor never falls below
// kMinNitroRefillDivisor and the refill delay never below 0, so no record can make the tank
// refill at once.
//
// TunedVehicle is what any screen or event that drives a car needs: the record's values as the
// vehicle controller takes them, or a whole tuning with them in place.

#include <cstdint>

#include "platform/vehicles/VehicleTuning.h"

namespace sl {

class OWCarData;

enum class UpgradeType : int { Engine = 0, Turbo = 1, Nitro = 2, ECU = 3, Suspension = 4 };
inline constexpr int kUpgradeTypeCount = 5;
inline constexpr int32_t kMaxUpgradeSteps = 5;
inline constexpr float kMinNitroRefillDivisor = 0.2f;

// "ENGINE", "TURBO", "NITRO", "ECU", "SUSPENSION".
const char* UpgradeTitle(UpgradeType type);
// Steps bought (0..5) and the level shown after "LVL ".
int32_t UpgradeSteps(const OWCarData& car, UpgradeType type);
int32_t UpgradeLevel(const OWCarData& car, UpgradeType type);
// Suspension changes only the bar and the level.
bool ChangesController(UpgradeType type);

// One step on the record in memory; false, and nothing changed, at five steps.
bool ApplyUpgradeStep(OWCarData& car, UpgradeType type);

// The five values the record hands its car's vehicle controller, floors applied.
struct TunedValues {
    float maxEngineTorque = 0;
    float maxSpeed = 0;
    float nitroRefillDelay = 0;
    float nitroRefillDivisor = 1;
    float traction = 0;
};
TunedValues TunedVehicle(const OWCarData& car);
// base with the record's five values in place.
VehicleTuning TunedVehicle(const VehicleTuning& base, const OWCarData& car);

}  // namespace sl
