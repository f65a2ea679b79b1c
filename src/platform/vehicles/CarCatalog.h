#pragma once
// The car roster as data: data/cars.json lists every car (key name, display name, class,
// tuning; shop fields for the garage) and the driving-behaviour presets. Read once per process
// and shared; a missing or broken file logs one line and leaves an empty catalog.
//
// File format (version 1):
//   { "version": 1,
//     "drivingPresets": [ { "name": "Street", "frontGrip": 1, ... }, ... ],   // optional
//     "cars": [ { "key": "Rook", "displayName": "Rook GT", "class": "C",
//                 "price": 0, "gold": false, "locked": false,                  // shop, optional
//                 "tuning": { "mass": 1300, "maxEngineTorque": 320, "maxSpeed": 205, ... } } ] }
// Tuning keys are the field names of VehicleTuning; an absent key keeps the default. Unknown
// keys are ignored so the file can grow (cosmetics, unlocks) without breaking older builds.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/World.h"
#include "platform/vehicles/VehicleTuning.h"

namespace sl {

struct CarDefinition {
    std::string key;  // key name, prefix of the car's preferences keys
    std::string displayName;
    std::string carClass;
    int price = 0;
    bool gold = false;  // bought with gold
    bool locked = false;
    VehicleTuning tuning;
};

class CarCatalog {
public:
    // Parses a whole file's text; errors go to the returned catalog's Error().
    static CarCatalog Parse(std::string_view jsonText);
    static CarCatalog LoadFile(const std::string& path);
    // data/cars.json from the data folder (STREETLINE_DATA, else the build's data folder),
    // loaded once and kept.
    static const CarCatalog& Default();

    const std::vector<CarDefinition>& Cars() const { return cars_; }
    const CarDefinition* Find(std::string_view key) const;
    const std::vector<DrivingPreset>& Presets() const { return presets_; }
    const std::string& Error() const { return error_; }
    bool Ok() const { return error_.empty(); }

private:
    std::vector<CarDefinition> cars_;
    std::vector<DrivingPreset> presets_;
    std::string error_;
};

// The data folder: $STREETLINE_DATA if set, else the folder the build was configured with.
std::string DataDirectory();

// The presets cars use: the catalog's if it has any, else the built-in ones.
const std::vector<DrivingPreset>& DrivingPresets();

// A template that builds a drivable car: a root with RigidBody, the chassis (and cabin) box
// colliders on a child "Body", wheel child objects, and a VehicleController with the
// definition's tuning. The root is named after the car key unless name is given; control is
// off and the engine starts when the car is first enabled.
Template CarTemplate(const CarDefinition& car, std::string name = {});
// Spawns a car of the default catalog by key at a pose; null (and a log line) for an unknown key.
GameObject* SpawnCar(World& world, std::string_view key, const Vec3& position, const Quat& rotation,
                     std::string name = {});

}  // namespace sl
