#pragma once
// The script verb `career KEY VALUE`: sets a career setting (GameManager.h) as a career screen
// would, for the next scene load. An unknown setting or a bad value is a malformed line.

namespace sl {

class ScriptRunner;

void RegisterCareerScriptCommands(ScriptRunner& runner);

}  // namespace sl
