#include "police/HeliTargetFollow.h"

#include "platform/GameObject.h"
#include "platform/World.h"

namespace sl {

void HeliTargetFollow::Update() {
    GameObject* p = player.Get();
    if (!p || !p->IsLive() || p->GetTag() != "Player") {
        p = GetWorld().FindWithTag("Player");
        player = p;
    }
    if (p) GetTransform().SetPosition(p->GetTransform().GetPosition());
}

}  // namespace sl
