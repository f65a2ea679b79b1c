#pragma once
// The campaign race point in the city (a trigger zone, shown while a called mission is on offer).
// Driving in offers the mission in the accept box, with the "Bounce" cue; driving out takes the
// offer away. The box's texts are the offered mission's, set by the mission calls when the call
// comes; its accept and cancel buttons are theirs too.
//
// Only the player's car leaving closes the offer: another car passing through the zone while the
// player stands in it must not take the box away from under his finger.

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class AudioManager;

class RaceTrigger : public Component {
public:
    ObjectRef AcceptButton;          // the accept box
    Ref<AudioManager> audioManager;  // may be missing: then the offer comes silently

    void OnTriggerEnter(GameObject& other) override;
    void OnTriggerExit(GameObject& other) override;
};

}  // namespace sl
