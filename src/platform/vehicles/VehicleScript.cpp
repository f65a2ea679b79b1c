/*
 * Gives the script runner its "autopilot" command and its view of the player's car. Parse turns
 * the rest of a command line into an AutopilotArgs or an error text. The runner gets two callbacks
 * over that one parser: one runs the line, the other only checks it, so both accept the same
 * lines. Running a line ends in an Autopilot call or in a word supplied by the game. The probe
 * works apart from this and reads position and speed from the car itself.
 */
#include "platform/vehicles/VehicleScript.h"

#include <cmath>
#include <optional>
#include <string>

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/script/ScriptRunner.h"
#include "platform/script/ScriptTargets.h"
#include "platform/vehicles/Autopilot.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSceneManager.h"

namespace sl {

namespace {

// Drops spaces and tabs at both ends, and at the end also the carriage return of a CRLF line.
std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// One parsed line. Only the fields noted for its kind carry meaning; the others keep their
// defaults.
struct AutopilotArgs {
    enum class Kind { On, Off, To, ToPoint, Pace, Mode } kind = Kind::On;
    std::string name;  // To: the object; Mode: the word
    std::string rest;  // Mode: the rest of the line
    float pace = 1.0f;
    Vec3 point{0, 0, 0};  // ToPoint: x and z of the ground
};

// "X Z": two finite numbers, a point of the ground.
std::optional<Vec3> ParsePoint(const std::string& text) {
    // Without a gap there is only one word, so "to 12" is taken as an object name and not as half
    // a point.
    const size_t gap = text.find_first_of(" \t");
    if (gap == std::string::npos) return std::nullopt;
    const std::optional<float> x = ParseFloat(text.substr(0, gap));
    const std::optional<float> z = ParseFloat(Trim(text.substr(gap)));
    if (!x || !z || !std::isfinite(*x) || !std::isfinite(*z)) return std::nullopt;
    return Vec3(*x, 0.0f, *z);
}

// Returns nothing and fills error when the line is refused; on success error stays empty, which
// the checking callback relies on.
std::optional<AutopilotArgs> Parse(const std::string& args, const AutopilotModes& modes, std::string& error) {
    const std::string a = Trim(args);
    const size_t gap = a.find_first_of(" \t");
    const std::string word = a.substr(0, gap);
    const std::string rest = gap == std::string::npos ? std::string() : Trim(a.substr(gap));
    // Compares the whole line, not its first word: "on fast" is not taken for "on" and falls
    // through to the added words below.
    if (a == "on") return AutopilotArgs{AutopilotArgs::Kind::On, {}, {}, 1.0f};
    if (a == "off") return AutopilotArgs{AutopilotArgs::Kind::Off, {}, {}, 1.0f};
    if (word == "to") {
        if (rest.empty()) {
            error = "autopilot to needs an object name or a point X Z";
            return std::nullopt;
        }
        // The point is tried before the name: "to 12 -30" gives x 12, z -30, while "to Gas
        // Station" fails as numbers and stays a name, spaces included. An object whose name reads
        // as two numbers can't be reached by that name.
        if (const std::optional<Vec3> point = ParsePoint(rest))
            return AutopilotArgs{AutopilotArgs::Kind::ToPoint, {}, {}, 1.0f, *point};
        return AutopilotArgs{AutopilotArgs::Kind::To, rest, {}, 1.0f};
    }
    if (word == "pace") {
        const std::optional<float> v = ParseFloat(rest);
        // Written as a negated range so that NaN, which fails both comparisons, is refused too.
        if (!v || !(*v > 0.0f && *v <= 1.0f)) {
            error = "autopilot pace needs a number above 0 and at most 1, not \"" + rest + "\"";
            return std::nullopt;
        }
        return AutopilotArgs{AutopilotArgs::Kind::Pace, {}, {}, *v};
    }
    // Added words come after the built-in ones, so a game word "to" or "pace" would never be
    // reached.
    if (auto m = modes.find(word); m != modes.end()) {
        if (m->second.validate) {
            error = m->second.validate(rest);
            if (!error.empty()) return std::nullopt;
        }
        return AutopilotArgs{AutopilotArgs::Kind::Mode, word, rest, 1.0f};
    }
    std::string words = "on, off, to NAME, to X Z, pace X";
    for (const auto& [w, mode] : modes) words += ", " + w;
    error = "autopilot takes " + words + ", not \"" + a + "\"";
    return std::nullopt;
}

}  // namespace

// Both callbacks hold their own copy of modes, so the caller's map need not outlive this call.
void RegisterVehicleScriptCommands(ScriptRunner& runner, AutopilotModes modes) {
    runner.RegisterCommand(
        "autopilot",
        [modes](World& world, const std::string& args, bool firstCall) -> ScriptResult {
            std::string error;
            const auto parsed = Parse(args, modes, error);
            if (!parsed) return ScriptResult::Malformed(error);
            switch (parsed->kind) {
                case AutopilotArgs::Kind::Off:
                    Autopilot::Disengage(world);
                    return ScriptResult::Done();
                case AutopilotArgs::Kind::Pace:
                    Autopilot::SetPace(world, parsed->pace);
                    return ScriptResult::Done();
                case AutopilotArgs::Kind::Mode:
                    // at() finds the word because Parse looked it up in the same map. Only these
                    // words get firstCall and choose their own result.
                    return modes.at(parsed->name).run(world, parsed->rest, firstCall);
                case AutopilotArgs::Kind::On:
                    // Done means the autopilot accepted the drive, not that the car has arrived.
                    if (!Autopilot::Engage(world, &error))
                        return ScriptResult::Failed("autopilot on: " + error);
                    return ScriptResult::Done();
                case AutopilotArgs::Kind::To: {
                    GameObject* target = ScriptTargets::FindOne(world, parsed->name, error);
                    if (!target)
                        return ScriptResult::Failed("autopilot to " + parsed->name + ": " + error);
                    if (!Autopilot::EngageTo(world, *target, &error))
                        return ScriptResult::Failed("autopilot to " + parsed->name + ": " + error);
                    return ScriptResult::Done();
                }
                case AutopilotArgs::Kind::ToPoint:
                    if (!Autopilot::EngageToPoint(world, parsed->point, &error))
                        return ScriptResult::Failed("autopilot to a point: " + error);
                    return ScriptResult::Done();
            }
            return ScriptResult::Done();
        },
        [modes](const std::string& args) {
            std::string error;
            Parse(args, modes, error);
            return error;
        });

    runner.SetPlayerProbe([](World& world) -> std::optional<PlayerProbe> {
        VehicleController* car = VehicleSceneManager::GetPlayerVehicle(world);
        if (!car) {
            // With no registered car, an object tagged "Player" serves if it has a
            // VehicleController; otherwise there is nothing to report.
            if (GameObject* o = world.FindWithTag("Player"))
                car = o->GetComponent<VehicleController>();
        }
        if (!car) return std::nullopt;
        return PlayerProbe{car->GetTransform().GetPosition(), car->GetSpeed()};
    });
}

}  // namespace sl
