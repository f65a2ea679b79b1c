/*
 * Turns the car data file into a roster: one OWCarData record and one CarDefinition per car, kept
 * in two lists under the same index. Parse goes on past bad entries, logging each fault and using
 * a default, so a mistake costs one value or one car instead of the whole file. Look lists come
 * from the shop's shared set first and are then overridden per car, and indices are checked only
 * after that. Each World holds its own roster, loaded on first use or set from outside, and
 * LoadAll brings in the state stored in its preferences.
 */
#include "garage/CarRoster.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "garage/CarUpgrades.h"
#include "platform/DataFile.h"
#include "platform/Preferences.h"
#include "platform/World.h"
#include "profile/ProfileKeys.h"

namespace sl {

namespace {

using nlohmann::json;

// Reads single JSON values without throwing on a wrong type: the fault is logged under `where` and
// the caller gets a default or a shorter list. It holds the log by reference, so it must not
// outlive it.
struct Reader {
    Log& log;
    std::string where;  // "cars.json" or "cars.json car X"

    void Problem(const std::string& what) const { log.Write(where + ": " + what); }

    // Takes "#RRGGBB", "#RRGGBBAA" or a list of three or four numbers; alpha defaults to opaque.
    // "#FF8000" reads as 1.0, 0.502, 0.0, 1.0. List numbers are used as they stand, neither
    // divided by 255 nor clamped.
    std::optional<Color> ParseColor(const json& j) const {
        if (j.is_string()) {
            const std::string s = j.get<std::string>();
            unsigned r = 0, g = 0, b = 0, a = 255;
            // The length has to be tested too, because %2x is content with one digit and sscanf
            // ignores text left over at the end.
            const bool six = s.size() == 7 && std::sscanf(s.c_str(), "#%2x%2x%2x", &r, &g, &b) == 3;
            const bool eight = s.size() == 9 && std::sscanf(s.c_str(), "#%2x%2x%2x%2x", &r, &g, &b, &a) == 4;
            if (six || eight) return Color{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
        } else if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
            bool numbers = true;
            // get<float>() throws on a value that is not a number, so the entries are all checked
            // first.
            for (const auto& v : j) numbers = numbers && v.is_number();
            if (numbers)
                return Color{j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
                             j.size() == 4 ? j[3].get<float>() : 1.0f};
        }
        Problem("unreadable colour " + j.dump());
        return std::nullopt;
    }

    Color ColorOr(const json& obj, const char* name, Color def) const {
        // An absent colour is normal and stays silent; one that is present but unreadable is
        // logged by ParseColor before the default is used.
        if (!obj.is_object() || !obj.contains(name)) return def;
        return ParseColor(obj[name]).value_or(def);
    }

    std::vector<Color> Colors(const json& j, const char* name) const {
        std::vector<Color> out;
        if (!j.is_array()) {
            Problem(std::string("\"") + name + "\" is not a list");
            return out;
        }
        // Unreadable entries are dropped without a placeholder, so the ones after them move up an
        // index.
        for (const auto& c : j)
            if (auto col = ParseColor(c)) out.push_back(*col);
        return out;
    }

    std::vector<std::string> Names(const json& j, const char* name) const {
        std::vector<std::string> out;
        if (!j.is_array()) {
            Problem(std::string("\"") + name + "\" is not a list");
            return out;
        }
        for (const auto& s : j) {
            if (s.is_string()) {
                out.push_back(s.get<std::string>());
            } else {
                Problem(std::string("a \"") + name + "\" entry is not a name: " + s.dump());
            }
        }
        return out;
    }

    template <class T>
    T Value(const json& obj, const char* name, T def) const {
        // Absent fields give the default silently, and so does a parent that is not an object;
        // only a wrong type is logged.
        if (!obj.is_object() || !obj.contains(name)) return def;
        const json& v = obj[name];
        if constexpr (std::is_same_v<T, bool>) {
            if (v.is_boolean()) return v.get<bool>();
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (v.is_string()) return v.get<std::string>();
        } else {
            // Any JSON number is accepted and converted, so 2.7 read as an int becomes 2.
            if (v.is_number()) return v.get<T>();
        }
        Problem(std::string("\"") + name + "\" has the wrong type: " + v.dump());
        return def;
    }

