/*
 * Names the level that "Loading" is to open and then loads that scene, after Delay seconds or, for
 * the welcome event, at once.
 */
#include "career/GoUnderground.h"

#include "career/GameManager.h"
#include "platform/Preferences.h"
#include "platform/Scenes.h"
#include "platform/World.h"
#include "profile/ProfileKeys.h"

namespace sl {

void GoUnderground::OnClickUGUI() {
    World& world = GetWorld();
    if (!isWelcome) {
        GetLoadingLevel(world).Level = "Underground";
        StartSequence(LoadAfter(Delay));
        return;
    }
    // The run's setup goes into the shared GameManager and car indices before the scene load, so
    // that it is in place when the next scene starts.
    GameManager& gm = GetGameManager(world);
    gm.GameType = "Mission";
    gm.isTutorial = true;
    gm.isCop = false;
    gm.isTimeTrial = false;
    gm.isDrift = true;
    gm.MissionIndex = -1;
    gm.isWin = true;
    gm.MissionName = kWelcomeMission;
    gm.MissionPrize = kWelcomePrize;
    CarActivatorIndices& cars = GetCarIndices(world);
    cars.PlayerIndex = 0;
    cars.EnemyIndex = 0;
    GetLoadingLevel(world).Level = "DriftRunway";
    Prefs().SetInt(keys::CurrentMoney, kWelcomePrize);
    world.Scenes().Load("Loading");
}

Sequence GoUnderground::LoadAfter(float seconds) {
    co_await WaitSeconds(seconds);
    GetWorld().Scenes().Load("Loading");
}

}  // namespace sl
