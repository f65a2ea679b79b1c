/*
 * Turns the chase messages a cop car receives into calls on the hub, the music and the chatter.
 * Awake binds the two messages to their handlers, and inPursiut keeps a repeated start from being
 * handled twice.
 */
#include "police/CopChaseCheck.h"

#include "audio/AudioManager.h"
#include "audio/MusicPlayer.h"
#include "platform/GameObject.h"
#include "platform/ReferenceCheck.h"
#include "police/PoliceChatter.h"

namespace sl {

void CopChaseCheck::Awake() {
    OnMessage("ChaseStarted", [this](const MessageArg&) { ChaseStarted(); });
    OnMessage("ChaseEnded", [this](const MessageArg&) { ChaseEnded(); });
}

void CopChaseCheck::CheckReferences(ReferenceCheck& check) const { check.Require(gameplayManager, "gameplayManager"); }

void CopChaseCheck::ChaseStarted() {
    if (inPursiut) return;
    PoliceHost* host = gameplayManager.Get();
    // Asked before the hub is told about this car, so the answer describes the state before it
    // joined. With a chase already on, the music and the cue are left as they are.
    if (host && !host->CopChaseOn()) {
        if (MusicPlayer* music = musicPlayer.Get()) music->PauseButton();
        if (AudioManager* audio = audioManager.Get()) audio->Play(kChaseCue);
    }
    inPursiut = true;
    if (PoliceChatter* chatter = policeChatter.Get()) chatter->OnPlayerSeen();
    if (host) {
        host->SetCopChaseEnded(CopIndex, false);
        host->ChaseStarted();
    }
}

void CopChaseCheck::ChaseEnded() {
    inPursiut = false;
    if (PoliceHost* host = gameplayManager.Get()) {
        host->SetCopChaseEnded(CopIndex, true);
        host->ChaseEnded();
    }
    if (PoliceChatter* chatter = policeChatter.Get()) chatter->OnPlayerLost();
}

// Unlike ChaseEnded, this stops the cue and restarts the music itself, and it leaves the hub's
// per-car status and the chatter alone.
void CopChaseCheck::Busted() {
    inPursiut = false;
    if (PoliceHost* host = gameplayManager.Get()) host->ChaseEnded();
    if (AudioManager* audio = audioManager.Get()) audio->Stop(kChaseCue);
    if (MusicPlayer* music = musicPlayer.Get()) music->PlayButton();
}

}  // namespace sl
