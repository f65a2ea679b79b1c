#pragma once
// "HeliCity": the city seen from the player's helicopter. It starts over the police landing
// point with the heli camera and its controls; three cars drive the race courses below. No
// menus and no missions: a scene for flying (window, screenshots) and for the flying verb.

namespace sl {
class World;
}

namespace sl::content {

void BuildHeliCityScene(World& world);

}  // namespace sl::content
