#include "career/CareerScript.h"

#include <string>
#include <utility>

#include "career/DriftPilot.h"
#include "career/DriftRunner.h"
#include "career/GameManager.h"
#include "career/MeterScript.h"
#include "platform/input/Input.h"
#include "platform/World.h"
#include "profile/ProfileKeys.h"
#include "platform/script/ScriptRunner.h"

namespace sl {

namespace {

// "KEY VALUE": the key is the first word, the value the rest of the line.
std::pair<std::string, std::string> Split(const std::string& args) {
    const size_t start = args.find_first_not_of(' ');
    if (start == std::string::npos) return {};
    const size_t end = args.find(' ', start);
    if (end == std::string::npos) return {args.substr(start), {}};
    const size_t value = args.find_first_not_of(' ', end);
    return {args.substr(start, end - start), value == std::string::npos ? std::string() : args.substr(value)};
}

}  // namespace

void RegisterCareerScriptCommands(ScriptRunner& runner) {
    runner.RegisterCommand(
        "career",
        [](World& world, const std::string& args, bool) {
            const auto [key, value] = Split(args);
            const std::string error = SetCareerSetting(world, key, value);
            return error.empty() ? ScriptResult::Done() : ScriptResult::Malformed(error);
        },
        [](const std::string& args) {
            const auto [key, value] = Split(args);
            if (key.empty()) return std::string("career needs KEY VALUE");
            return CheckCareerSetting(key, value);
        });
}

AutopilotModes WithDriftRuns(AutopilotModes modes) {
    auto it = modes.find("mission");
    ScriptCommand missions = it == modes.end() ? ScriptCommand{} : it->second.run;
    ScriptValidator validate = it == modes.end() ? ScriptValidator{} : it->second.validate;
    auto state = std::make_shared<std::string>();  // the scene of the run being played
    modes["mission"] = AutopilotMode{
        [missions, state](World& world, const std::string& args, bool first) {
            DriftRunner* runner = world.FindComponent<DriftRunner>();
            if (first && !runner) {
                if (missions) return missions(world, args, first);
                return ScriptResult::Failed("autopilot mission: no mission here");
            }
            if (first) {
                *state = world.Scenes().ActiveName();
                runner->autopilot = std::make_unique<DriftPilot>(DriftStyle::Perfect);
                world.GetLog().Write("Autopilot: drift run in " + *state + " started");
                return ScriptResult::Again();
            }
            if (state->empty()) return missions ? missions(world, args, first) : ScriptResult::Done();
            if (runner && world.Scenes().ActiveName() == *state) {
                if (!runner->Run()->failed || !runner->Run()->promptShown) return ScriptResult::Again();
            }
            const DriftRun* run = runner ? runner->Run() : nullptr;
            const bool won = world.Prefs().GetString(keys::WinStatus) == "Win";
            const char* how = run && run->failed ? "failed" : won ? "won" : "lost";
            world.GetLog().Write(std::string("Autopilot: drift run ") + how + "; autopilot off");
            state->clear();
            return ScriptResult::Done();
        },
        validate};
    return modes;
}

namespace {

// The needle parked in the middle of the Perfect launch band, and a tap in the Perfect shift band.
constexpr float kLaunchAim = 0.555f;
constexpr float kShiftFrom = 0.712f;
constexpr float kShiftTo = 0.73f;

struct DragDrive {
    std::string scene;  // the strip being raced; empty when no race is played
    bool throttle = false;
    bool shifting = false;
};

// One frame of the driver: hold the gas before the launch, then tap shift in the band.
void DriveDrag(World& world, DragDrive& d, const MeterScript& m) {
    Input& input = GetInput(world);
    if (d.shifting) {
        input.Release(InputAction::ShiftGear);
        d.shifting = false;
    }
    if (!m.launched) {
        const bool want = m.Fill() < kLaunchAim;
        if (want != d.throttle) {
            if (want)
                input.Hold(InputAction::Throttle);
            else
                input.Release(InputAction::Throttle);
            d.throttle = want;
        }
        return;
    }
    if (d.throttle) {
        input.Release(InputAction::Throttle);
        d.throttle = false;
    }
    if (!m.changingGear && m.Fill() > kShiftFrom && m.Fill() < kShiftTo) {
        input.Hold(InputAction::ShiftGear);
        d.shifting = true;
    }
}

}  // namespace

AutopilotModes WithDragRaces(AutopilotModes modes) {
    auto it = modes.find("mission");
    ScriptCommand missions = it == modes.end() ? ScriptCommand{} : it->second.run;
    ScriptValidator validate = it == modes.end() ? ScriptValidator{} : it->second.validate;
    auto drive = std::make_shared<DragDrive>();
    modes["mission"] = AutopilotMode{
        [missions, drive](World& world, const std::string& args, bool first) {
            const MeterScript* meter = world.FindComponent<MeterScript>();
            const std::string& scene = world.Scenes().ActiveName();
            if (first) {
                if (scene != "Runway" && scene != "Track1") {
                    if (missions) return missions(world, args, first);
                    return ScriptResult::Failed("autopilot mission: no mission here");
                }
                *drive = DragDrive{scene};
                world.GetLog().Write("Autopilot: drag race in " + scene + " started");
                if (meter) DriveDrag(world, *drive, *meter);
                return ScriptResult::Again();
            }
            if (drive->scene.empty()) return missions ? missions(world, args, first) : ScriptResult::Done();
            if (scene == drive->scene) {
                // The meter wakes when the strip's intro has played.
                if (meter) DriveDrag(world, *drive, *meter);
                return ScriptResult::Again();
            }
            Input& input = GetInput(world);
            input.Release(InputAction::Throttle);
            input.Release(InputAction::ShiftGear);
            const bool won = world.Prefs().GetString(keys::WinStatus) == "Win";
            world.GetLog().Write(std::string("Autopilot: drag race ") + (won ? "won" : "lost") + "; autopilot off");
            drive->scene.clear();
            return ScriptResult::Done();
        },
        validate};
    return modes;
}

}  // namespace sl
