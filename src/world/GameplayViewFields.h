#pragma once
// The hub's own state for the views, pause, map and HUD notices beyond the scene fields it
// declares with the others (GameplayManager.h). The hub inherits it, so the names read as its
// own fields.

#include "platform/Sequence.h"

namespace sl {

struct GameplayViewFields {
    // The chase-preset blend now running. A new toggle stops it and blends on from wherever
    // the camera stands, so two blends never fight over the camera and only the last one,
    // once complete, writes its preset.
    SequenceHandle CameraBlend;
    // The pause menu holds the game: time scale 0 and the global audio pause, until resumed
    // or until the player goes to the main menu.
    bool GamePaused = false;
};

}  // namespace sl
