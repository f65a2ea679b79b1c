#pragma once
// Script verbs for the screens a finger works rather than taps (docs/SCRIPTS.md):
//
//   drag NAME DX DY     presses on NAME's centre, moves DX, DY screen pixels (y up) over four
//                       frames and lifts, as a finger or the mouse would
//   slide NAME VALUE    sets the slider NAME as a drag along it would (its listeners hear it)

namespace sl {

class ScriptRunner;

void RegisterMenuScriptCommands(ScriptRunner& runner);

}  // namespace sl
