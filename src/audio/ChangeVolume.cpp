/*
 * Applies a scene's sound settings once, in Start: isGarage decides whether the shared music is
 * switched on or off, and on a race track a stored mute of 1 silences this object's own source.
 */
#include "audio/ChangeVolume.h"

#include "audio/MusicManager.h"
#include "platform/GameObject.h"
#include "platform/Preferences.h"
#include "platform/media/AudioSource.h"
#include "profile/ProfileKeys.h"

namespace sl {

void ChangeVolume::Start() {
    musicManager = MusicManager::Find(GetWorld());
    if (MusicManager* m = musicManager.Get()) {
        if (isGarage)
            m->HighVolume();
        else
            m->LowVolume();
    }
    if (isRaceTrack && Prefs().HasKey(keys::Mute) && Prefs().GetInt(keys::Mute) == 1)
        if (auto* own = GetComponent<AudioSource>()) own->mute = true;
}

}  // namespace sl
