/*
 * Turns the car list in cars.json into CarDefinition records and builds drivable game objects from
 * them. Default() loads the file once through LoadFile, which reads the text and hands it to
 * Parse; Parse collects the presets, then the cars, sending a car's tuning block to ParseTuning.
 * The readers start from struct defaults and overwrite only what the JSON gives in the right type,
 * so a partial entry still yields a complete record. SpawnCar looks a key up in that shared
 * catalogue and instantiates the CarTemplate made from the entry.
 */
#include "platform/vehicles/CarCatalog.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/DataFile.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/media/Model.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicles/VehicleController.h"

namespace sl {

using nlohmann::json;

std::string DataDirectory() {
    // A variable set to an empty string counts as unset and falls through to the configured
    // folder.
    if (const char* env = std::getenv("STREETLINE_DATA"); env && *env) return env;
    return STREETLINE_DATA_DIR;
}

namespace {

// The Read overloads share one contract: a missing key or a value of the wrong JSON type leaves
// out untouched, so the caller's default survives. The field's C++ type picks the overload, so
// changing that type also changes which JSON values are accepted.
void Read(const json& j, const char* key, float& out) {
    if (auto it = j.find(key); it != j.end() && it->is_number()) out = it->get<float>();
}
// A fractional number is accepted and cut toward zero: 99.9 becomes 99.
void Read(const json& j, const char* key, int& out) {
    if (auto it = j.find(key); it != j.end() && it->is_number()) out = it->get<int>();
}
void Read(const json& j, const char* key, bool& out) {
    if (auto it = j.find(key); it != j.end() && it->is_boolean()) out = it->get<bool>();
}
void Read(const json& j, const char* key, std::string& out) {
    if (auto it = j.find(key); it != j.end() && it->is_string()) out = it->get<std::string>();
}
// Checks all three elements before writing, so [1, "x", 2] returns false and out keeps its former
// value instead of a half-filled vector.
bool ToVec3(const json& v, Vec3& out) {
    if (!v.is_array() || v.size() != 3) return false;
    for (const auto& e : v)
        if (!e.is_number()) return false;
    out = Vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
    return true;
}
// The result of ToVec3 is dropped, so a malformed vector quietly keeps the default. ParseTuning
// calls ToVec3 directly for wheels, where a failure is reported.
void Read(const json& j, const char* key, Vec3& out) {
    if (auto it = j.find(key); it != j.end()) ToVec3(*it, out);
}

// Overlays the JSON on a default VehicleTuning. A fault is written to error with where as its
// prefix, but parsing carries on and the tuning is still returned; error holds one message, so a
// later fault replaces an earlier one.
VehicleTuning ParseTuning(const json& j, std::string& error, const std::string& where) {
    VehicleTuning t;
    if (!j.is_object()) return t;
    Read(j, "mass", t.mass);
    Read(j, "centerOfMass", t.centerOfMass);
    Read(j, "chassisSize", t.chassisSize);
    Read(j, "chassisCenter", t.chassisCenter);
    Read(j, "cabinSize", t.cabinSize);
    Read(j, "cabinCenter", t.cabinCenter);
    Read(j, "maxEngineTorque", t.maxEngineTorque);
    Read(j, "maxSpeed", t.maxSpeed);
    Read(j, "maxReverseSpeed", t.maxReverseSpeed);
    Read(j, "idleRpm", t.idleRpm);
    Read(j, "redlineRpm", t.redlineRpm);
    // Unusable points are skipped and the rest keep their file order, unsorted. The default curve
    // is replaced as a whole, and only if a point is left: [[1000, 0.6], "x", [5000, 1]] gives two
    // points.
    if (auto it = j.find("torqueCurve"); it != j.end() && it->is_array()) {
        std::vector<Vec2> pts;
        for (const auto& p : *it)
            if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number())
                pts.emplace_back(p[0].get<float>(), p[1].get<float>());
        if (!pts.empty()) t.torqueCurve = pts;
    }
    // Zero and negative ratios are dropped and later gears move down a place, so [3.2, 0, 2.1]
    // becomes two gears. If none is left, the default ratios stay.
    if (auto it = j.find("gearRatios"); it != j.end() && it->is_array()) {
        std::vector<float> g;
        for (const auto& r : *it)
            if (r.is_number() && r.get<float>() > 0) g.push_back(r.get<float>());
        if (!g.empty())
            t.gearRatios = g;
        else
            error = where + ": gearRatios has no positive ratio";
    }
    Read(j, "reverseRatio", t.reverseRatio);
    Read(j, "shiftUpRpm", t.shiftUpRpm);
    Read(j, "shiftDownRpm", t.shiftDownRpm);
    Read(j, "shiftTime", t.shiftTime);
    // The match is exact and case-sensitive. An unknown word sets the error and keeps the default
    // drive, while a value that is not a string is ignored without one.
    if (auto it = j.find("drive"); it != j.end() && it->is_string()) {
        const std::string d = it->get<std::string>();
        if (d == "rear")
            t.drive = DriveType::Rear;
        else if (d == "front")
            t.drive = DriveType::Front;
        else if (d == "all")
            t.drive = DriveType::All;
        else
            error = where + ": drive must be rear, front or all";
    }
    Read(j, "brakeTorque", t.brakeTorque);
    Read(j, "handbrakeTorque", t.handbrakeTorque);
    Read(j, "steerAngle", t.steerAngle);
    Read(j, "steerGripShare", t.steerGripShare);
    Read(j, "steerSpeed", t.steerSpeed);
    Read(j, "wheelRadius", t.wheelRadius);
    Read(j, "wheelWidth", t.wheelWidth);
    if (auto it = j.find("wheels"); it != j.end() && it->is_array()) {
        for (const auto& w : *it) {
            WheelSpec s;
            // The contains test must come before w["position"], because nlohmann's lookup on a
            // const object requires the key to exist. A rejected wheel is left out, so those after
            // it take lower indices.
            if (!w.is_object() || !w.contains("position") || !ToVec3(w["position"], s.position)) {
                error = where + ": a wheel needs a position [x, y, z]";
                continue;
            }
            Read(w, "front", s.front);
            t.wheels.push_back(s);
        }
    }
    Read(j, "wheelBaseFront", t.wheelBaseFront);
    Read(j, "wheelBaseRear", t.wheelBaseRear);
    Read(j, "trackHalfWidth", t.trackHalfWidth);
    Read(j, "wheelMountHeight", t.wheelMountHeight);
    Read(j, "grip", t.grip);
    Read(j, "rearGripShare", t.rearGripShare);
    Read(j, "rollInfluence", t.rollInfluence);
    Read(j, "suspensionRestLength", t.suspensionRestLength);
    Read(j, "suspensionTravel", t.suspensionTravel);
    Read(j, "suspensionStiffness", t.suspensionStiffness);
    Read(j, "suspensionDamping", t.suspensionDamping);
    Read(j, "suspensionCompression", t.suspensionCompression);
    Read(j, "antiRoll", t.antiRoll);
    Read(j, "dragCoefficient", t.dragCoefficient);
    Read(j, "downforce", t.downforce);
    Read(j, "rollingResistance", t.rollingResistance);
    Read(j, "nitroForce", t.nitroForce);
    Read(j, "nitroSpeedBonus", t.nitroSpeedBonus);
    Read(j, "nitroConsumption", t.nitroConsumption);
    Read(j, "nitroRefillDelay", t.nitroRefillDelay);
    Read(j, "nitroRefillDivisor", t.nitroRefillDivisor);
    Read(j, "traction", t.traction);
    Read(j, "stabilityYawMargin", t.stabilityYawMargin);
    Read(j, "stabilitySlip", t.stabilitySlip);
    Read(j, "stabilityGain", t.stabilityGain);
    Read(j, "preset", t.preset);
    // Runs last so that it judges the merged values, defaults included. It corrects nothing: Parse
    // records the message and still lists the car.
    if (t.mass <= 0 || t.maxSpeed <= 0 || t.wheelRadius <= 0)
        error = where + ": mass, maxSpeed and wheelRadius must be positive";
    return t;
}

DrivingPreset ParsePreset(const json& j) {
    DrivingPreset p;
    Read(j, "name", p.name);
    Read(j, "frontGrip", p.frontGrip);
    Read(j, "rearGrip", p.rearGrip);
    Read(j, "steering", p.steering);
    Read(j, "stability", p.stability);
    Read(j, "handbrakeGrip", p.handbrakeGrip);
    Read(j, "counterSteer", p.counterSteer);
    Read(j, "driftAssist", p.driftAssist);
    Read(j, "tractionControl", p.tractionControl);
    Read(j, "stabilityAssist", p.stabilityAssist);
    Read(j, "brakeAssist", p.brakeAssist);
    return p;
}

}  // namespace

