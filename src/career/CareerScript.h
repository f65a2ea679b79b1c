#pragma once
// The script verb `career KEY VALUE`: sets a career setting (GameManager.h) as a career screen
// would, for the next scene load. An unknown setting or a bad value is a malformed line.


#include <utility>

#include "platform/vehicles/VehicleScript.h"

namespace sl {

class ScriptRunner;

void RegisterCareerScriptCommands(ScriptRunner& runner);

// `autopilot mission` in a drift scene plays the run (a Perfect driver) to its hand-over and
// logs "Autopilot: drift run won|lost|failed; autopilot off"; elsewhere the given mode plays.
AutopilotModes WithDriftRuns(AutopilotModes modes);
// `autopilot mission` on a drag strip plays the race (the launch and every shift Perfect) to its
// hand-over and logs "Autopilot: drag race won|lost; autopilot off"; elsewhere the given mode.
AutopilotModes WithDragRaces(AutopilotModes modes);
// Both career events over the given modes.
inline AutopilotModes WithCareerEvents(AutopilotModes modes) { return WithDragRaces(WithDriftRuns(std::move(modes))); }

}  // namespace sl
