/*
 * Ties a toggle to the shared mute flag: enabling copies the flag to the toggle, and a click
 * writes the opposite of what the toggle shows to both.
 */
#include "audio/ClickMute.h"

#include "audio/MusicManager.h"
#include "platform/GameObject.h"
#include "platform/ui/Toggle.h"

namespace sl {

void ClickMute::Awake() {
    musicManager = MusicManager::Find(GetWorld());
}

void ClickMute::OnEnable() {
    if (Toggle* t = toggle.Get()) t->SetIsOnWithoutNotify(MusicManager::Values(GetWorld()).isMute);
}

void ClickMute::OnClick() {
    Toggle* t = toggle.Get();
    if (!t) return;
    const bool mute = !t->IsOn();
    MusicManager::Values(GetWorld()).isMute = mute;
    t->SetIsOnWithoutNotify(mute);
}

}  // namespace sl
