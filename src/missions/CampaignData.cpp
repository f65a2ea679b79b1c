// Reading the campaign table and checking it against the scene.
//
// Index:
//   [Reading]   ParseCampaign, LoadCampaignFile, GetCampaign
//   [Checking]  CampaignProblems

#include "missions/CampaignData.h"

#include <numeric>
#include <optional>

#include <nlohmann/json.hpp>

#include "missions/MissionKind.h"
#include "missions/MissionSetting.h"
#include "missions/MissionType.h"
#include "platform/DataFile.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/media/AudioSystem.h"

namespace sl {

// ============================================================================================
// [Reading]
// ============================================================================================

namespace {

// One call's subtitles as three parallel lists: entry i of each describes the same line.
// ReadMission and ReadCampaign copy the lists into their records, and RegisterVoice uses the total
// length.
struct Lines {
    std::vector<std::string> keys;
    std::vector<std::string> texts;
    std::vector<float> delays;
    // Seconds the whole call lasts: delays of 3.0 and 2.5 give 5.5, an empty list 0. The start
    // value must be a float, since an int 0 would cut the fraction at every addition.
    float Length() const { return std::accumulate(delays.begin(), delays.end(), 0.0f); }
};

Lines ReadLines(const DataNode& call) {
    Lines lines;
    for (const DataNode& line : call.List("subtitles")) {
        // A missing field still adds an entry, an empty string or 0, so the lists stay aligned.
        // CampaignCheck::Call reports the zero delay later.
        lines.keys.push_back(line.Text("key", std::string()));
        lines.texts.push_back(line.Text("text", std::string()));
        lines.delays.push_back(line.Number("delay", 0.0f));
    }
    return lines;
}

// The voice of a call, fitted to its lines.
AudioClipRef RegisterVoice(const DataNode& call, const Lines& lines, const std::string& folder,
                           AudioClipLibrary& clips) {
    // A call without a voice name gets a null clip, which CampaignCheck::Call reports as having no
    // voice.
    const std::string name = call.Text("voice", std::string());
    if (name.empty()) return nullptr;
    // The folder "sounds/voice" and the name "VoiceCall00" give "sounds/voice/VoiceCall00.wav".
    return clips.Register(name, lines.Length(), folder + "/" + name + ".wav");
}

// Each optional field passes its current value as the fallback, so an absent key keeps the default
// of a fresh OWMission. Doubtful values are kept rather than dropped here, and CampaignProblems
// judges them afterwards.
OWMission ReadMission(const DataNode& j, int32_t index, const std::string& folder, AudioClipLibrary& clips,
                      Log& log, std::string_view source) {
    OWMission m;
    m.MissionIndex = index;
    m.PlayerPic = j.Text("PlayerPic", m.PlayerPic);
    m.Reward = j.Int("Reward", m.Reward, 0, DataNode::kAnyInt);
    m.MissionTag = j.Text("MissionTag", m.MissionTag);
    m.MissionName = j.Text("MissionName", m.MissionName);
    m.NotificationText = j.Text("NotificationText", m.NotificationText);
    // Indices are checked against the scene's lists (CampaignProblems), not here.
    m.RacePointIndex = j.Int("RacePointIndex", m.RacePointIndex);
    m.AIIndex = j.Int("AIIndex", m.AIIndex);
    m.ScenarioIndex = j.Int("ScenarioIndex", m.ScenarioIndex);
    // Checked with the rest of the record (RaceMission::CheckRecord), so a bad pace is named there.
    m.RivalPace = j.Number("RivalPace", m.RivalPace);
    m.BoxTitle = j.Text("BoxTitle", m.BoxTitle);
    m.BoxDescription = j.Text("BoxDescription", m.BoxDescription);
    m.MissionIcon = j.Text("MissionIcon", m.MissionIcon);
    m.DeliveryCarIndex = j.Int("DeliveryCarIndex", m.DeliveryCarIndex);
    m.DeliveryPoint = j.Int("DeliveryPoint", m.DeliveryPoint);
    m.HasEndNotification = j.Flag("HasEndNotification", m.HasEndNotification);
    m.MessageItemIndex = j.Int("MessageItemIndex", m.MessageItemIndex);
    m.RankRequire = j.Flag("RankRequire", m.RankRequire);
    m.RequriedRank = j.Int("RequriedRank", m.RequriedRank);
    m.HeatLevelRequire = j.Flag("HeatLevelRequire", m.HeatLevelRequire);
    m.RequiredHeatLevel = j.Int("RequiredHeatLevel", m.RequiredHeatLevel);
    m.CarClassRequire = j.Flag("CarClassRequire", m.CarClassRequire);
    m.RequriedCarClass = j.Text("RequriedCarClass", m.RequriedCarClass);
    m.isLastMission = j.Flag("isLastMission", m.isLastMission);

    const std::string kind = j.Text("missionType", std::string("Race"));
    if (auto k = MissionTypeFromName<OWMissionType>(kind)) {
        m.missionType = *k;
    } else {
        // The mission stays in the list with an impossible kind. Dropping it would shift the
        // MissionIndex of every mission after it.
        m.missionType = static_cast<OWMissionType>(-1);
        log.Write(std::string(source) + ": mission " + std::to_string(index) + " has the unknown kind \"" + kind + "\"");
    }

    // The lines are read before the voice, because the clip is registered with their total length.
    const Lines lines = ReadLines(j);
    m.SubtitleKeys = lines.keys;
    m.Subtitles = lines.texts;
    m.SubtitlesDelays = lines.delays;
    m.MissionAudio = RegisterVoice(j, lines, folder, clips);
    return m;
}

Campaign ReadCampaign(const DataNode& table, AudioClipLibrary& clips, Log& log, std::string_view source) {
    Campaign c;
    c.isLocalized = table.Flag("isLocalized", c.isLocalized);
    const std::string folder = table.Text("voiceFolder", std::string("sounds/voice"));
    c.SideRivalPace = table.Number("sideRivalPace", c.SideRivalPace);
    int32_t index = 0;
    // The index counts list positions from 0, so reordering the table renumbers the missions.
    for (const DataNode& m : table.List("missions")) c.Missions.push_back(ReadMission(m, index++, folder, clips, log, source));
    // Without this section the closing fields stay empty, and CampaignProblems then reports the
    // missing portrait, voice and subtitles.
    if (table.Has("endCall")) {
        const DataNode call = table.Section("endCall");
        const Lines lines = ReadLines(call);
        c.EndCallPic = call.Text("PlayerPic", std::string());
        c.EndSubtitleKeys = lines.keys;
        c.EndSubtitle = lines.texts;
        c.EndSubtitleTime = lines.delays;
        c.EndCallAudio = RegisterVoice(call, lines, folder, clips);
    }
    return c;
}

}  // namespace

Campaign ParseCampaign(const nlohmann::json& table, AudioClipLibrary& clips, Log& log, std::string_view source) {
    const DataFile file = DataFile::Wrap(table, std::string(source), log, {}, "the campaign is left empty");
    return ReadCampaign(file.Root(), clips, log, source);
}

Campaign LoadCampaignFile(const std::filesystem::path& path, AudioClipLibrary& clips, Log& log) {
    const DataFile file = DataFile::Read(path, log, "Campaign", "the campaign is missing");
    // Log lines about a mission name the file only, without its directory.
    return ReadCampaign(file.Root(), clips, log, path.filename().string());
}

namespace {
// Holds the campaign for GetCampaign. The optional tells "not read yet" from "read but empty", so
// a file that could not be read is not tried again on every call.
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
    // Valid values run from 0 to count - 1: with a count of 4, 3 passes and 4 is reported. The
    // cast keeps the comparison signed.
    if (value < 0 || value >= static_cast<int32_t>(count))
        out.push_back(where + ": " + field + " " + std::to_string(value) + " is outside the " + std::to_string(count) +
                      " " + what);
}

void CampaignCheck::Term(const std::string& where, const char* field, const std::string& term, bool required) {
    // An empty term is never looked up: it is a problem when required and accepted otherwise.
    if (term.empty()) {
        if (required) out.push_back(where + ": " + field + " has no term");
        return;
    }
    if (limits.hasTerm && !limits.hasTerm(term)) out.push_back(where + ": " + field + " term \"" + term + "\" is missing");
}

void CampaignCheck::Pace(const std::string& where, const char* field, float value) {
    // Written as a negated range so that NaN, which fails every comparison, is reported too. 0 is
    // refused and 1 accepted.
    if (!(value > 0.0f && value <= 1.0f))
        out.push_back(where + ": " + field + " " + std::to_string(value) + " is outside (0, 1]");
}

void CampaignCheck::Call(const std::string& where, const AudioClipRef& voice, const std::vector<std::string>& keys,
                         const std::vector<std::string>& texts, const std::vector<float>& delays, bool localized) {
    // No check returns early, so one call can add several lines: an empty one lacks both voice and
    // subtitles.
    if (!voice) out.push_back(where + ": the call has no voice");
    if (delays.empty()) out.push_back(where + ": the call has no subtitles");
    if (keys.size() != delays.size() || texts.size() != delays.size())
        out.push_back(where + ": subtitle lines, terms and durations differ in number");
    for (size_t i = 0; i < delays.size(); ++i)
        if (!(delays[i] > 0.0f)) out.push_back(where + ": subtitle " + std::to_string(i) + " lasts no time");
    // A localized campaign needs a term for each line, any other a plain text. The lists may
    // differ in length here, hence the bound on texts.
    for (size_t i = 0; i < keys.size(); ++i) {
        if (localized) Term(where, "subtitle", keys[i], true);
        if (!localized && i < texts.size() && texts[i].empty())
            out.push_back(where + ": subtitle " + std::to_string(i) + " has no text");
    }
}

// Walks the missions once, carrying the last race and the number of last marks along, then checks
// what concerns the campaign as a whole. Problems are collected in that order and do not stop the
// walk; only an empty mission list returns at once.
std::vector<std::string> CampaignProblems(const Campaign& campaign, const CampaignLimits& limits) {
    std::vector<std::string> out;
    // Holds references to limits and out, so what the mission kinds report through it lands in the
    // same list, between the lines written here.
    CampaignCheck check{limits, out};
    const auto& missions = campaign.Missions;
    if (missions.empty()) {
        out.push_back("the campaign has no missions");
        return out;
    }

    int lastCount = 0;
    // The campaign gets harder as it goes: no race's rival is slower than an earlier one's.
    const OWMission* lastRace = nullptr;
    for (size_t i = 0; i < missions.size(); ++i) {
        const OWMission& m = missions[i];
        const std::string where = "mission " + std::to_string(i);
        if (m.missionType == OWMissionType::Race) {
            // Equal paces pass: 0.8, 0.8, 0.9 gives no line, while 0.8 followed by 0.7 gives one.
            if (lastRace && m.RivalPace < lastRace->RivalPace)
                out.push_back(where + ": RivalPace " + std::to_string(m.RivalPace) + " is below mission " +
                              std::to_string(lastRace->MissionIndex) + "'s " + std::to_string(lastRace->RivalPace));
            // Moves on even after a drop, so each race is compared with the race just before it:
            // 0.8, 0.7, 0.75 is reported once, for the 0.7. Missions of other kinds in between are
            // skipped.
            lastRace = &m;
        }
        if (m.isLastMission) {
            ++lastCount;
            // Each misplaced mark is reported where it stands; the total is judged after the loop,
            // which also catches a campaign with no mark at all.
            if (i + 1 != missions.size()) out.push_back(where + ": marked last, but missions follow it");
            if (m.missionType != OWMissionType::Race) out.push_back(where + ": the last mission is not a race");
        }
        // The record's kind checks its own fields; a kind that no campaign call offers is refused.
        const std::optional<MissionType> type = ConvertMissionType<MissionType>(m.missionType);
        // A kind that cannot be converted leaves type empty and kind null, so the test below
        // refuses it before anything is called on it.
        const MissionKind* kind = type ? MissionKinds::Builtin().Find(*type) : nullptr;
        if (!kind || !kind->IsCampaignKind())
            out.push_back(where + ": its kind is not a campaign kind");
        else
            kind->CheckRecord(m, where, check);
        // Repeats the campaign test so that a refused kind gets no further lines about race points
        // or box texts. The && order also guards against a null kind.
        const bool hasRacePoint = kind && kind->IsCampaignKind() && kind->HasRacePoint();
        if (hasRacePoint) {
            check.Index(where, "RacePointIndex", m.RacePointIndex, limits.racePoints, "race points");
            check.Term(where, "BoxTitle", m.BoxTitle, true);
            check.Term(where, "BoxDescription", m.BoxDescription, true);
        }
        // From here on the checks apply to every mission, even one whose kind was refused.
        check.Term(where, "MissionTag", m.MissionTag, true);
        check.Term(where, "NotificationText", m.NotificationText, true);
        if (m.MissionName.empty()) out.push_back(where + ": it has no name");
        if (m.PlayerPic.empty()) out.push_back(where + ": it has no portrait");
        check.Call(where, m.MissionAudio, m.SubtitleKeys, m.Subtitles, m.SubtitlesDelays, campaign.isLocalized);
    }
    if (lastCount != 1)
        out.push_back(std::to_string(lastCount) + " missions are marked last; the campaign needs exactly one");

    const auto mapStep = static_cast<size_t>(MissionSetting::kMapUnlockMission);
    // The size is tested first, because a campaign of exactly mapStep missions ends at index
    // mapStep - 1 and has no element to look at.
    if (missions.size() <= mapStep || missions[mapStep].missionType != OWMissionType::Message)
        out.push_back("mission " + std::to_string(mapStep) + " must be the message step that unlocks the map");

    check.Pace("side races", "sideRivalPace", campaign.SideRivalPace);

    if (campaign.EndCallPic.empty()) out.push_back("closing call: it has no portrait");
    // These two terms are fixed here rather than read from the table, so the check tells whether
    // the current language has them.
    check.Term("closing call", "name", "UNDERGROUND KING", true);
    check.Term("closing call", "tag line", "Congrats!", true);
    check.Call("closing call", campaign.EndCallAudio, campaign.EndSubtitleKeys, campaign.EndSubtitle,
               campaign.EndSubtitleTime, campaign.isLocalized);
    return out;
}

}  // namespace sl
