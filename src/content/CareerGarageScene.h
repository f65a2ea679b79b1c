#pragma once
// The career garage "Garage" (the results screen's way on, and the way back to the hub) and
// the career's language picker "Logo".
//
// Garage objects a script can reach (under "Canvas/CareerGarage"): "CarName", "CarPreview",
// "SpeedRow" and "AccelRow" (each "Title", "Bar", "Price", "Buy"), "Swatch<i>" (paint toggles),
// "CareerStats" ("Rank", "Points", "Won"), "GaragePrompt" ("PromptClose"), "ToHub", "HelpButton";
// the balance labels "GarageMoney", "GarageStyle".
// Logo (under "Canvas/Logo"): "LanguageSelection" with "Lang<i>" toggles and "LogoContinue".

namespace sl {
class World;
}

namespace sl::content {

void BuildCareerGarageScene(World& world);
void BuildLogoScene(World& world);

}  // namespace sl::content
