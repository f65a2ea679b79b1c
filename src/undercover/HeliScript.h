#pragma once
// The flying verb of the headless script runner (docs/SCRIPTS.md), for the player's helicopter
// as the autopilot verb is for the car:
//
//   fly to NAME [at H] [direct]     fly to the object NAME and hover over it
//   fly point X Z [at H] [direct]   fly to the point (x, z) and hover over it
//   fly hold H                      hover where it is, at height H
//   fly off                         hand the helicopter back to the player
//
// Routes follow the streets (the road graph) unless `direct`; H is the height to hold from
// then on (it stays for later lines; at first the start hover's). A line ends when the
// helicopter hovers at the place, slow and at height, or fails after 300 s.

namespace sl {

class ScriptRunner;

void RegisterHeliScriptCommands(ScriptRunner& runner);

}  // namespace sl
