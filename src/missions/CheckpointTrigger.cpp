/*
 * Sorts a contact by the tag on the other car's colliders and passes the outcome to the hub, which
 * must exist and have its race running. The player's branch stores the bonus before reporting the
 * pass, so the hub already holds it while handling the call.
 */
#include "missions/CheckpointTrigger.h"

#include "audio/AudioManager.h"
#include "platform/GameObject.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/physics/Physics.h"
#include "missions/MissionHost.h"
#include "profile/ProfileKeys.h"

namespace sl {

void CheckpointTrigger::OnTriggerEnter(GameObject& other) {
    MissionHost* hub = gameplayManager.Get();
    if (!hub || !hub->Mission().RaceRunning) return;
    const bool enemy = HasTagInColliders(other, "EnemyCar");

    if (AICheck) {
        if (enemy && isLast) {
            hub->FinishRace(false);
            Prefs().SetInt(keys::AudioPlayed, 1);
        }
        // Returns for every contact, so the player's car never scores on an AI-only finish.
        return;
    }
    if (HasTagInColliders(other, "PlayerCar")) {
        // The + 1 is there because the upper bound is left out of the draw: Range(10, 25) yields
        // 10 to 24.
        CheckpointScore = GetRandom().Range(kMinBonus, kMaxBonus + 1);
        hub->Mission().ExtraMissionReward = CheckpointScore;
        hub->CheckpointTriggererd(isLast);
        Play(kPassCue);
        // Tests that the key is present, not its value, so even a stored 0 keeps the voice line
        // quiet.
        if (HasAudio && !Prefs().HasKey(keys::AudioPlayed)) Play(AudioToPlay);
    } else if (enemy && isLast) {
        Prefs().SetInt(keys::AudioPlayed, 1);
        hub->FinishRace(false);
    }
}

void CheckpointTrigger::Play(const std::string& cue) {
    if (AudioManager* audio = audioManager.Get()) audio->Play(cue);
}

}  // namespace sl
