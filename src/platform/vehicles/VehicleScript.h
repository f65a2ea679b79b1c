#pragma once
// The vehicle verbs of the headless script runner:
//   autopilot on        drive the player's car to the current objective (see Autopilot)
//   autopilot to NAME   drive it to the object NAME (a unique live object's name or path)
//   autopilot to X Z    drive it to that point of the ground, in metres
//   autopilot off       hand the car back to the player
//   autopilot pace X    drive at X (above 0, at most 1) of the planned speed from now on
//   autopilot WORD ...  a word the game adds (the mission verb), run as a verb of its own
// and the player probe of the runner's dump: the position and speed of the player's car.

#include <map>
#include <string>

#include "platform/script/ScriptRunner.h"

namespace sl {

// A word of the autopilot verb added by game code: run and validate get the rest of the line
// after the word, as a verb's own would.
struct AutopilotMode {
    ScriptCommand run;
    ScriptValidator validate;
};
using AutopilotModes = std::map<std::string, AutopilotMode>;

void RegisterVehicleScriptCommands(ScriptRunner& runner, AutopilotModes modes = {});

}  // namespace sl
