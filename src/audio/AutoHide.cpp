/*
 * Starts a sequence on each enabling that waits ShowTime seconds, then deactivates its own object.
 */
#include "audio/AutoHide.h"

#include "platform/GameObject.h"

namespace sl {

void AutoHide::OnEnable() {
    StartSequence(HideLater());
}

Sequence AutoHide::HideLater() {
    co_await WaitRealSeconds(ShowTime);
    GetGameObject().SetActive(false);
}

}  // namespace sl
