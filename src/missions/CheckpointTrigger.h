#pragma once
// A checkpoint of a street race. The player's car passing it draws a bonus and reports to the
// race; an AI racer reaching the finish first loses the race for the player. A course also has
// an AI-only finish (AICheck), live for the whole race, because the chain shows only the
// checkpoint the player is heading for and the AI may be further on.
//
// Contact rules (the other car is recognised by the tag on its colliders):
//   chain checkpoint, "PlayerCar"        bonus 10..24 into CheckpointScore and the hub's
//                                        ExtraMissionReward; CheckpointTriggererd(isLast); cue
//                                        "Notification"; then the voice line if HasAudio and
//                                        "AudioPlayed" is absent
//   chain finish (isLast), "EnemyCar"    "AudioPlayed" = 1; FinishRace(false)
//   AICheck finish (isLast), "EnemyCar"  FinishRace(false); "AudioPlayed" = 1
//   anything else                        nothing
// Once the race is decided every contact is ignored. The last checkpoint writes "AudioPlayed"
// before its voice check, so its own line is never heard.

#include <cstdint>
#include <string>

#include "platform/Component.h"

namespace sl {

class AudioManager;
class MissionHost;

class CheckpointTrigger : public Component {
public:
    static constexpr int32_t kMinBonus = 10;
    static constexpr int32_t kMaxBonus = 24;
    static constexpr const char* kPassCue = "Notification";

    InterfaceRef<MissionHost> gameplayManager;  // the hub
    Ref<AudioManager> audioManager;  // optional: without it the checkpoint is silent
    bool isLast = false;
    int32_t CheckpointScore = 0;     // state: the bonus of the player's last pass
    bool AICheck = false;
    bool HasAudio = false;
    std::string AudioToPlay;

    void OnTriggerEnter(GameObject& other) override;

private:
    void Play(const std::string& cue);
};

}  // namespace sl