// Always returns a catalogue. A fault in one car is noted in error_ and does not stop the others,
// so Ok() can be false while Cars() is filled. Presets are read before the "cars" list is checked
// and survive its absence.
CarCatalog CarCatalog::Parse(std::string_view text) {
    CarCatalog c;
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // for the next line to test.
    json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        c.error_ = "cars: not a JSON object";
        return c;
    }
    if (auto it = root.find("drivingPresets"); it != root.end() && it->is_array())
        for (const auto& p : *it)
            if (p.is_object()) c.presets_.push_back(ParsePreset(p));
    auto cars = root.find("cars");
    if (cars == root.end() || !cars->is_array()) {
        c.error_ = "cars: no \"cars\" list";
        return c;
    }
    for (const auto& j : *cars) {
        if (!j.is_object()) continue;
        CarDefinition d;
        Read(j, "key", d.key);
        if (d.key.empty()) {
            c.error_ = "cars: a car without a key";
            continue;
        }
        // Find sees the cars added so far, so the first entry with a key wins and later ones are
        // dropped, which keeps lookups by key unambiguous.
        if (c.Find(d.key)) {
            c.error_ = "cars: " + d.key + " is listed twice";
            continue;
        }
        d.displayName = d.key;
        Read(j, "displayName", d.displayName);
        Read(j, "class", d.carClass);
        Read(j, "price", d.price);
        Read(j, "gold", d.gold);
        Read(j, "locked", d.locked);
        std::string err;
        if (auto t = j.find("tuning"); t != j.end()) d.tuning = ParseTuning(*t, err, d.key);
        if (!err.empty()) c.error_ = "cars: " + err;
        c.cars_.push_back(std::move(d));
    }
    return c;
}