    // An authored index that must fit its list; out of range reads 0.
    int Index(const json& obj, const char* name, size_t count, const char* list) const {
        const int i = Value<int>(obj, name, 0);
        if (i >= 0 && static_cast<size_t>(i) < count) return i;
        // Index 7 into 5 paints is logged and read as 0. Index 0 into an empty list passes
        // quietly, so a result of 0 does not prove that the list has an entry.
        if (count > 0 || i != 0)
            Problem(std::string("\"") + name + "\" " + std::to_string(i) + " is outside the " +
                    std::to_string(count) + " " + list + "; using 0");
        return 0;
    }
};

// Replaces only the lists the object names, which lets one function read the shop's lists and then
// a car's changes to a copy of them. A key that is present replaces the whole list, even when its
// value is not a list and reads as empty.
void ReadLists(const Reader& r, const json& j, CarLook& look) {
    if (!j.is_object()) return;
    if (j.contains("paints")) look.Colors = r.Colors(j["paints"], "paints");
    if (j.contains("vinyls")) look.Vinyls = r.Names(j["vinyls"], "vinyls");
    if (j.contains("neons")) look.Neons = r.Names(j["neons"], "neons");
    if (j.contains("rims")) look.Rims = r.Names(j["rims"], "rims");
    if (j.contains("smokeColors")) look.SmokeColors = r.Colors(j["smokeColors"], "smokeColors");
    if (j.contains("vinylColors")) look.VinylColors = r.Colors(j["vinylColors"], "vinylColors");
    if (j.contains("neonColors")) look.NeonColors = r.Colors(j["neonColors"], "neonColors");
    if (j.contains("rimColors")) look.RimColors = r.Colors(j["rimColors"], "rimColors");
    look.WhiteColor = r.ColorOr(j, "neonTint", look.WhiteColor);
    look.BlackColor = r.ColorOr(j, "noNeonTint", look.BlackColor);
}

// The lookups return references, so a miss needs a null pointer that lives on after the call.
const std::shared_ptr<OWCarData>& NoCar() {
    static const std::shared_ptr<OWCarData> none;
    return none;
}

// The optional tells a roster not loaded yet from one that loaded empty.
struct RosterSlot {
    std::optional<CarRoster> roster;
};

}  // namespace

CarRoster CarRoster::Parse(std::string_view jsonText, Log& log) {
    CarRoster roster;
    Reader top{log, "cars.json"};
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // test catches.
    const json doc = json::parse(jsonText, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("cars") || !doc["cars"].is_array()) {
        top.Problem("not a cars file (no \"cars\" list); the roster is empty");
        return roster;
    }
    // Identity, shop fields and handling as the vehicles layer reads them.
    const CarCatalog catalog = CarCatalog::Parse(jsonText);
    if (!catalog.Ok()) top.Problem(catalog.Error());

    if (doc.contains("cosmetics")) ReadLists(top, doc["cosmetics"], roster.shop_);

    std::set<std::string> seen;
    for (const json& entry : doc["cars"]) {
        // An entry that is not an object yields an empty key here and is skipped below, so the
        // rest of the loop deals only with objects.
        const std::string key = top.Value<std::string>(entry, "key", "");
        Reader r{log, "cars.json car " + (key.empty() ? std::string("?") : key)};
        // The insert both tests and records the key, so the first car with a given key stays and
        // later ones are left out.
        if (key.empty() || !seen.insert(key).second) {
            r.Problem(key.empty() ? "has no key; left out" : "key used twice; left out");
            continue;
        }
        const CarDefinition* def = catalog.Find(key);
        // A copy, because it is moved into the roster at the end of the loop and the catalog is
        // local to this call.
        CarDefinition definition = def ? *def : CarDefinition{};
        if (!def) {
            definition.key = key;
            r.Problem("not in the vehicle catalog; default handling");
        }

        auto car = std::make_shared<OWCarData>();
        OWCarData& d = *car;
        d.CarName = key;
        // Counted from the cars kept so far, not the position in the file, so skipped entries
        // leave no gaps and the index works for both Get and Definition.
        d.CarIndex = static_cast<int32_t>(roster.cars_.size());
        d.CarDsiplayName = r.Value<std::string>(entry, "displayName", key);
        d.CarClass = r.Value<std::string>(entry, "class", "");
        d.CarPrice = r.Value<int>(entry, "price", 0);
        d.isPro = r.Value<bool>(entry, "gold", false);
        // A car that does not mention the field starts locked.
        d.locked = r.Value<bool>(entry, "locked", true);
        d.isSignature = r.Value<bool>(entry, "isSignature", false);
        d.isWeekly = r.Value<bool>(entry, "isWeekly", false);
        d.isTimerCar = r.Value<bool>(entry, "isTimerCar", false);
        d.TimerCardsClaimed = r.Value<int>(entry, "timerCardsClaimed", 0);
        d.SignatureIndex = r.Value<int>(entry, "signatureIndex", 0);
        d.StockColor = r.ColorOr(entry, "stockColor", Color::White());

        // Takes the place of a missing section, so the reads below find nothing and return their
        // defaults without logging. The section references may point at it, so it has to live
        // through the whole iteration.
        const json empty = json::object();
        const json& levels = entry.contains("levels") ? entry["levels"] : empty;
        d.EngineLvl = r.Value<int>(levels, "engine", 1);
        d.TurboLvl = r.Value<int>(levels, "turbo", 1);
        d.NitroLvl = r.Value<int>(levels, "nitro", 1);
        d.ECULvl = r.Value<int>(levels, "ecu", 1);
        d.SuspensionLvl = r.Value<int>(levels, "suspension", 1);
        const json& steps = entry.contains("steps") ? entry["steps"] : empty;
        d.EngineV = r.Value<int>(steps, "engine", 0);
        d.TurboV = r.Value<int>(steps, "turbo", 0);
        d.NitroV = r.Value<int>(steps, "nitro", 0);
        d.ECUV = r.Value<int>(steps, "ecu", 0);
        d.SuspensionV = r.Value<int>(steps, "suspension", 0);
        const json& bars = entry.contains("bars") ? entry["bars"] : empty;
        d.SpeedValue = r.Value<float>(bars, "speed", 0.0f);
        d.TurboValue = r.Value<float>(bars, "turbo", 0.0f);
        d.SuspensionValue = r.Value<float>(bars, "suspension", 0.0f);

        const VehicleTuning& t = definition.tuning;
        // The cast drops the fraction: 412.8 becomes 412. The full value stays in the definition.
        d.MaxEngineTorque = static_cast<int32_t>(t.maxEngineTorque);
        d.MaxSpeed = static_cast<int32_t>(t.maxSpeed);
        d.NosUpgradeTime = t.nitroRefillDelay;
        d.NosSpeed = t.nitroRefillDivisor;
        // Five nitro steps take 1.0 off the divisor; an authored divisor that would reach the
        // floor is a data fault, kept (the floor holds) but named.
        if (!std::isfinite(d.NosSpeed) || d.NosSpeed <= 0.0f) {
            r.Problem("nitroRefillDivisor " + std::to_string(d.NosSpeed) + " must be above 0; using 2");
            d.NosSpeed = 2.0f;
        } else if (d.NosSpeed - 0.2f * kMaxUpgradeSteps < kMinNitroRefillDivisor) {
            r.Problem("nitroRefillDivisor " + std::to_string(d.NosSpeed) +
                      " reaches the floor before five nitro steps");
        }
        // A NaN compares false with 0, so the range test alone would let it through.
        if (!std::isfinite(d.NosUpgradeTime) || d.NosUpgradeTime < 0.0f) {
            r.Problem("nitroRefillDelay must be 0 or more; using 0");
            d.NosUpgradeTime = 0.0f;
        }
        d.TractionValue = t.traction;

        // The look: the shop's lists unless the car brings its own.
        const json& look = entry.contains("look") ? entry["look"] : empty;
        d.Look = roster.shop_;
        // Must follow the copy above. A car that lists only rims keeps the shop's paints, vinyls
        // and the rest.
        ReadLists(r, look, d.Look);
        d.Look.BaseVinyl = r.Value<std::string>(look, "baseVinyl", "");
        if (!d.Look.BaseVinyl.empty()) {
            // Slot 0 and BaseVinyl are kept the same whenever either is given. The base replaces
            // slot 0 instead of being inserted, so other indices hold: "Stripe" over "None",
            // "Flames" gives "Stripe", "Flames".
            if (d.Look.Vinyls.empty()) d.Look.Vinyls.push_back(d.Look.BaseVinyl);
            else d.Look.Vinyls[0] = d.Look.BaseVinyl;
        } else if (!d.Look.Vinyls.empty()) {
            d.Look.BaseVinyl = d.Look.Vinyls[0];
        }
        const CarLook& L = d.Look;
        // Only a warning: the car stays in the roster, so code that indexes these lists has to
        // allow for an empty one.
        if (L.Colors.empty() || L.Vinyls.empty() || L.Neons.empty() || L.Rims.empty() || L.SmokeColors.empty())
            r.Problem("has an empty paint, vinyl, neon, rim or smoke list");
        // The checks need the final list sizes, so they come after the overrides and the base
        // vinyl, which can add an entry.
        d.ColorIndex = r.Index(look, "color", L.Colors.size(), "paints");
        d.vinylIndex = r.Index(look, "vinyl", L.Vinyls.size(), "vinyls");
        d.RimIndex = r.Index(look, "rim", L.Rims.size(), "rims");
        d.NeonIndex = r.Index(look, "neon", L.Neons.size(), "neons");
        d.SmokeIndex = r.Index(look, "smoke", L.SmokeColors.size(), "smoke colours");
        // Without a delivery section, the five delivery indices all read 0.
        const json& delivery = look.contains("delivery") ? look["delivery"] : empty;
        d.Look.DeliveryColor = r.Index(delivery, "color", L.Colors.size(), "paints");
        d.Look.DeliveryVinyl = r.Index(delivery, "vinyl", L.Vinyls.size(), "vinyls");
        d.Look.DeliveryNeon = r.Index(delivery, "neon", L.Neons.size(), "neons");
        d.Look.DeliveryRims = r.Index(delivery, "rims", L.Rims.size(), "rims");
        d.Look.DeliverySmoke = r.Index(delivery, "smoke", L.SmokeColors.size(), "smoke colours");
        d.MarkAuthored();

        // Shared materials, showing the stock look until the car is first dressed.
        d.Body = std::make_shared<Material>(key + " Body");
        d.Body->SetColor("_Color", d.StockColor);
        // Slot 0 may be read only if the list has entries; with no vinyls the decal is left unset.
        if (!L.Vinyls.empty()) d.Body->SetTexture("_Decal", L.Vinyls[0]);
        d.CarShadow = std::make_shared<Material>(key + " Shadow");
        if (!L.Neons.empty()) d.CarShadow->SetTexture("_MainTex", L.StockShadow());

        // Both lists grow together, which keeps a car's record and definition at the same index.
        // Only the pointer moves, so the record itself stays where it is.
        roster.cars_.push_back(std::move(car));
        roster.definitions_.push_back(std::move(definition));
    }
    int signatures = 0;
    for (const auto& c : roster.cars_) signatures += c->isSignature ? 1 : 0;
    if (signatures > 1)
        top.Problem(std::to_string(signatures) + " cars are marked isSignature; the garage uses the first");
    return roster;
}

CarRoster CarRoster::LoadFile(const std::filesystem::path& path, Log& log) {
    // No text means an empty roster, not an exception; callers see it as lookups that miss.
    const std::optional<std::string> text = ReadDataText(path, log, "cars.json", "the roster is empty");
    if (!text) return {};
    return Parse(*text, log);
}

const std::shared_ptr<OWCarData>& CarRoster::Get(int index) const {
    // A negative or too large index gives a null pointer, so test the result before using it.
    if (index < 0 || static_cast<size_t>(index) >= cars_.size()) return NoCar();
    return cars_[static_cast<size_t>(index)];
}

const std::shared_ptr<OWCarData>& CarRoster::Find(std::string_view carName) const {
    // Names are compared exactly, including case, and the result is null when none matches.
    for (const auto& c : cars_)
        if (c->CarName == carName) return c;
    return NoCar();
}

const std::shared_ptr<OWCarData>& CarRoster::SignatureCar() const {
    // The first marked car in roster order wins, in line with the message Parse logs for several.
    for (const auto& c : cars_)
        if (c->isSignature) return c;
    return NoCar();
}

const CarDefinition* CarRoster::Definition(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= definitions_.size()) return nullptr;
    // Points into the roster's own list, so it is good only while that roster is neither destroyed
    // nor replaced.
    return &definitions_[static_cast<size_t>(index)];
}

