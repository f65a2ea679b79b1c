#pragma once
// The script verb `career KEY VALUE`: sets a career setting (GameManager.h) as a career screen
// would, for the next scene load. An unknown setting or a bad value is a malformed line.


#include "platform/vehicles/VehicleScript.h"

namespace sl {

class ScriptRunner;

void RegisterCareerScriptCommands(ScriptRunner& runner);

// `autopilot mission` in a drift scene plays the run (a Perfect driver) to its hand-over and
// logs "Autopilot: drift run won|lost|failed; autopilot off"; elsewhere the given mode plays.
AutopilotModes WithDriftRuns(AutopilotModes modes);

}  // namespace sl
