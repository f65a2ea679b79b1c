/*
 * Saves the exit mark before asking the game to quit, so the next start can read it.
 */
#include "ads/OnClickAd.h"

#include "platform/Services.h"
#include "platform/World.h"
#include "profile/ProfileKeys.h"

namespace sl {

void OnClickAd::exit() { ExitGame(GetWorld()); }

void OnClickAd::ExitGame(World& world) {
    world.Prefs().SetString(keys::ExitAd, "Yes");
    world.Prefs().Save();
    GetServices(world).Quit();
}

}  // namespace sl
