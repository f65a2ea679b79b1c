#pragma once
// Every scene the game can load, by name, registered with a world.

namespace sl {
class World;
}

namespace sl::content {

// Registers every scene builder with the world's scene manager.
void RegisterScenes(World& world);

}  // namespace sl::content
