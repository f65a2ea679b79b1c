/*
 * Moves this object onto the player's car each frame, copying the position but not the rotation.
 */
#include "police/HeliTargetFollow.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "police/PlayerLookup.h"

namespace sl {

void HeliTargetFollow::Update() {
    if (const GameObject* p = LivePlayer(GetWorld(), player)) GetTransform().SetPosition(p->GetTransform().GetPosition());
}

}  // namespace sl
