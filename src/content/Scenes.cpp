#include "content/Scenes.h"

#include "content/BootScene.h"
#include "platform/World.h"

namespace sl::content {

void RegisterScenes(World& world) {
    world.Scenes().Register("Boot", BuildBootScene);
}

}  // namespace sl::content