CarCatalog CarCatalog::LoadFile(const std::string& path) {
    // The shared reader refuses folders, devices and oversized files; its one line becomes the
    // catalogue's error.
    Log lines;
    const std::optional<std::string> text = ReadDataText(path, lines, "cars", "");
    if (!text) {
        CarCatalog c;
        c.error_ = lines.Lines().empty() ? "cars: cannot read " + path : lines.Lines().front();
        return c;
    }
    CarCatalog c = Parse(*text);
    if (!c.error_.empty()) c.error_ += " (" + path + ")";
    return c;
}

// The function-local static loads the file on the first call, once even if threads race, and a
// failed load is not retried. Nothing changes the catalogue afterwards, so pointers from Find stay
// valid until static objects are destroyed at exit.
const CarCatalog& CarCatalog::Default() {
    static const CarCatalog catalog = [] {
        CarCatalog c = LoadFile(DataDirectory() + "/cars.json");
        if (!c.Ok()) std::fprintf(stderr, "%s\n", c.Error().c_str());
        return c;
    }();
    return catalog;
}

const CarDefinition* CarCatalog::Find(std::string_view key) const {
    for (const auto& c : cars_)
        if (c.key == key) return &c;
    return nullptr;
}

// The two sets are not merged: a single preset in the file hides all the built-in ones.
const std::vector<DrivingPreset>& DrivingPresets() {
    const auto& mine = CarCatalog::Default().Presets();
    return mine.empty() ? DefaultDrivingPresets() : mine;
}

