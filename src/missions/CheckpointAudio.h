#pragma once
// A sound spot: the player's car entering it plays one cue.

#include <string>

#include "platform/Component.h"

namespace sl {

class AudioManager;

class CheckpointAudio : public Component {
public:
    Ref<AudioManager> audioManager;
    std::string AudioToPlay;

    void OnTriggerEnter(GameObject& other) override;
};

}  // namespace sl
