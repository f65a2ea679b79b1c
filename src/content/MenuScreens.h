#pragma once
// The main menu's screens beyond its three choices: the profile, the top row of small buttons
// (settings, event car, photo, website, exit), the settings with their tabs, the control
// layout editor and the credits. Numbers and texts from data/menu.json.

namespace sl {
class GameObject;
class MenuManager;
}  // namespace sl

namespace sl::content {

struct UiKit;

void BuildMenuScreens(const UiKit& ui, GameObject& menuScreen, MenuManager& menu);

}  // namespace sl::content
