#pragma once
// A cop car's radio voice: one random line of the event's list, unless the voice is already
// speaking. An empty list keeps that event silent. After an EMP hit the car stops announcing
// that it sees the player, until it has lost him.

#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/media/AudioClip.h"

namespace sl {

class AudioSource;

class PoliceChatter : public Component {
public:
    Ref<AudioSource> audioSource;  // the object's own source when unset
    std::vector<AudioClipRef> playerSeenClips;
    std::vector<AudioClipRef> playerBustingClips;
    std::vector<AudioClipRef> playerHitClips;
    std::vector<AudioClipRef> playerLostClips;
    bool HitByEMP = false;  // state

    void Awake() override;

    void OnPlayerSeen();
    void OnPlayerBusting();
    void OnPlayerHit();
    void OnPlayerLost();

private:
    // True when a line of the list was given to the voice.
    bool Say(const std::vector<AudioClipRef>& clips);
};

}  // namespace sl
