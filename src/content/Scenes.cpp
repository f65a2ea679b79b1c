#include "content/Scenes.h"

#include "content/BootScene.h"
#include "content/CityTrafficScene.h"
#include "content/LoadingScene.h"
#include "content/OpenWorldScene.h"
#include "content/RunnerTestScene.h"
#include "content/SplashScene.h"
#include "content/TestTrackScene.h"
#include "platform/World.h"

namespace sl::content {

void RegisterScenes(World& world) {
    world.Scenes().Register("Boot", BuildBootScene);
    world.Scenes().Register("CityTraffic", BuildCityTrafficScene);
    world.Scenes().Register("RunnerTest", BuildRunnerTestScene);
    world.Scenes().Register("OpenWorld", BuildOpenWorldScene);
    world.Scenes().Register("OWLoading", BuildOWLoadingScene);
    world.Scenes().Register("Splash", BuildSplashScene);
    world.Scenes().Register("TestTrack", BuildTestTrackScene);
}

}  // namespace sl::content
