#pragma once
// "OpenWorld": the city, the HUD canvas, the first-run panels, the main menu, the transition
// overlays and the world hub wired to all of them. Object names are the hub's field names, and
// every button is bound under the name of the operation it calls, so a script can
// `click PlayButton`.
//
// Numbers (camera presets, the name's length limit, overlay timings, menu colours) come from
// data/world.json; the city from data/city.json.

#include "platform/Handle.h"

namespace sl {
class World;
class GameplayManager;
}  // namespace sl

namespace sl::content {

// Builds the scene into the world, then asks every component of it for the references it
// requires: a missing one logs "OpenWorld: missing reference <Component>.<field>".
void BuildOpenWorldScene(World& world);

}  // namespace sl::content
