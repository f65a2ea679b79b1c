#pragma once
// The game's look for the screens the simulated networks put up (platform/ads/AdScreenBuilder.h):
// the video card, the consent form and the inspector. Each is a root canvas above every game
// canvas, made when it opens and destroyed when it closes, so the front end draws it like any
// other UI. Object names, for scripts and tests:
//
//   "AdScreen"      the video: "AdCard" (a tap: the ad's onClicked, operation "ClickAd") with
//                   "AdTitle", "AdCountdown" and "AdCloseButton" (operation "CloseAd", hidden
//                   until the video ends)
//   "ConsentForm"   "ConsentShade/ConsentPanel" with "ConsentTitle", "ConsentText",
//                   "ConsentAcceptButton" ("AcceptConsent") and "ConsentDeclineButton"
//                   ("DeclineConsent")
//   "AdInspector"   "AdInspectorCard" with "AdInspectorTitle", "AdInspectorText" and
//                   "AdInspectorCloseButton" ("CloseAdInspector")
//
// All are kept across scene loads while they show.

#include <functional>
#include <string>

#include "platform/ads/AdScreenBuilder.h"

namespace sl {
class World;
}

namespace sl::content {

class AdScreens final : public AdScreenBuilder {
public:
    VideoScreen BuildVideoScreen(World& world, int sortOrder, const std::string& title,
                                 std::function<void()> onClick,
                                 std::function<void()> onClose) override;
    ObjectRef BuildConsentForm(World& world, int sortOrder, const std::string& network,
                               std::function<void(bool personalised)> answer) override;
    InspectorScreen BuildInspector(World& world, int sortOrder,
                                   std::function<void()> onClose) override;
};

// Gives the world's ad system the game's screens, without making the system (SetAdScreens).
// Every builder that adds the game's ad objects calls it (content/AdsObjects.h).
void InstallAdScreens(World& world);

}  // namespace sl::content
