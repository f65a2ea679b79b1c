#pragma once
// The police keep the object tagged "Player" in a reference and find it again when it goes: the
// player changes cars (a delivery hands over another one), and the tags move with the car.

#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/World.h"

namespace sl {

// The cached player while it is live and still tagged, else the one found now (or null).
inline GameObject* LivePlayer(World& world, ObjectRef& cached) {
    GameObject* p = cached.Get();
    if (!p || !p->IsLive() || p->GetTag() != "Player") {
        p = world.FindWithTag("Player");
        cached = p;
    }
    return p;
}

}  // namespace sl
