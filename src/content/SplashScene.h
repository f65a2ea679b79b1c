#pragma once

namespace sl {
class World;
}

namespace sl::content {

// "Splash": the screen the game opens on (menus/OWSplash), then the loading screen into
// "OpenWorld". Brings the kept-alive interstitial and quality objects with it.
void BuildSplashScene(World& world);

}  // namespace sl::content
