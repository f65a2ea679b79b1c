#include "content/Scenes.h"

#include "content/BootScene.h"
#include "content/CityTrafficScene.h"
#include "content/CareerScenes.h"
#include "content/CareerGarageScene.h"
#include "content/CareerModeScenes.h"
#include "content/DriftScene.h"
#include "content/HeliCityScene.h"
#include "content/LoadingScene.h"
#include "content/OpenWorldScene.h"
#include "content/RunnerTestScene.h"
#include "content/RunwayScene.h"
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
    // The drag strip; "Track1" is the same strip (the career's favoured draw opens it).
    world.Scenes().Register("Runway", BuildRunwayScene);
    world.Scenes().Register("Track1", BuildRunwayScene);
    world.Scenes().Register("Loading", BuildCareerLoadingScene);
    world.Scenes().Register("DriftRunway", BuildDriftRunwayScene);
    world.Scenes().Register("DriftLondon", BuildDriftLondonScene);
    // The career hub and the results screen every event hands over to.
    world.Scenes().Register("Underground", BuildCareerHubScene);
    world.Scenes().Register("Stats", BuildStatsScene);
    // The career garage the results lead on to, and the career's language picker.
    world.Scenes().Register("Garage", BuildCareerGarageScene);
    world.Scenes().Register("Logo", BuildLogoScene);
    // The police races, the time trials and the online race, reached from the hub.
    world.Scenes().Register("PoliceRaces", BuildPoliceRacesScene);
    world.Scenes().Register("TimeTrial", BuildTimeTrialScene);
    world.Scenes().Register("Multiplayer", BuildMultiplayerScene);
    // The city from the player's helicopter.
    world.Scenes().Register("HeliCity", BuildHeliCityScene);
}

}  // namespace sl::content
