/*
 * Moves a car record between memory and the preference store. One field list, VisitFields, is
 * walked by Saver to write and by Loader to read, so a new stored field needs a line there and
 * nowhere else. Loader checks performance numbers against a range and cosmetic indices against the
 * car's own lists, and puts a value from the record in place of one that fails. MarkAuthored must
 * run before the first load, because it notes the indices to fall back on.
 */
#include "garage/OWCarData.h"

#include <string>
#include <string_view>
#include <type_traits>

#include "platform/World.h"
#include "profile/ProfileKeys.h"

namespace sl {

namespace {

namespace ck = keys::car;
using keys::Cosmetic;

// The 38 stored keys in their stored order; saving and loading both walk this one list, so
// the two can never disagree on a key or its type. D is OWCarData or const OWCarData.
template <class D, class V>
void VisitFields(D& d, V& v) {
    // This field doubles as the mark that the car was ever stored: LoadCarData looks for its key
    // alone, so it must stay in the list.
    v.Str(ck::CarDsiplayName, d.CarDsiplayName);
    v.Int(ck::CarIndex, d.CarIndex);
    v.Int(ck::CarPrice, d.CarPrice);
    v.Flag(ck::Locked, d.locked);
    v.Flag(ck::isPro, d.isPro);
    v.Flag(ck::isSignature, d.isSignature);
    v.Flag(ck::isWeekly, d.isWeekly);
    v.Flag(ck::isTimerCar, d.isTimerCar);
    v.Int(ck::TimerCardsClaimed, d.TimerCardsClaimed);
    v.Int(ck::SignatureIndex, d.SignatureIndex);
    v.Float(ck::StockColor_R, d.StockColor.r);
    v.Float(ck::StockColor_G, d.StockColor.g);
    v.Float(ck::StockColor_B, d.StockColor.b);
    v.Float(ck::StockColor_A, d.StockColor.a);
    // Index rather than Int, because the loader needs the cosmetic kind to find the list that
    // bounds the value; the saver ignores it.
    v.Index(ck::ColorIndex, d.ColorIndex, Cosmetic::Color);
    v.Index(ck::VinylIndex, d.vinylIndex, Cosmetic::Vinyl);
    v.Index(ck::RimIndex, d.RimIndex, Cosmetic::Rim);
    v.Index(ck::SmokeIndex, d.SmokeIndex, Cosmetic::Smoke);
    v.Index(ck::NeonIndex, d.NeonIndex, Cosmetic::Neon);
    v.Int(ck::EngineLvl, d.EngineLvl);
    v.Int(ck::TurboLvl, d.TurboLvl);
    v.Int(ck::NitroLvl, d.NitroLvl);
    v.Int(ck::ECULvl, d.ECULvl);
    v.Int(ck::SuspensionLvl, d.SuspensionLvl);
    v.Int(ck::EngineV, d.EngineV);
    v.Int(ck::TurboV, d.TurboV);
    v.Int(ck::NitroV, d.NitroV);
    v.Int(ck::ECUV, d.ECUV);
    v.Int(ck::SuspensionV, d.SuspensionV);
    v.Float(ck::SpeedValue, d.SpeedValue);
    v.Float(ck::TurboValue, d.TurboValue);
    v.Float(ck::SuspensionValue, d.SuspensionValue);
    v.Str(ck::CarClass, d.CarClass);
    v.Perf(ck::MaxEngineTorque, d.MaxEngineTorque);
    v.Perf(ck::MaxSpeed, d.MaxSpeed);
    v.Perf(ck::NosUpgradeTime, d.NosUpgradeTime);
    v.Perf(ck::NosSpeed, d.NosSpeed);
    v.Perf(ck::TractionValue, d.TractionValue);
}

const char* CosmeticName(Cosmetic kind) {
    switch (kind) {
        case Cosmetic::Color: return "paint";
        case Cosmetic::Vinyl: return "vinyl";
        case Cosmetic::Rim: return "rim";
        case Cosmetic::Neon: return "neon";
        case Cosmetic::Smoke: return "smoke";
    }
    return "cosmetic";
}

struct Saver {
    Preferences& prefs;
    const std::string& car;
    void Str(const char* suffix, const std::string& v) { prefs.SetString(keys::CarKey(car, suffix), v); }
    void Int(const char* suffix, int32_t v) { prefs.SetInt(keys::CarKey(car, suffix), v); }
    void Flag(const char* suffix, bool v) { prefs.SetInt(keys::CarKey(car, suffix), v ? 1 : 0); }
    void Float(const char* suffix, float v) { prefs.SetFloat(keys::CarKey(car, suffix), v); }
    void Index(const char* suffix, int32_t v, Cosmetic) { Int(suffix, v); }
    void Perf(const char* suffix, int32_t v) { Int(suffix, v); }
    void Perf(const char* suffix, float v) { Float(suffix, v); }
};

// How far a stored performance value may stray from the car's own (cars.json): a few times
// over covers every upgrade the shop sells; beyond that the number is damage, and a car with a
// top speed of two billion cannot drive. The nitro divisor and delay only go down with
// upgrades, never to 0 or below.
struct PerfRange {
    double min, max;
};
// Takes the value the record holds before the load and returns inclusive limits for the stored
// one. A torque of 400 accepts 100 to 1600. A zero or negative value counts as 0, which for torque
// and top speed lets only 0 through.
PerfRange RangeFor(const char* suffix, double authored) {
    const double a = authored > 0.0 ? authored : 0.0;
    // string_view makes this compare the text; two const char pointers would compare addresses.
    // The maximum is at least 1.5: a traction of 0.2 would give 0.8, so 1.5 applies, while 0.5
    // gives 2.0.
    if (suffix == std::string_view(ck::TractionValue)) return {0.0, a * 4.0 > 1.5 ? a * 4.0 : 1.5};
    if (suffix == std::string_view(ck::NosUpgradeTime)) return {0.0, a * 4.0};
    if (suffix == std::string_view(ck::NosSpeed)) return {0.05, a * 4.0};
    return {a / 4.0, a * 4.0};  // torque, top speed
}

struct Loader {
    Preferences& prefs;
    Log& log;
    OWCarData& d;
    std::string Key(const char* suffix) const { return keys::CarKey(d.CarName, suffix); }
    // The current value is passed as the default, so a key missing from the store leaves the field
    // as it was; Int, Flag and Float work the same way.
    void Str(const char* suffix, std::string& v) { v = prefs.GetString(Key(suffix), v); }
    void Int(const char* suffix, int32_t& v) { v = prefs.GetInt(Key(suffix), v); }
    // Only a stored 1 is true: a hand-edited 2 must not unlock a car.
    void Flag(const char* suffix, bool& v) { v = prefs.GetInt(Key(suffix), v ? 1 : 0) == 1; }
    void Float(const char* suffix, float& v) { v = prefs.GetFloat(Key(suffix), v); }
    template <class T>
    void Perf(const char* suffix, T& v) {
        T stored;
        if constexpr (std::is_same_v<T, float>) {
            stored = prefs.GetFloat(Key(suffix), v);
        } else {
            stored = prefs.GetInt(Key(suffix), v);
        }
        // Must be computed before v is overwritten, since v is what the limits are built from.
        const PerfRange r = RangeFor(suffix, static_cast<double>(v));
        // A stored NaN fails both comparisons and is rejected like a number out of range.
        if (static_cast<double>(stored) >= r.min && static_cast<double>(stored) <= r.max) {
            v = stored;
            return;
        }
        // The key includes the bad value, so a different bad value for the same field counts as a
        // new message. suffix + 1 drops the suffix's first character from the text.
        log.WriteOnce(Key(suffix) + "=" + std::to_string(stored),
                      "Car " + d.CarName + ": stored " + std::string(suffix + 1) + " " + std::to_string(stored) +
                          " is outside " + std::to_string(r.min) + ".." + std::to_string(r.max) +
                          " for this car; using " + std::to_string(v));
    }
    void Index(const char* suffix, int32_t& v, Cosmetic kind) {
        const int32_t stored = prefs.GetInt(Key(suffix), v);
        // With 8 paints, 0 to 7 pass and 8 falls back. The sign is tested before the cast to
        // size_t, which would turn a negative number into a huge one.
        const size_t count = d.LookCount(static_cast<int>(kind));
        // A car with no list of this kind cannot judge the index; only a negative one is wrong.
        const bool ok = stored >= 0 && (count == 0 || static_cast<size_t>(stored) < count);
        if (ok) {
            v = stored;
            return;
        }
        const int32_t authored = d.AuthoredIndex(static_cast<int>(kind));
        log.WriteOnce(Key(suffix) + "=" + std::to_string(stored),
                      "Car " + d.CarName + ": stored " + CosmeticName(kind) + " index " +
                          std::to_string(stored) + " is out of range (" + std::to_string(count) +
                          " items); using " + std::to_string(authored));
        v = authored;
    }
};

}  // namespace

const std::string& CarLook::StockShadow() const {
    // Returned by reference, so the empty string has to be static; a local would be gone once the
    // call ends.
    static const std::string none;
    return Neons.empty() ? none : Neons.front();
}

size_t OWCarData::LookCount(int kind) const {
    switch (static_cast<Cosmetic>(kind)) {
        case Cosmetic::Color: return Look.Colors.size();
        case Cosmetic::Vinyl: return Look.Vinyls.size();
        case Cosmetic::Rim: return Look.Rims.size();
        case Cosmetic::Neon: return Look.Neons.size();
        case Cosmetic::Smoke: return Look.SmokeColors.size();
    }
    return 0;
}

// AuthoredIndex uses the enum's number as the array index, so the order must follow keys::Cosmetic
// and not the record, which declares SmokeIndex before NeonIndex.
void OWCarData::MarkAuthored() {
    // keys::Cosmetic order: Color, Vinyl, Rim, Neon, Smoke.
    authoredLook_ = {ColorIndex, vinylIndex, RimIndex, NeonIndex, SmokeIndex};
}

void OWCarData::WriteCarData(Preferences& prefs) const {
    Saver s{prefs, CarName};
    VisitFields(*this, s);
}

void OWCarData::SaveCarData(Preferences& prefs) const {
    WriteCarData(prefs);
    prefs.Save();
}

void OWCarData::LoadCarData(Preferences& prefs, Log& log) {
    if (!prefs.HasKey(keys::CarKey(CarName, ck::CarDsiplayName))) {
        SaveCarData(prefs);
        return;
    }
    Loader l{prefs, log, *this};
    VisitFields(*this, l);
}

void OWCarData::LoadCarData(World& world) { LoadCarData(world.Prefs(), world.GetLog()); }

void OWCarData::SaveCarData(World& world) const { SaveCarData(world.Prefs()); }

}  // namespace sl
