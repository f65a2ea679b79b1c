#pragma once
// The exit ad, on the ad object: the first screen after the game was left with the exit button
// shows an interstitial. "ExitAd" = "Yes" arms it; a profile without the key counts as armed,
// so a fresh install shows it on its first start too.

#include "platform/Component.h"
#include "platform/Sequence.h"

namespace sl {

class ShowAdMob : public Component {
public:
    // Set on a copy that only arms the ad (its OnClick) and never shows one itself.
    bool isExit = false;
    // Game seconds from start to the interstitial.
    float delay = 2.0f;

    void Start() override;
    // Arms the exit ad for the next start.
    void OnClick();

private:
    Sequence ShowAfterDelay();
};

}  // namespace sl
