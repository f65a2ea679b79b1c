#include "content/Scenes.h"

#include "content/BootScene.h"
#include "content/RunnerTestScene.h"
#include "platform/World.h"

namespace sl::content {

void RegisterScenes(World& world) {
    world.Scenes().Register("Boot", BuildBootScene);
    world.Scenes().Register("RunnerTest", BuildRunnerTestScene);
}

}  // namespace sl::content
