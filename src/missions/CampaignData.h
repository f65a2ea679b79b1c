#pragma once
// The campaign as authored in data/missions.json: the missions in order and the closing call.
//
//   { "isLocalized": true, "voiceFolder": "sounds/voice",
//     "missions": [ { "missionType": "Race", "MissionName": "Harbour Sprint",
//                     "PlayerPic": "PortraitRico", "Reward": 1500, "MissionTag": "<term>",
//                     "NotificationText": "<term>", "RacePointIndex": 0, "AIIndex": 1,
//                     "ScenarioIndex": 0, "RivalPace": 0.8, "BoxTitle": "<term>", "BoxDescription": "<term>",
//                     "MissionIcon": "IconRace", "DeliveryCarIndex": 0, "DeliveryPoint": 0,
//                     "HasEndNotification": true, "MessageItemIndex": 0,
//                     "RankRequire": false, "RequriedRank": 0, "HeatLevelRequire": false,
//                     "RequiredHeatLevel": 0, "CarClassRequire": false, "RequriedCarClass": "",
//                     "isLastMission": false, "voice": "VoiceCall00",
//                     "subtitles": [ { "key": "<term>", "text": "plain line", "delay": 3.0 } ] } ],
//     "sideRivalPace": 0.85,
//     "endCall": { "PlayerPic": "...", "voice": "VoiceEndCall", "subtitles": [ ... ] } }
//
// The campaign's difficulty is its races' RivalPace (the share of its planned speed the AI
// racer drives at, 1 when absent), rising from race to race; side races all use sideRivalPace.
// Field names are OWMission's; absent fields keep the record's defaults, MissionIndex is the
// position in the list. Each call's voice is a clip registered under its "voice" name, as long
// as its subtitle lines together (the voice is spoken to fit them), with the file
// <voiceFolder>/<name>.wav that scripts/make-voices.py writes.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "missions/OWMission.h"
#include "platform/media/AudioClip.h"

namespace sl {

class Log;
class World;

struct Campaign {
    bool isLocalized = true;
    std::vector<OWMission> Missions;
    float SideRivalPace = 1.0f;  // the AI racer's pace in every side race
    // The closing call.
    std::string EndCallPic;
    std::vector<std::string> EndSubtitle;
    std::vector<std::string> EndSubtitleKeys;
    std::vector<float> EndSubtitleTime;
    AudioClipRef EndCallAudio;
};

// Reads a campaign table; voices go into clips. A kind that is not a mission kind's name keeps
// a value outside the enumeration (CampaignProblems reports it). A field of the wrong type
// keeps the record's default, with one line naming it; a file that cannot be read (or whose
// top is not an object) logs one line and gives an empty campaign.
Campaign ParseCampaign(const nlohmann::json& table, AudioClipLibrary& clips, Log& log,
                       std::string_view source = "campaign");
Campaign LoadCampaignFile(const std::filesystem::path& path, AudioClipLibrary& clips, Log& log);

// data/missions.json, read once per world; its voices are in the world's clip library.
const Campaign& GetCampaign(World& world);

// What the scene offers the campaign; a count of 0 is not checked.
struct CampaignLimits {
    size_t racePoints = 0;
    size_t scenarios = 0;
    size_t aiCars = 0;
    size_t playerCars = 0;
    size_t deliveryPoints = 0;
    size_t messageItems = 0;
    // Whether the current language has a term; unset: terms are not checked.
    std::function<bool(const std::string&)> hasTerm;
};

// Collects the campaign's problems, one line each; the mission kinds check their own fields of a
// record through it (MissionKind::CheckRecord).
struct CampaignCheck {
    const CampaignLimits& limits;
    std::vector<std::string>& out;

    // "<where>: <field> <value> is outside the <count> <what>"; a count of 0 is not checked.
    void Index(const std::string& where, const char* field, int32_t value, size_t count, const char* what);
    // A term that must exist in the current language (and must be set when required).
    void Term(const std::string& where, const char* field, const std::string& term, bool required);
    // A rival's pace: above 0, at most 1.
    void Pace(const std::string& where, const char* field, float value);
    // A call's voice and subtitle lists.
    void Call(const std::string& where, const AudioClipRef& voice, const std::vector<std::string>& keys,
              const std::vector<std::string>& texts, const std::vector<float>& delays, bool localized);
};

// Everything in the campaign that the calls and the settlement cannot play, one line each
// ("mission 3: RacePointIndex 7 is outside the 4 race points"): exactly one mission is marked
// last and it is the final one and a race; mission 2 is the message step that unlocks the map;
// every kind is a campaign kind; indices are inside the scene's lists; the rivals' paces are
// in (0, 1] and never fall from one race to the next; every call has a voice
// and as many lines, terms and durations, each duration above 0; every term exists.
std::vector<std::string> CampaignProblems(const Campaign& campaign, const CampaignLimits& limits);

}  // namespace sl
