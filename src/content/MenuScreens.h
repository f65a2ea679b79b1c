#pragma once
// The main menu's screens beyond its three choices: the profile, the top row of small buttons
// (settings, event car, photo, website, exit), the settings with their tabs, the control
// layout editor and the credits. Numbers and texts from data/menu.json.

namespace sl {
class GameObject;
class MenuManager;
class World;
}  // namespace sl

namespace sl::content {

struct UiKit;

void BuildMenuScreens(const UiKit& ui, GameObject& menuScreen, MenuManager& menu);

// "QualityManager", kept across loads from the moment it is built, so that the copy a later
// scene builds finds it and removes itself.
void AddQualityManager(World& world);

}  // namespace sl::content
