// Reading the campaign table and checking it against the scene.
//
// Index:
//   [Reading]   ParseCampaign, LoadCampaignFile, GetCampaign
//   [Checking]  CampaignProblems

#include "missions/CampaignData.h"

#include <fstream>
#include <numeric>
#include <optional>

#include <nlohmann/json.hpp>

#include "missions/MissionKind.h"
#include "missions/MissionSetting.h"
#include "missions/MissionType.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/media/AudioSystem.h"

namespace sl {

// ============================================================================================
// [Reading]
// ============================================================================================

namespace {

struct Lines {
    std::vector<std::string> keys;
    std::vector<std::string> texts;
    std::vector<float> delays;
    float Length() const { return std::accumulate(delays.begin(), delays.end(), 0.0f); }
};

Lines ReadLines(const nlohmann::json& call) {
    Lines lines;
    if (auto it = call.find("subtitles"); it != call.end() && it->is_array()) {
        for (const auto& line : *it) {
            lines.keys.push_back(line.value("key", std::string()));
            lines.texts.push_back(line.value("text", std::string()));
            lines.delays.push_back(line.value("delay", 0.0f));
        }
    }
    return lines;
}

// The voice of a call, fitted to its lines.
AudioClipRef RegisterVoice(const nlohmann::json& call, const Lines& lines, const std::string& folder,
                           AudioClipLibrary& clips) {
    const std::string name = call.value("voice", std::string());
    if (name.empty()) return nullptr;
    return clips.Register(name, lines.Length(), folder + "/" + name + ".wav");
}

OWMission ReadMission(const nlohmann::json& j, int32_t index, const std::string& folder, AudioClipLibrary& clips,
                      Log& log, std::string_view source) {
    OWMission m;
    m.MissionIndex = index;
    m.PlayerPic = j.value("PlayerPic", m.PlayerPic);
    m.Reward = j.value("Reward", m.Reward);
    m.MissionTag = j.value("MissionTag", m.MissionTag);
    m.MissionName = j.value("MissionName", m.MissionName);
    m.NotificationText = j.value("NotificationText", m.NotificationText);
    m.RacePointIndex = j.value("RacePointIndex", m.RacePointIndex);
    m.AIIndex = j.value("AIIndex", m.AIIndex);
    m.ScenarioIndex = j.value("ScenarioIndex", m.ScenarioIndex);
    m.BoxTitle = j.value("BoxTitle", m.BoxTitle);
    m.BoxDescription = j.value("BoxDescription", m.BoxDescription);
    m.MissionIcon = j.value("MissionIcon", m.MissionIcon);
    m.DeliveryCarIndex = j.value("DeliveryCarIndex", m.DeliveryCarIndex);
    m.DeliveryPoint = j.value("DeliveryPoint", m.DeliveryPoint);
    m.HasEndNotification = j.value("HasEndNotification", m.HasEndNotification);
    m.MessageItemIndex = j.value("MessageItemIndex", m.MessageItemIndex);
    m.RankRequire = j.value("RankRequire", m.RankRequire);
    m.RequriedRank = j.value("RequriedRank", m.RequriedRank);
    m.HeatLevelRequire = j.value("HeatLevelRequire", m.HeatLevelRequire);
    m.RequiredHeatLevel = j.value("RequiredHeatLevel", m.RequiredHeatLevel);
    m.CarClassRequire = j.value("CarClassRequire", m.CarClassRequire);
    m.RequriedCarClass = j.value("RequriedCarClass", m.RequriedCarClass);
    m.isLastMission = j.value("isLastMission", m.isLastMission);

    const std::string kind = j.value("missionType", std::string("Race"));
    if (auto k = MissionTypeFromName<OWMissionType>(kind)) {
        m.missionType = *k;
    } else {
        m.missionType = static_cast<OWMissionType>(-1);
        log.Write(std::string(source) + ": mission " + std::to_string(index) + " has the unknown kind \"" + kind + "\"");
    }

    const Lines lines = ReadLines(j);
    m.SubtitleKeys = lines.keys;
    m.Subtitles = lines.texts;
    m.SubtitlesDelays = lines.delays;
    m.MissionAudio = RegisterVoice(j, lines, folder, clips);
    return m;
}

}  // namespace

Campaign ParseCampaign(const nlohmann::json& table, AudioClipLibrary& clips, Log& log, std::string_view source) {
    Campaign c;
    try {
        c.isLocalized = table.value("isLocalized", c.isLocalized);
        const std::string folder = table.value("voiceFolder", std::string("sounds/voice"));
        if (auto it = table.find("missions"); it != table.end() && it->is_array()) {
            int32_t index = 0;
            for (const auto& m : *it) c.Missions.push_back(ReadMission(m, index++, folder, clips, log, source));
        }
        if (auto it = table.find("endCall"); it != table.end() && it->is_object()) {
            const Lines lines = ReadLines(*it);
            c.EndCallPic = it->value("PlayerPic", std::string());
            c.EndSubtitleKeys = lines.keys;
            c.EndSubtitle = lines.texts;
            c.EndSubtitleTime = lines.delays;
            c.EndCallAudio = RegisterVoice(*it, lines, folder, clips);
        }
    } catch (const nlohmann::json::exception& e) {
        log.Write(std::string(source) + ": " + e.what() + "; the campaign is left empty");
        return Campaign{};
    }
    return c;
}

Campaign LoadCampaignFile(const std::filesystem::path& path, AudioClipLibrary& clips, Log& log) {
    std::ifstream in(path);
    if (!in) {
        log.Write("Campaign: cannot read " + path.string() + "; the campaign is missing");
        return Campaign{};
    }
    try {
        return ParseCampaign(nlohmann::json::parse(in), clips, log, path.filename().string());
    } catch (const nlohmann::json::exception& e) {
        log.Write("Campaign: " + path.string() + ": " + e.what() + "; the campaign is missing");
        return Campaign{};
    }
}

namespace {
struct CampaignSlot {
    std::optional<Campaign> campaign;
};
}  // namespace

const Campaign& GetCampaign(World& world) {
    CampaignSlot& slot = world.Static<CampaignSlot>();
    if (!slot.campaign)
        slot.campaign = LoadCampaignFile(Localization::DataDir() / "missions.json", GetAudio(world).Clips(),
                                         world.GetLog());
    return *slot.campaign;
}

// ============================================================================================
// [Checking]
// ============================================================================================

void CampaignCheck::Index(const std::string& where, const char* field, int32_t value, size_t count,
                          const char* what) {
    if (count == 0) return;
    if (value < 0 || value >= static_cast<int32_t>(count))
        out.push_back(where + ": " + field + " " + std::to_string(value) + " is outside the " + std::to_string(count) +
                      " " + what);
}

void CampaignCheck::Term(const std::string& where, const char* field, const std::string& term, bool required) {
    if (term.empty()) {
        if (required) out.push_back(where + ": " + field + " has no term");
        return;
    }
    if (limits.hasTerm && !limits.hasTerm(term)) out.push_back(where + ": " + field + " term \"" + term + "\" is missing");
}

void CampaignCheck::Call(const std::string& where, const AudioClipRef& voice, const std::vector<std::string>& keys,
                         const std::vector<std::string>& texts, const std::vector<float>& delays, bool localized) {
    if (!voice) out.push_back(where + ": the call has no voice");
    if (delays.empty()) out.push_back(where + ": the call has no subtitles");
    if (keys.size() != delays.size() || texts.size() != delays.size())
        out.push_back(where + ": subtitle lines, terms and durations differ in number");
    for (size_t i = 0; i < delays.size(); ++i)
        if (!(delays[i] > 0.0f)) out.push_back(where + ": subtitle " + std::to_string(i) + " lasts no time");
    for (size_t i = 0; i < keys.size(); ++i) {
        if (localized) Term(where, "subtitle", keys[i], true);
        if (!localized && i < texts.size() && texts[i].empty())
            out.push_back(where + ": subtitle " + std::to_string(i) + " has no text");
    }
}

std::vector<std::string> CampaignProblems(const Campaign& campaign, const CampaignLimits& limits) {
    std::vector<std::string> out;
    CampaignCheck check{limits, out};
    const auto& missions = campaign.Missions;
    if (missions.empty()) {
        out.push_back("the campaign has no missions");
        return out;
    }

    int lastCount = 0;
    for (size_t i = 0; i < missions.size(); ++i) {
        const OWMission& m = missions[i];
        const std::string where = "mission " + std::to_string(i);
        if (m.isLastMission) {
            ++lastCount;
            if (i + 1 != missions.size()) out.push_back(where + ": marked last, but missions follow it");
            if (m.missionType != OWMissionType::Race) out.push_back(where + ": the last mission is not a race");
        }
        // The record's kind checks its own fields; a kind that no campaign call offers is refused.
        const std::optional<MissionType> type = ConvertMissionType<MissionType>(m.missionType);
        const MissionKind* kind = type ? MissionKinds::Builtin().Find(*type) : nullptr;
        if (!kind || !kind->IsCampaignKind())
            out.push_back(where + ": its kind is not a campaign kind");
        else
            kind->CheckRecord(m, where, check);
        const bool hasRacePoint = kind && kind->IsCampaignKind() && kind->HasRacePoint();
        if (hasRacePoint) {
            check.Index(where, "RacePointIndex", m.RacePointIndex, limits.racePoints, "race points");
            check.Term(where, "BoxTitle", m.BoxTitle, true);
            check.Term(where, "BoxDescription", m.BoxDescription, true);
        }
        check.Term(where, "MissionTag", m.MissionTag, true);
        check.Term(where, "NotificationText", m.NotificationText, true);
        if (m.MissionName.empty()) out.push_back(where + ": it has no name");
        if (m.PlayerPic.empty()) out.push_back(where + ": it has no portrait");
        check.Call(where, m.MissionAudio, m.SubtitleKeys, m.Subtitles, m.SubtitlesDelays, campaign.isLocalized);
    }
    if (lastCount != 1)
        out.push_back(std::to_string(lastCount) + " missions are marked last; the campaign needs exactly one");

    const auto mapStep = static_cast<size_t>(MissionSetting::kMapUnlockMission);
    if (missions.size() <= mapStep || missions[mapStep].missionType != OWMissionType::Message)
        out.push_back("mission " + std::to_string(mapStep) + " must be the message step that unlocks the map");

    if (campaign.EndCallPic.empty()) out.push_back("closing call: it has no portrait");
    check.Term("closing call", "name", "UNDERGROUND KING", true);
    check.Term("closing call", "tag line", "Congrats!", true);
    check.Call("closing call", campaign.EndCallAudio, campaign.EndSubtitleKeys, campaign.EndSubtitle,
               campaign.EndSubtitleTime, campaign.isLocalized);
    return out;
}

}  // namespace sl
