// The campaign table: how it is read, what the check finds in a broken one, and that the
// shipped campaign is playable in the city, in every language, with voices of the right length.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "content/Scenes.h"
#include "missions/CampaignData.h"
#include "missions/OWMissionManager.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/media/AudioClip.h"
#include "world/GameplayManager.h"

namespace sl {
namespace {

// Checks the campaign table in three stages: small JSON literals go through ParseCampaign, a sound
// hand-built campaign is broken one fault at a time for CampaignProblems, and the campaign of the
// loaded OpenWorld scene goes through that same check. The parsing tests read their complaints
// from a Log, while the check returns a list of strings, searched by fragment so that a row quotes
// only the telling part of a message. GoodCampaign and SmallCity are a matched pair: every index
// and term in the one must fit the limits of the other, so change them together.
bool AnyContains(const std::vector<std::string>& lines, const std::string& fragment) {
    for (const std::string& line : lines)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

// ---- Reading ----------------------------------------------------------------------------------

TEST(CampaignData, ReadsTheRecordsAndRegistersEachVoiceAsLongAsItsLines) {
    // The first record fills the fields under test, and the second gives only its kind and the
    // last-mission flag, so one parse covers both reading and defaults.
    const auto table = nlohmann::json::parse(R"({
        "isLocalized": false, "voiceFolder": "voices",
        "missions": [
          {"missionType": "Delivery", "MissionName": "Parcel", "PlayerPic": "PortraitMara", "Reward": 2000,
           "MissionTag": "Tag", "NotificationText": "Notice", "RacePointIndex": 2, "DeliveryCarIndex": 3,
           "DeliveryPoint": 1, "HasEndNotification": true, "CarClassRequire": true, "RequriedCarClass": "B",
           "voice": "VoiceParcel",
           "subtitles": [{"key": "K0", "text": "Hello", "delay": 2.5}, {"key": "K1", "text": "Bye", "delay": 1.25}]},
          {"missionType": "Race", "isLastMission": true}
        ],
        "endCall": {"PlayerPic": "PortraitRico", "voice": "VoiceEnd", "subtitles": [{"key": "E", "text": "Done", "delay": 2}]}
    })");
    AudioClipLibrary clips;
    Log log;
    const Campaign c = ParseCampaign(table, clips, log);
    ASSERT_EQ(c.Missions.size(), 2u);
    EXPECT_FALSE(c.isLocalized);
    const OWMission& m = c.Missions[0];
    EXPECT_EQ(m.missionType, OWMissionType::Delivery);
    EXPECT_EQ(m.MissionName, "Parcel");
    EXPECT_EQ(m.Reward, 2000);
    EXPECT_EQ(m.RacePointIndex, 2);
    EXPECT_EQ(m.DeliveryCarIndex, 3);
    EXPECT_EQ(m.DeliveryPoint, 1);
    EXPECT_TRUE(m.HasEndNotification);
    EXPECT_TRUE(m.CarClassRequire);
    EXPECT_EQ(m.RequriedCarClass, "B");
    EXPECT_EQ(m.SubtitleKeys, (std::vector<std::string>{"K0", "K1"}));
    EXPECT_EQ(m.Subtitles, (std::vector<std::string>{"Hello", "Bye"}));
    // 2.5 and 1.25 have exact binary forms, so the float lists can be compared with plain
    // equality.
    EXPECT_EQ(m.SubtitlesDelays, (std::vector<float>{2.5f, 1.25f}));
    ASSERT_TRUE(m.MissionAudio);
    // The clip's length is the sum of the subtitle delays: 2.5 + 1.25 = 3.75 seconds.
    EXPECT_FLOAT_EQ(m.MissionAudio->length, 3.75f);
    // The path is built from the table's voiceFolder, the record's voice name and a .wav ending.
    EXPECT_EQ(m.MissionAudio->file, "voices/VoiceParcel.wav");
    // The library must hand out the very clip the mission holds, found by the bare voice name
    // without folder or ending.
    EXPECT_EQ(clips.Find("VoiceParcel"), m.MissionAudio);
    // Absent fields keep the record's defaults; the number is the position.
    const OWMission& last = c.Missions[1];
    // Positions count from zero, so the second record gets 1 although the table gives no number.
    EXPECT_EQ(last.MissionIndex, 1);
    EXPECT_TRUE(last.isLastMission);
    EXPECT_EQ(last.Reward, 0);
    // A record without a voice gets a null clip, so code that plays calls has to test for it.
    EXPECT_FALSE(last.MissionAudio);
    EXPECT_EQ(c.EndCallPic, "PortraitRico");
    ASSERT_TRUE(c.EndCallAudio);
    EXPECT_FLOAT_EQ(c.EndCallAudio->length, 2.0f);
    // Absent fields are normal: the nearly empty second record must not put a single line in the
    // log.
    EXPECT_TRUE(log.Lines().empty());
}

// One bad field must not cost the whole record. The log line gives the field's full path, with
// zero-based positions, so the author of a table can find the entry.
TEST(CampaignData, AFieldOfTheWrongTypeKeepsItsDefaultAndNamesItself) {
    struct Case {
        const char* name;
        const char* text;
        const char* field;
    };
    const Case cases[] = {
        {"a reward as text", R"({"missions": [{"MissionName": "Kept", "Reward": "lots"}]})", "missions[0].Reward"},
        {"a delay as text", R"({"missions": [{"MissionName": "Kept", "subtitles": [{"delay": "long"}]}]})",
         "missions[0].subtitles[0].delay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioClipLibrary clips;
        Log log;
        const Campaign campaign = ParseCampaign(nlohmann::json::parse(c.text), clips, log);
        ASSERT_EQ(campaign.Missions.size(), 1u);
        EXPECT_EQ(campaign.Missions[0].MissionName, "Kept");
        // Holds in both rows for different reasons: the first has a reward of the wrong type, the
        // second has none at all.
        EXPECT_EQ(campaign.Missions[0].Reward, 0);
        // Exactly one line: the fault is reported once, and the fields that are merely absent add
        // nothing.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find(c.field), std::string::npos) << log.Lines()[0];
    }
}

TEST(CampaignData, ATableThatCannotBeReadGivesAnEmptyCampaignAndOneLine) {
    AudioClipLibrary clips;
    Log log;
    // An array parses as JSON but is not the object a campaign needs, so this covers a wrong
    // shape, and the next call covers a file that is not there.
    EXPECT_TRUE(ParseCampaign(nlohmann::json::array(), clips, log).Missions.empty());
    EXPECT_TRUE(LoadCampaignFile("/nonexistent/missions.json", clips, log).Missions.empty());
    // Both calls write to the same log, so two lines means one from each.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.Contains("missing"));
}

// The rivals' paces as read: each race's own, 1 where the record has none, the side races' own.
TEST(CampaignData, ReadsEachRacesRivalPaceAndTheSideRacesPace) {
    const auto table = nlohmann::json::parse(R"({"sideRivalPace": 0.75, "missions": [
        {"missionType": "Race", "RivalPace": 0.8}, {"missionType": "Garage"},
        {"missionType": "Race", "RivalPace": 0.95}, {"missionType": "Race"}]})");
    AudioClipLibrary clips;
    Log log;
    const Campaign c = ParseCampaign(table, clips, log);
    ASSERT_EQ(c.Missions.size(), 4u);
    // Matched by position: missions 1 (a garage step) and 3 (a race) give no pace and so read as
    // 1.
    const float expected[] = {0.8f, 1.0f, 0.95f, 1.0f};
    for (size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(c.Missions[i].RivalPace, expected[i]) << "mission " << i;
    EXPECT_FLOAT_EQ(c.SideRivalPace, 0.75f);
    // The default of the side races needs its own parse, because the table above sets 0.75.
    EXPECT_FLOAT_EQ(ParseCampaign(nlohmann::json::object(), clips, log).SideRivalPace, 1.0f);
}

// ---- Checking ---------------------------------------------------------------------------------

// A small campaign that passes, and one fault put into it per row.
Campaign GoodCampaign() {
    // Every kind gets the same full set of fields, so a row can change a mission's kind without
    // also leaving a text or voice missing.
    auto make = [](OWMissionType kind) {
        OWMission m;
        m.missionType = kind;
        m.MissionName = "Name";
        m.PlayerPic = "Portrait";
        m.MissionTag = "Tag";
        m.NotificationText = "Notice";
        m.BoxTitle = "Box";
        m.BoxDescription = "Box";
        // Keys, texts and delays are parallel lists, one entry per spoken line, and the check
        // reports them when their lengths differ.
        m.SubtitleKeys = {"Line"};
        m.Subtitles = {"Line"};
        m.SubtitlesDelays = {2.0f};
        // As long as the single 2-second line, the same rule the parser follows.
        m.MissionAudio = MakeAudioClip("Voice", 2.0f);
        return m;
    };
    Campaign c;
    // The order matters: the message step has to stand at index 2, and the mission marked last has
    // to be a race at the end.
    c.Missions = {make(OWMissionType::Race), make(OWMissionType::Delivery), make(OWMissionType::Message),
                  make(OWMissionType::CopSmash), make(OWMissionType::Race)};
    c.Missions.back().isLastMission = true;
    c.EndCallPic = "Portrait";
    c.EndSubtitleKeys = {"Line"};
    c.EndSubtitle = {"Line"};
    c.EndSubtitleTime = {2.0f};
    c.EndCallAudio = MakeAudioClip("End", 2.0f);
    return c;
}

// Limits are counts, so valid indexes run from 0 to one less: with 2 race points, 0 and 1 pass and
// 2 is the first that fails.
CampaignLimits SmallCity() {
    CampaignLimits limits;
    limits.racePoints = 2;
    limits.scenarios = 2;
    limits.aiCars = 3;
    limits.playerCars = 3;
    limits.deliveryPoints = 2;
    limits.messageItems = 1;
    // The mission name and portrait used by GoodCampaign are left out on purpose: the check passes
    // without them, so they are not looked up as terms.
    const std::set<std::string> terms{"Tag", "Notice", "Box", "Line", "UNDERGROUND KING", "Congrats!"};
    // The set is captured by value because the function lives on in the returned limits after this
    // local is gone.
    limits.hasTerm = [terms](const std::string& t) { return terms.count(t) > 0; };
    return limits;
}

TEST(CampaignData, TheCheckNamesWhatTheCallsCannotPlay) {
    // The unbroken campaign must be free of problems first, or a row below could match a message
    // that its own fault did not cause.
    ASSERT_TRUE(CampaignProblems(GoodCampaign(), SmallCity()).empty());
    struct Case {
        const char* name;
        std::function<void(Campaign&)> breakIt;
        const char* problem;
    };
    // Index rows mostly use the first value past the end, such as AIIndex 3 with 3 cars, where an
    // off-by-one comparison would show. The pace rows cover zero, above 1, negative, and a drop
    // from 0.9 to 0.8, which is blamed on the later race.
    const Case cases[] = {
        {"no mission marked last", [](Campaign& c) { c.Missions[4].isLastMission = false; }, "0 missions are marked last"},
        {"two marked last", [](Campaign& c) { c.Missions[0].isLastMission = true; }, "missions follow it"},
        {"the last is no race", [](Campaign& c) { c.Missions[4].missionType = OWMissionType::CopSmash; },
         "the last mission is not a race"},
        {"no map step at 2", [](Campaign& c) { c.Missions[2].missionType = OWMissionType::Race; },
         "mission 2 must be the message step"},
        {"a side kind in the campaign", [](Campaign& c) { c.Missions[3].missionType = OWMissionType::SideRace; },
         "mission 3: its kind is not a campaign kind"},
        {"race point outside the city", [](Campaign& c) { c.Missions[1].RacePointIndex = 2; },
         "mission 1: RacePointIndex 2 is outside the 2 race points"},
        {"course outside the city", [](Campaign& c) { c.Missions[0].ScenarioIndex = -1; }, "ScenarioIndex -1"},
        {"AI car outside the roster", [](Campaign& c) { c.Missions[0].AIIndex = 3; }, "AIIndex 3"},
        {"delivery car outside the roster", [](Campaign& c) { c.Missions[1].DeliveryCarIndex = 9; },
         "DeliveryCarIndex 9"},
        {"delivery point outside the city", [](Campaign& c) { c.Missions[1].DeliveryPoint = 2; }, "DeliveryPoint 2"},
        {"message item outside the list", [](Campaign& c) { c.Missions[2].MessageItemIndex = 1; },
         "MessageItemIndex 1"},
        {"a line without a duration", [](Campaign& c) { c.Missions[0].SubtitlesDelays.clear(); },
         "differ in number"},
        {"a line that lasts no time", [](Campaign& c) { c.Missions[3].SubtitlesDelays = {0.0f}; }, "lasts no time"},
        {"a call without a voice", [](Campaign& c) { c.Missions[1].MissionAudio.reset(); }, "has no voice"},
        {"a term in no language", [](Campaign& c) { c.Missions[0].SubtitleKeys = {"Nowhere"}; },
         "term \"Nowhere\" is missing"},
        {"a race point without its box", [](Campaign& c) { c.Missions[3].BoxTitle.clear(); }, "BoxTitle has no term"},
        {"a closing call without lines", [](Campaign& c) { c.EndSubtitleTime.clear(); }, "closing call: the call has no subtitles"},
        {"no missions", [](Campaign& c) { c.Missions.clear(); }, "no missions"},
        {"a rival that never moves", [](Campaign& c) { c.Missions[0].RivalPace = 0.0f; }, "mission 0: RivalPace 0.0"},
        {"a rival above full pace", [](Campaign& c) { c.Missions[4].RivalPace = 1.2f; }, "mission 4: RivalPace 1.2"},
        {"a later race easier", [](Campaign& c) { c.Missions[0].RivalPace = 0.9f; c.Missions[4].RivalPace = 0.8f; },
         "mission 4: RivalPace 0.8"},
        {"side races off the scale", [](Campaign& c) { c.SideRivalPace = -1.0f; }, "side races: sideRivalPace -1.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh campaign for each row keeps the faults from piling up.
        Campaign broken = GoodCampaign();
        c.breakIt(broken);
        const auto problems = CampaignProblems(broken, SmallCity());
        // One fault may raise several problems, so the expected one can stand anywhere in the
        // list; on failure only the first is printed.
        EXPECT_TRUE(AnyContains(problems, c.problem)) << (problems.empty() ? "no problem found" : problems.front());
    }
}

// ---- The shipped campaign -----------------------------------------------------------------

// The campaign the city is built with: enough of every kind, the map step at 2, one last
// mission and it is a race, every index and term good in every language, and each voice file
// the build wrote exactly as long as its clip.
TEST(CampaignData, TheShippedCampaignIsPlayableInTheCity) {
    World world(1);
    // Scenes are loaded by name, so they have to be registered before Load can find OpenWorld.
    content::RegisterScenes(world);
    ASSERT_TRUE(world.Scenes().Load("OpenWorld"));
    // Loading may log other things; only lines with this campaign prefix count as failures, and
    // each is printed whole.
    for (const std::string& line : world.GetLog().Lines())
        EXPECT_EQ(line.find("OpenWorld: the campaign"), std::string::npos) << line;
    const auto* calls = world.FindComponent<OWMissionManager>();
    const auto* hub = world.FindComponent<GameplayManager>();
    ASSERT_TRUE(calls && hub);
    const Campaign& campaign = GetCampaign(world);

    ASSERT_GE(campaign.Missions.size(), 12u);
    // Comparing whole sets works both ways: each of the five kinds must occur at least once, and
    // no other kind, such as SideRace, may slip in.
    std::set<OWMissionType> kinds;
    for (const OWMission& m : campaign.Missions) kinds.insert(m.missionType);
    EXPECT_EQ(kinds, (std::set<OWMissionType>{OWMissionType::Race, OWMissionType::Delivery, OWMissionType::CopSmash,
                                              OWMissionType::Garage, OWMissionType::Message}));

    // The limits are counted from the loaded scene and not written down here, so taking a race
    // point or car out of the city exposes a mission that still refers to it.
    CampaignLimits limits;
    limits.racePoints = calls->MissionRacePonts.size();
    limits.scenarios = hub->raceData.size();
    limits.aiCars = hub->AICars.size();
    limits.playerCars = hub->PlayerCars.size();
    limits.deliveryPoints = hub->DeliveryPickups.size();
    limits.messageItems = calls->MessageItem.size();
    Localization& strings = GetLocalization(world);
    // Captures the service by reference, so each lookup sees the language chosen at that moment
    // and the same limits serve every pass of the loop below.
    limits.hasTerm = [&strings](const std::string& t) { return strings.HasTerm(t); };
    ASSERT_GE(strings.Languages().size(), 2u);
    for (const std::string& language : strings.Languages()) {
        SCOPED_TRACE(language);
        // SetLanguage may return false when the language is already the current one, so being
        // there already counts as success.
        ASSERT_TRUE(strings.SetLanguage(language) || strings.CurrentLanguage() == language);
        for (const std::string& problem : CampaignProblems(campaign, limits)) ADD_FAILURE() << problem;
    }

    // The voice speaks the English subtitles: the plain lines are the English terms.
    ASSERT_TRUE(strings.SetLanguage("en") || strings.CurrentLanguage() == "en");
    // Stops at the shorter of the two lists to stay in range; a difference in length has already
    // been reported by the check above.
    for (const OWMission& m : campaign.Missions)
        for (size_t i = 0; i < m.SubtitleKeys.size() && i < m.Subtitles.size(); ++i)
            EXPECT_EQ(strings.Translate(m.SubtitleKeys[i]), m.Subtitles[i]) << m.SubtitleKeys[i];

    // The closing call belongs to no mission, so its voice is added by hand ahead of the missions'
    // own.
    std::vector<AudioClipRef> voices{campaign.EndCallAudio};
    for (const OWMission& m : campaign.Missions) voices.push_back(m.MissionAudio);
    std::set<std::string> names;
    for (const AudioClipRef& voice : voices) {
        ASSERT_TRUE(voice);
        // The insert reports false for a name already in the set, which catches two calls sharing
        // one voice.
        EXPECT_TRUE(names.insert(voice->name).second) << voice->name << " is used twice";
        const auto path = Localization::DataDir() / voice->file;
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            ADD_FAILURE() << path << " was not made by the build (scripts/make-voices.py)";
            // Goes on to the next voice, so one run names every file that is absent.
            continue;
        }
        // A PCM WAV made by the script: the data size over the byte rate.
        char header[44];
        ASSERT_TRUE(in.read(header, sizeof header));
        // Builds a little-endian number from four bytes, lowest first: 0x10 0x27 0x00 0x00 gives
        // 10000. The cast to unsigned char comes first because plain char may be signed, and a
        // byte of 0x80 or more would then fill the upper bits with ones.
        auto u32 = [&](int at) {
            return static_cast<uint32_t>(static_cast<unsigned char>(header[at])) |
                   static_cast<uint32_t>(static_cast<unsigned char>(header[at + 1])) << 8 |
                   static_cast<uint32_t>(static_cast<unsigned char>(header[at + 2])) << 16 |
                   static_cast<uint32_t>(static_cast<unsigned char>(header[at + 3])) << 24;
        };
        // In a plain 44-byte WAV header the byte rate is at offset 28 and the data size at 40. For
        // example, 88200 bytes at 44100 bytes per second last 2 seconds.
        const double seconds = static_cast<double>(u32(40)) / static_cast<double>(u32(28));
        // A millisecond of slack, since a file holds a whole number of samples and cannot match
        // every length exactly.
        EXPECT_NEAR(seconds, voice->length, 1e-3) << voice->name;
    }
}

}  // namespace
}  // namespace sl
