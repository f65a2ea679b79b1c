#pragma once
// The splash sequence the game opens on: company logo, "presents", the title and its bottom
// line, an interstitial from the second start on, then the update notice (once, until its
// button is pressed) or straight the loading screen into the world. At start it also moves a
// player stuck between the garage visit and the map back to story mission 2, and asks for the
// ad consent.

#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class AdManager;

class OWSplash : public Component {
public:
    // ---- Scene fields ----------------------------------------------------------------------
    ObjectRef CompanyLogo;
    ObjectRef Presents;
    ObjectRef Logo;
    ObjectRef BottomLogo;
    ObjectRef SplashScreen;
    ObjectRef LoadingScreen;
    ObjectRef UpdateScreen;
    std::string UpdateKey = "UpdateNotice1";  // set in the scene: one key per notice
    Ref<AdManager> FullScreenAd;              // null: found by name at start

    // ---- Timeline (seconds of game time; the Part's values by default) ---------------------
    struct Timeline {
        float beforeCompany = 0.5f, company = 2.0f, presents = 2.0f, gap = 0.5f, logo = 1.5f,
              bottomLogo = 2.0f, afterAd = 1.0f;
    } timeline;

    void Start() override;
    Sequence Show();
    // The update notice's button.
    void ShowLoadingScreen();
    void SetupMissionChange();
    void CheckReferences(ReferenceCheck& check) const override;
};

}  // namespace sl
