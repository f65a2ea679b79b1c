/*
 * Stores 0 under the mute key when it is absent, then copies the flag to the object's own source
 * and the shared value; only exactly 1 mutes.
 */
#include "audio/MuteCheck.h"

#include "platform/Preferences.h"
#include "platform/World.h"
#include "platform/media/AudioSource.h"
#include "profile/ProfileKeys.h"

namespace sl {

MuteCheck::Shared& MuteCheck::Values(World& world) {
    return world.Static<Shared>();
}

void MuteCheck::Awake() {
    if (!Prefs().HasKey(keys::Mute)) Prefs().SetInt(keys::Mute, 0);
    const bool mute = Prefs().GetInt(keys::Mute) == 1;
    if (auto* source = GetComponent<AudioSource>()) source->mute = mute;
    Values(GetWorld()).isMute = mute;
}

}  // namespace sl
