/*
 * Plays a camera animation for a click while the car's move flag is set, the shift button is not
 * blocked and currentgear is below maxGear.
 */
#include "career/GearEffect.h"

#include "career/Qz_DragCarController.h"
#include "career/Qz_ShiftGear.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/media/Animation.h"

namespace sl {

void GearEffect::Awake() {
    if (!Player) {
        if (GameObject* p = GetWorld().FindWithTag("Player")) Player = p->GetComponent<Qz_DragCarController>();
    }
}

void GearEffect::OnClick() {
    const Qz_DragCarController* car = Player.Get();
    if (!car || !car->move) return;
    if (const Qz_ShiftGear* button = GetComponent<Qz_ShiftGear>(); button && button->Notclicable) return;
    if (currentgear >= maxGear || anims.empty()) return;
    // The click is counted even when the camera target has no Animation to play.
    if (Animation* a = CamTarget ? CamTarget->GetComponent<Animation>() : nullptr) a->Play(anims[0], speed, 1);
    currentgear += 1;
}

}  // namespace sl
