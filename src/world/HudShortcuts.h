#pragma once
// The HUD's buttons from keys and pads: the pause action (Esc, Start, the phone's back button)
// opens the pause menu as its button would, and closes it again; the camera action blends to
// the other chase preset while driving. A button that is locked (a spawn, a mission start) is
// locked for its key too.

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class GameplayManager;

class HudShortcuts : public Component {
public:
    Ref<GameplayManager> gameplayManager;

    void Update() override;
};

}  // namespace sl
