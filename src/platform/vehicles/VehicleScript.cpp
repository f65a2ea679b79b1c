#include "platform/vehicles/VehicleScript.h"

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

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

struct AutopilotArgs {
    enum class Kind { On, Off, To } kind = Kind::On;
    std::string name;
};

std::optional<AutopilotArgs> Parse(const std::string& args, std::string& error) {
    const std::string a = Trim(args);
    if (a == "on") return AutopilotArgs{AutopilotArgs::Kind::On, {}};
    if (a == "off") return AutopilotArgs{AutopilotArgs::Kind::Off, {}};
    if (a.rfind("to", 0) == 0 && (a.size() == 2 || a[2] == ' ' || a[2] == '\t')) {
        std::string name = Trim(a.substr(2));
        if (name.empty()) {
            error = "autopilot to needs an object name";
            return std::nullopt;
        }
        return AutopilotArgs{AutopilotArgs::Kind::To, std::move(name)};
    }
    error = "autopilot takes on, off or to NAME, not \"" + a + "\"";
    return std::nullopt;
}

}  // namespace

void RegisterVehicleScriptCommands(ScriptRunner& runner) {
    runner.RegisterCommand(
        "autopilot",
        [](World& world, const std::string& args, bool) -> ScriptResult {
            std::string error;
            const auto parsed = Parse(args, error);
            if (!parsed) return ScriptResult::Malformed(error);
            switch (parsed->kind) {
                case AutopilotArgs::Kind::Off:
                    Autopilot::Disengage(world);
                    return ScriptResult::Done();
                case AutopilotArgs::Kind::On:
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
            }
            return ScriptResult::Done();
        },
        [](const std::string& args) {
            std::string error;
            Parse(args, error);
            return error;
        });

    runner.SetPlayerProbe([](World& world) -> std::optional<PlayerProbe> {
        VehicleController* car = VehicleSceneManager::GetPlayerVehicle(world);
        if (!car) {
            if (GameObject* o = world.FindWithTag("Player"))
                car = o->GetComponent<VehicleController>();
        }
        if (!car) return std::nullopt;
        return PlayerProbe{car->GetTransform().GetPosition(), car->GetSpeed()};
    });
}

}  // namespace sl
