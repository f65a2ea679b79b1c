#pragma once
// The record of one player car: identity, shop state, look and performance. A shared asset:
// the roster (CarRoster.h) holds one per car for the whole run, and every screen that shows a
// car references the same record, so a change made by one is seen by all at once. Each run the
// records start from their authored values (data/cars.json) and become current at their first
// LoadCarData. Every field but CarName, Body, CarShadow and Look is mirrored into the store
// under the car's key name followed by a suffix (keys::car).
//
// Stored cosmetic indices are used as list indices by the dressing and the garage, so
// LoadCarData never lets one through that is out of range for the car's authored lists: it
// keeps the authored index instead and logs one line. The bad stored value is left in the
// store as it is (not rewritten by the load); the next save replaces it.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Render.h"

namespace sl {

class Log;
class Preferences;
class World;

// The lists a car's look is chosen from, and its fixed delivery look. An item's index in a
// list is the index the record, the ownership marks and the garage use for it.
struct CarLook {
    std::vector<Color> Colors;        // paints
    std::vector<std::string> Vinyls;  // decal textures; 0 is the car's own stock vinyl
    std::string BaseVinyl;
    std::vector<std::string> Neons;   // under-car shadow textures; 0 is the plain shadow (no neon)
    std::vector<std::string> Rims;    // rim variants, one object per wheel each
    std::vector<Color> SmokeColors;
    // How the named items show on the car: the vinyl's stripes, the neon's glow under the car
    // and each rim set's colour, in the lists' order (shorter lists: the rest plain).
    std::vector<Color> VinylColors;
    std::vector<Color> NeonColors;
    std::vector<Color> RimColors;
    Color WhiteColor = Color::White();  // shadow tint with neon fitted
    Color BlackColor = Color::Black();  // shadow tint without neon
    int DeliveryColor = 0, DeliveryVinyl = 0, DeliveryNeon = 0, DeliveryRims = 0, DeliverySmoke = 0;

    const std::string& StockShadow() const;
};

class OWCarData {
public:
    // ---- Fields, in declaration order --------------------------------------------------------
    std::string CarName;  // key name; prefix of every key of the car; never stored itself
    int32_t CarIndex = 0;
    std::string CarDsiplayName;
    int32_t CarPrice = 0;
    bool locked = true;
    bool isPro = false;
    bool isSignature = false;
    bool isWeekly = false;
    bool isTimerCar = false;
    int32_t TimerCardsClaimed = 0;
    int32_t SignatureIndex = 0;
    std::shared_ptr<Material> Body;       // paint ("_Color") and vinyl ("_Decal"); not stored
    std::shared_ptr<Material> CarShadow;  // the neon texture goes in here; not stored
    Color StockColor = Color::White();
    int32_t ColorIndex = 0;
    int32_t vinylIndex = 0;
    int32_t RimIndex = 0;
    int32_t SmokeIndex = 0;
    int32_t NeonIndex = 0;
    int32_t EngineLvl = 1, TurboLvl = 1, NitroLvl = 1, ECULvl = 1, SuspensionLvl = 1;
    int32_t EngineV = 0, TurboV = 0, NitroV = 0, ECUV = 0, SuspensionV = 0;  // 0..5
    float SpeedValue = 0.0f, TurboValue = 0.0f, SuspensionValue = 0.0f;     // bar fills 0..1
    std::string CarClass;
    int32_t MaxEngineTorque = 0;
    int32_t MaxSpeed = 0;
    float NosUpgradeTime = 0.0f;  // seconds without boosting before the nitro refills
    float NosSpeed = 1.0f;        // refill per second = consumption / NosSpeed
    float TractionValue = 0.0f;

    // The authored lists (not stored).
    CarLook Look;

    // ---- Persistence -------------------------------------------------------------------------
    // Brings the record up to date from the store; a record never stored ("_CarDsiplayName"
    // absent) is written from memory instead.
    void LoadCarData(Preferences& prefs, Log& log);
    // All 38 keys in their stored order, flags as 1/0, then a flush.
    void SaveCarData(Preferences& prefs) const;
    // The same 38 writes without the flush, for a caller that commits them together with other
    // writes (a purchase: the money and the unlocked record in one commit).
    void WriteCarData(Preferences& prefs) const;
    void LoadCarData(World& world);
    void SaveCarData(World& world) const;

    // Remembers the current cosmetic indices as the authored ones (the roster calls it once the
    // authored values are in).
    void MarkAuthored();
    // The authored index of a cosmetic kind, in keys::Cosmetic order.
    int32_t AuthoredIndex(int kind) const { return authoredLook_[static_cast<size_t>(kind)]; }
    // Number of items the car's look offers for a cosmetic kind (keys::Cosmetic order).
    size_t LookCount(int kind) const;

private:
    std::array<int32_t, 5> authoredLook_{};
};

}  // namespace sl
