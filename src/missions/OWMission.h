#pragma once
// One campaign mission as authored: what the call card shows, what the caller says, which
// course, AI car or delivery it uses, and what it needs of the player. The campaign is a list
// of these in order, indexed by "OWMissioIndex"; the mission calls read them, nothing writes
// them. Fields in authored order.

#include <cstdint>
#include <string>
#include <vector>

#include "missions/MissionType.h"
#include "platform/media/AudioClip.h"

namespace sl {

struct OWMission {
    std::string PlayerPic;           // the caller's portrait (sprite name)
    int32_t Reward = 0;              // money paid for the mission
    std::string MissionTag;          // term: the call card's tag line
    std::string MissionName;         // shown as is on the call card and the banner
    std::string NotificationText;    // term: the objective text
    AudioClipRef MissionAudio;       // the caller's voice
    int32_t MissionIndex = 0;        // the asset's own number; the game never reads it
    int32_t RacePointIndex = 0;      // into MissionRacePonts
    std::vector<std::string> Subtitles;     // plain text
    std::vector<std::string> SubtitleKeys;  // the same lines as terms
    std::vector<float> SubtitlesDelays;     // seconds each line stays
    int32_t AIIndex = 0;             // AI car template of a race
    int32_t ScenarioIndex = 0;       // race course
    float RivalPace = 1.0f;          // a race's AI racer drives at this share of its speed (0..1]
    std::string BoxTitle;            // terms of the accept box at the race point
    std::string BoxDescription;
    std::string MissionIcon;         // the accept box's icon (sprite name)
    int32_t DeliveryCarIndex = 0;    // player-car-list index of the car to deliver
    int32_t DeliveryPoint = 0;       // pick-up / drop-off pair
    OWMissionType missionType = OWMissionType::Race;
    bool HasEndNotification = false; // the settlement shows the general notice
    int32_t MessageItemIndex = 0;    // a message step's item to reveal
    bool RankRequire = false;
    int32_t RequriedRank = 0;
    bool HeatLevelRequire = false;
    int32_t RequiredHeatLevel = 0;
    bool CarClassRequire = false;
    std::string RequriedCarClass;
    bool isLastMission = false;      // winning it completes the campaign
};

}  // namespace sl
