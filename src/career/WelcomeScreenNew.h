#pragma once
// The hub's welcome gate: until the welcome event is won ("Welcome" stored), the hub shows only
// the offer of that event (myScreen); the event lines are not interactable and their arrows and
// the back button are hidden. Once it is won, the offer is gone and the hub opens.

#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class CanvasGroup;

class WelcomeScreenNew : public Component {
public:
    ObjectRef myScreen;
    std::vector<Ref<CanvasGroup>> MissionList;  // the event lines
    std::vector<ObjectRef> Arrows;
    ObjectRef BackButton;

    void Awake() override;
    void CheckReferences(ReferenceCheck& check) const override;
};

}  // namespace sl
