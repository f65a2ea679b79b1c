#pragma once
// The script verb `career KEY VALUE`: sets a career setting (GameManager.h) as a career screen
// would, for the next scene load. An unknown setting or a bad value is a malformed line.


#include <string>
#include <utility>

#include "platform/vehicles/VehicleScript.h"

namespace sl {

class ScriptRunner;
class World;

void RegisterCareerScriptCommands(ScriptRunner& runner);

// `autopilot mission` in a drift scene plays the run (a Perfect driver) to its hand-over and
// logs "Autopilot: drift run won|lost|failed; autopilot off"; elsewhere the given mode plays.
AutopilotModes WithDriftRuns(AutopilotModes modes);
// `autopilot mission` on a drag strip plays the race (the launch and every shift Perfect) to its
// hand-over and logs "Autopilot: drag race won|lost; autopilot off"; elsewhere the given mode.
AutopilotModes WithDragRaces(AutopilotModes modes);
// `autopilot mission drag N`, `... drift N` (the line's card N, from 1) and `... police` (the
// open police race) choose a career event from the hub ("Underground"; the police race also
// from "PoliceRaces"), launch it (taking the offer of an event that is not favoured), play it
// with the mode below, close the ad over the results and continue. Logs
// "Autopilot: career EVENT launched" and "Autopilot: career EVENT won|lost; continued; autopilot
// off"; a locked card fails the line; a busted or waiting police screen is a dead end
// ("Autopilot: career police race is a dead end: WHY; autopilot off").
AutopilotModes WithCareerHub(AutopilotModes modes);
// Every career event over the given modes.
inline AutopilotModes WithCareerEvents(AutopilotModes modes) {
    return WithCareerHub(WithDragRaces(WithDriftRuns(std::move(modes))));
}

// `web ok TEXT`, `web empty`, `web down`: how the simulated web answers from now on (an answer
// with TEXT as its body, an empty success, or a refused connection).
std::string SetSimulatedWeb(World& world, const std::string& args);

}  // namespace sl
