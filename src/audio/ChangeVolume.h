#pragma once
// Set per career scene: the career music plays in the garage screens and is switched off
// elsewhere; on a race track this object's own source (the scene's sound) follows "Mute".

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class MusicManager;

class ChangeVolume : public Component {
public:
    Ref<MusicManager> musicManager;  // found by name at start
    bool isGarage = false;
    bool isRaceTrack = false;

    void Start() override;
};

}  // namespace sl
