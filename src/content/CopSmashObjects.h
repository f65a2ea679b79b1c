#pragma once
// The cop smash's HUD: the status panel "CopSmashStausBase" in the left column (the delivery
// health's place, which a cop smash never shows), its title "CopSmashStatusTitle" and the marks
// "CopMark0" and "CopMark1" of the two police cars, with the CopTakedownStatus that turns them.
// A takedown's notice is the HUD's mini notice.

namespace sl {
class GameObject;
class GameplayManager;
class World;
}  // namespace sl

namespace sl::content {

void AddCopSmashObjects(World& world, GameObject& canvas, GameplayManager& hub);

}  // namespace sl::content
