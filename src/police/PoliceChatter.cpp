/*
 * Turns chase events into random voice lines; a line that comes while the source is playing is
 * dropped, not queued.
 */
#include "police/PoliceChatter.h"

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "platform/media/AudioSource.h"

namespace sl {

void PoliceChatter::Awake() {
    if (!audioSource) audioSource = GetComponent<AudioSource>();
}

// The result tells whether the list has lines, not whether one started: a busy voice still gives
// true, so OnPlayerHit sets HitByEMP even when its line is dropped.
bool PoliceChatter::Say(const std::vector<AudioClipRef>& clips) {
    if (clips.empty()) return false;
    const AudioClipRef& clip = clips[static_cast<size_t>(GetRandom().Range(0, static_cast<int>(clips.size())))];
    if (AudioSource* voice = audioSource.Get(); voice && !voice->IsPlaying()) {
        voice->SetClip(clip);
        voice->Play();
    }
    return true;
}

void PoliceChatter::OnPlayerSeen() {
    if (HitByEMP) return;
    Say(playerSeenClips);
}

void PoliceChatter::OnPlayerBusting() { Say(playerBustingClips); }

void PoliceChatter::OnPlayerHit() {
    if (Say(playerHitClips)) HitByEMP = true;
}

void PoliceChatter::OnPlayerLost() {
    Say(playerLostClips);
    HitByEMP = false;
}

}  // namespace sl
