#pragma once
// `autopilot mission`: the autopilot plays the next mission the calls offer, as a player would.
//
//   1. waits for the offer (the call ends and its race point shows);
//   2. drives into the race point and accepts in the accept box it opens;
//   3. plays the mission as its kind says (MissionKind::AutopilotPlay): drives its objective
//      (the race's checkpoints, the kind's Objective) until the finish screen;
//   4. closes an ad over the finish screen, logs the outcome ("Autopilot: mission 0 (Race) won")
//      and continues from the finish screen;
//   5. turns the autopilot off, and the line is done.
// A step it cannot play (a kind without an autopilot part, an offer with no race point, the
// campaign done) ends the line too, with one log line naming the dead end:
// "Autopilot: mission 1 (Garage) is a dead end: ...". A wait that goes on too long fails it.

#include "platform/vehicles/VehicleScript.h"

namespace sl {

// The game's words of the autopilot verb ("mission"), for RegisterVehicleScriptCommands.
AutopilotModes MissionAutopilotModes();

}  // namespace sl