// ---- The car template ----------------------------------------------------------------------

Template CarTemplate(const CarDefinition& car, std::string name) {
    // Captures car and name by value, so the template can outlive the catalogue it came from.
    // Materials are made on each run, so every car gets its own paint, shared by body and cabin,
    // and one tyre material for its wheels.
    return [car, name](World& world) -> GameObject& {
        const VehicleTuning& t = car.tuning;
        GameObject& root = world.CreateObject(name.empty() ? car.key : name);
        root.AddComponent<RigidBody>(t.mass);
        auto& vc = root.AddComponent<VehicleController>(t);
        auto paint = std::make_shared<Material>(car.key + " paint");
        auto tyre = std::make_shared<Material>("Tyre");
        tyre->SetColor("_Color", Color{0.08f, 0.08f, 0.08f, 1});

        GameObject& body = world.CreateObject("Body", &root);
        body.GetTransform().SetLocalPosition(t.chassisCenter);
        body.AddComponent<BoxCollider>(t.chassisSize);
        // The car's own model (data/models); the boxes stand in when it cannot be read.
        const std::string model = CarModelName(car.key);
        auto& bodyMesh = body.AddComponent<MeshRenderer>(Shape::Box, t.chassisSize, paint);
        bodyMesh.model = model;
        bodyMesh.node = "Body";
        // A cabin with a zero or negative side is left out altogether, collider included.
        if (t.cabinSize.x > 0 && t.cabinSize.y > 0 && t.cabinSize.z > 0) {
            GameObject& cabin = world.CreateObject("Cabin", &root);
            cabin.GetTransform().SetLocalPosition(t.cabinCenter);
            cabin.AddComponent<BoxCollider>(t.cabinSize);
            auto& cabinMesh = cabin.AddComponent<MeshRenderer>(Shape::Box, t.cabinSize, paint);
            cabinMesh.model = model;
            cabinMesh.node = "Cabin";
        }
        const int wheels = t.wheels.empty() ? 4 : int(t.wheels.size());
        static const char* names[] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};
        for (int i = 0; i < wheels; ++i) {
            GameObject& w =
                world.CreateObject(i < 4 ? names[i] : "Wheel " + std::to_string(i), &root);
            // Without listed wheels, even indices sit at -x and odd ones at +x, with 0 and 1 in
            // front, matching the names above: a trackHalfWidth of 0.8 puts wheel 3 at x = 0.8, z
            // = wheelBaseRear. Listed wheels supply x and z. Either way y is wheelRadius, which
            // sets the tyre's lowest point level with the root's origin.
            const Vec3 p = t.wheels.empty()
                               ? Vec3((i % 2 ? 1.0f : -1.0f) * t.trackHalfWidth, t.wheelRadius,
                                      i < 2 ? t.wheelBaseFront : t.wheelBaseRear)
                               : Vec3(t.wheels[size_t(i)].position.x, t.wheelRadius,
                                      t.wheels[size_t(i)].position.z);
            w.GetTransform().SetLocalPosition(p);
            auto& tyreMesh = w.AddComponent<MeshRenderer>(
                Shape::Wheel, Vec3(t.wheelWidth, 2 * t.wheelRadius, 2 * t.wheelRadius), tyre);
            tyreMesh.model = "tyre";
            tyreMesh.node = "Wheel";
            tyreMesh.modelScale = tyreMesh.size;  // a unit wheel
            vc.SetWheelObject(i, &w);
        }
        return root;
    };
}

GameObject* SpawnCar(World& world, std::string_view key, const Vec3& position, const Quat& rotation,
                     std::string name) {
    const CarDefinition* def = CarCatalog::Default().Find(key);
    if (!def) {
        world.GetLog().Write("Car " + std::string(key) + " is not in cars.json");
        return nullptr;
    }
    return world.Instantiate(CarTemplate(*def, std::move(name)), position, rotation);
}

}  // namespace sl
