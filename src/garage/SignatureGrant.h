#pragma once
// What a signature video pays: it registers the Signature grant on the scene's reward controller
// once the scene is up. At the end of the frame in which the video paid, the garage adds the step
// (GarageManager::SignatureAdded, which saves it at once), then the "SignatureReward" notice
// shows and the "Bounce" cue plays.

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Sequence.h"

namespace sl {

class AudioManager;
class GarageManager;
class RewardGrants;

class SignatureGrant : public Component {
public:
    Ref<GarageManager> garageManager;
    Ref<RewardGrants> notices;  // the other grants' notice; none: no notice
    Ref<AudioManager> audioManager;

    void Start() override;

private:
    Sequence Grant(int cardIndex);
};

}  // namespace sl