void CarRoster::LoadAll(World& world) {
    // Records never stored are seeded together, in one commit, not one flush each.
    Preferences& prefs = world.Prefs();
    bool seeded = false;
    for (const auto& c : cars_) {
        // The stored display name stands for the whole record: if its key exists the car is
        // loaded, otherwise its present values are written out as the starting state.
        if (prefs.HasKey(keys::CarKey(c->CarName, keys::car::CarDsiplayName))) {
            c->LoadCarData(world);
        } else {
            c->WriteCarData(prefs);
            seeded = true;
        }
    }
    // When each car was already stored, nothing was written and the save is skipped.
    if (seeded) prefs.Save();
}

CarRoster& GetCarRoster(World& world) {
    auto& slot = world.Static<RosterSlot>();
    // Runs once per world: a file that failed to load leaves an empty roster in the slot, so it is
    // not read again on later calls.
    if (!slot.roster)
        slot.roster = CarRoster::LoadFile(std::filesystem::path(DataDirectory()) / "cars.json", world.GetLog());
    return *slot.roster;
}

// Called before the first GetCarRoster, this keeps the file from being read at all. Called later,
// it replaces the lists, so pointers from Definition and references from Get or Find must not be
// kept across it.
void SetCarRoster(World& world, CarRoster roster) { world.Static<RosterSlot>().roster = std::move(roster); }

}  // namespace sl
