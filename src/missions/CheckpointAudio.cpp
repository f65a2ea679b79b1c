/*
 * Plays the configured cue when a collider tagged as the player's car enters; without an audio
 * manager it stays silent.
 */
#include "missions/CheckpointAudio.h"

#include "audio/AudioManager.h"
#include "platform/physics/Physics.h"

namespace sl {

void CheckpointAudio::OnTriggerEnter(GameObject& other) {
    if (!HasTagInColliders(other, "PlayerCar")) return;
    if (AudioManager* audio = audioManager.Get()) audio->Play(AudioToPlay);
}

}  // namespace sl
