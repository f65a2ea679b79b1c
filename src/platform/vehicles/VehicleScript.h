#pragma once
// The vehicle verbs of the headless script runner:
//   autopilot on        drive the player's car to the current objective (see Autopilot)
//   autopilot to NAME   drive it to the object NAME (a unique live object's name or path)
//   autopilot off       hand the car back to the player
// and the player probe of the runner's dump: the position and speed of the player's car.

namespace sl {

class ScriptRunner;

void RegisterVehicleScriptCommands(ScriptRunner& runner);

}  // namespace sl
