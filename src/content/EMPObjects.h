#pragma once
// The player's EMP for the open world's builder: the HUD button "EMPButton" (its stock, the
// cooldown bar, the in-reach cue "EMPInReach", the get-more cue "EMPGetMore"), its out-of-stock
// popup "EMPPopup" ("EMPPaidButton", "EMPAdButton", "EMPNoButton"), and the effects every player
// car carries (GetBoostEffect: the EMP ring "EMPCircle", the highlight, the stun's hit effect,
// the boost and garage-smoke particles) with the screen overlays they share ("UIDisabler" over
// the driving controls, "EMPNotification", the boost overlays). Numbers: data/emp.json.

#include <string>

#include "platform/Handle.h"
#include "platform/Render.h"

namespace sl {
class AudioManager;
class GameObject;
class GameplayManager;
class World;
}  // namespace sl

namespace sl::content {

struct EMPSettings {
    float racerCooldownTime = 5.0f;
    float copCooldownTime = 7.0f;
    float racerEMPRadius = 20.0f;
    float copEMPRadius = 25.0f;
    float hitTimer = 3.0f;
    float ringRadius = 3.2f;
    int ringSegments = 16;
    Color ringColour{0.35f, 0.85f, 1.0f, 1};
    Color highlightColour{0.55f, 0.9f, 1.0f, 1};
    std::string boostClip = "Nitro";  // a clip of the library; none: a silent boost
};

EMPSettings LoadEMPSettings(World& world);

// After the police, the rewards and the HUD notices are built.
void AddEMPObjects(World& world, GameObject& canvas, GameplayManager& hub);

}  // namespace sl::content
