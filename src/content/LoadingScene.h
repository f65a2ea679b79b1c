#pragma once
// "OWLoading": the loading screen that leads back into the open world (leaving a mission
// restarts the world through it). Its wait, in whole seconds, is "loadingDelay" in
// data/world.json.

namespace sl {
class World;
}

namespace sl::content {

void BuildOWLoadingScene(World& world);

}  // namespace sl::content
