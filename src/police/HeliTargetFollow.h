#pragma once
// The point the police helicopter follows ("HeliTarget"): it rides with whichever car the player
// drives now (the object tagged "Player"), and stays where it was while there is none.

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class HeliTargetFollow : public Component {
public:
    ObjectRef player;  // found: the object tagged "Player"

    void Update() override;
};

}  // namespace sl
