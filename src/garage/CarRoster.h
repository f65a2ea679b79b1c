#pragma once
// The roster: one shared OWCarData record per player car, in roster order (index = CarIndex =
// "SelectedIndex"), built once per run from data/cars.json and kept for the whole run across
// scene loads. Every screen that shows cars (garage, main menu, map, rewards) takes its
// records from here, so they all see the same objects.
//
// data/cars.json, beside the fields CarCatalog reads (key, displayName, class, price, gold,
// locked, tuning), carries per car:
//   "isSignature", "isWeekly", "isTimerCar" (bools), "timerCardsClaimed", "signatureIndex",
//   "stockColor" (colour), "levels" / "steps" ({"engine","turbo","nitro","ecu","suspension"}),
//   "bars" ({"speed","turbo","suspension"}),
//   "look": { "color","vinyl","rim","neon","smoke" (equipped at first start), "baseVinyl",
//             "delivery": {"color","vinyl","neon","rims","smoke"},
//             optional own lists "paints","vinyls","neons","rims","smokeColors" }
// and at the top level "cosmetics": the shop's lists ("paints", "vinyls", "neons", "rims",
// "smokeColors") and the shadow tints ("neonTint", "noNeonTint") that cars without their own
// lists use. Colours are "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
// The performance values of a record (MaxEngineTorque, MaxSpeed, NosUpgradeTime, NosSpeed,
// TractionValue) are the car's tuning (maxEngineTorque, maxSpeed, nitroRefillDelay,
// nitroRefillDivisor, traction), so handling and garage numbers have one source.
//
// Problems in the file (a missing list, an authored index out of range, a duplicate key) are
// logged, one line each, and mended (index 0, the car left out).

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "garage/OWCarData.h"
#include "platform/vehicles/CarCatalog.h"

namespace sl {

class Log;
class World;

class CarRoster {
public:
    static CarRoster Parse(std::string_view jsonText, Log& log);
    static CarRoster LoadFile(const std::filesystem::path& path, Log& log);

    const std::vector<std::shared_ptr<OWCarData>>& Cars() const { return cars_; }
    size_t Count() const { return cars_.size(); }
    // Null for an index outside the roster.
    const std::shared_ptr<OWCarData>& Get(int index) const;
    const std::shared_ptr<OWCarData>& Find(std::string_view carName) const;
    // The car marked "isSignature" in the data (the first, if the data marks several); null
    // when none is.
    const std::shared_ptr<OWCarData>& SignatureCar() const;
    // The car's handling and shop definition (for spawning it); null outside the roster.
    const CarDefinition* Definition(int index) const;
    // The shop's lists and tints (the garage's AllColors, AllVinyls, AllNeons, SmokeColors).
    const CarLook& ShopLook() const { return shop_; }

    // Makes every record current from the store (seeding a fresh profile), so screens that
    // copy a record before its car is first shown read stored values.
    void LoadAll(World& world);

private:
    std::vector<std::shared_ptr<OWCarData>> cars_;
    std::vector<CarDefinition> definitions_;
    CarLook shop_;
};

// The run's roster: data/cars.json, read on first use and kept by the world across scene loads.
CarRoster& GetCarRoster(World& world);
// Replaces the run's roster (tests, tools).
void SetCarRoster(World& world, CarRoster roster);

}  // namespace sl
