#pragma once
// The repair point in the city (a trigger zone, shown during deliveries). Driving in stops the
// delivery car and offers the repair; driving out releases the car and takes the offer away.
// The paid repair is refused while the last repair was a paid one (RepairCount 1).
//
// Beyond the plain zone: only the player's car leaving closes the offer. The police chasing a
// delivery pass through the zone too, and their leaving must not release the player's hand
// brake or hide the popup while he stands in it.

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class AudioManager;
class Button;
class GameplayManager;

class RepairTrigger : public Component {
public:
    ObjectRef RepairPopup;
    Ref<AudioManager> audioManager;  // may be missing: then the offer comes silently
    Ref<GameplayManager> gameplayManager;
    Ref<Button> PaidRepairButton;

    void OnTriggerEnter(GameObject& other) override;
    void OnTriggerExit(GameObject& other) override;
};

}  // namespace sl
