#pragma once
// The exit button: arms the exit ad for the next start ("ExitAd" = "Yes") and quits.

#include "platform/Component.h"

namespace sl {

class World;

class OnClickAd : public Component {
public:
    void exit();
    // The same for an exit button that has no OnClickAd of its own (the pause menu's).
    static void ExitGame(World& world);
};

}  // namespace sl
