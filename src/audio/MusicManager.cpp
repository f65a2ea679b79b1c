/*
 * Holds the career music's mute flag and volume as values of the world and carries them to an
 * audio source and the preferences. Awake fills the shared values from the store, writing defaults
 * for missing keys. From then on Update pushes the flag to both every frame, so changing it
 * through Values is enough, while a new volume has to go through SetVol.
 */
#include "audio/MusicManager.h"

#include "platform/GameObject.h"
#include "platform/Preferences.h"
#include "platform/World.h"
#include "platform/media/AudioSource.h"
#include "profile/ProfileKeys.h"

namespace sl {

MusicManager::Shared& MusicManager::Values(World& world) {
    return world.Static<Shared>();
}

MusicManager* MusicManager::Find(const World& world) {
    GameObject* o = world.Find(kObjectName);
    return o ? o->GetComponent<MusicManager>() : nullptr;
}

AudioSource* MusicManager::GetSource() {
    if (!source_) source_ = GetComponent<AudioSource>();
    return source_.Get();
}

void MusicManager::Awake() {
    GetGameObject().SetKeepAcrossLoads();
    Preferences& prefs = Prefs();
    Shared& shared = Values(GetWorld());
    if (!prefs.HasKey(keys::Mute)) prefs.SetInt(keys::Mute, 0);
    shared.isMute = prefs.GetInt(keys::Mute) == 1;
    AudioSource* source = GetSource();
    if (source) source->mute = shared.isMute;
    if (prefs.HasKey(keys::Vol)) {
        shared.Vol = prefs.GetFloat(keys::Vol, keys::VolDefault);
    } else {
        prefs.SetFloat(keys::Vol, keys::VolDefault);
        shared.Vol = keys::VolDefault;
    }
    if (source) source->SetVolume(shared.Vol);
}

void MusicManager::Update() {
    const bool mute = Values(GetWorld()).isMute;
    if (AudioSource* source = GetSource()) source->mute = mute;
    // The store ignores a write of the value it holds, so this commits only on a change.
    Prefs().SetInt(keys::Mute, mute ? 1 : 0);
}

void MusicManager::SetVol(float v) {
    AudioSource* source = GetSource();
    if (!source) return;
    source->SetVolume(v);
    // The volume is read back from the source, so a request for 1.4 is shared and stored as the
    // clamped 1.
    Values(GetWorld()).Vol = source->GetVolume();
    Prefs().SetFloat(keys::Vol, source->GetVolume());
}

void MusicManager::MuteMe() {
    // Only the source goes silent; the stored volume stays, and UnMuteMe restores from it.
    if (AudioSource* source = GetSource()) source->SetVolume(0.0f);
}

void MusicManager::UnMuteMe() {
    if (AudioSource* source = GetSource())
        source->SetVolume(Prefs().GetFloat(keys::Vol, keys::VolDefault));
}

void MusicManager::LowVolume() {
    if (AudioSource* source = GetSource()) source->SetEnabled(false);
}

void MusicManager::HighVolume() {
    AudioSource* source = GetSource();
    // Music that already plays is left alone, so entering another garage screen does not restart
    // the track.
    if (!source || source->IsPlaying()) return;
    source->SetEnabled(true);  // plays on enable when it plays on awake
    if (!source->IsPlaying()) source->Play();
}

}  // namespace sl
