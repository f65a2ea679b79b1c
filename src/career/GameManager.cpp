/*
 * Lets text set the career's shared values by name. A table ties each name to a kind and a setter,
 * Parse checks the text against the kind, and SetCareerSetting writes only after that check
 * passes. The values themselves are statics of the world, reached through the three getters.
 */
#include "career/GameManager.h"

#include <charconv>
#include <functional>
#include <map>

#include "platform/World.h"

namespace sl {

namespace {

// kind says which of the last three arguments set uses; the other two are ignored.
struct Setting {
    enum class Kind { Text, Flag, Number } kind;
    std::function<void(World&, const std::string& text, bool flag, int32_t number)> set;
};

// f finds the field anew in the world passed on each call, so the table holds no pointer into a
// world and can serve more than one.
template <class F>
Setting Text(F f) {
    return {Setting::Kind::Text, [f](World& w, const std::string& t, bool, int32_t) { f(w) = t; }};
}
template <class F>
Setting Flag(F f) {
    return {Setting::Kind::Flag, [f](World& w, const std::string&, bool b, int32_t) { f(w) = b; }};
}
template <class F>
Setting Number(F f) {
    return {Setting::Kind::Number, [f](World& w, const std::string&, bool, int32_t n) { f(w) = n; }};
}

// The auto& return type matters: without it the lambda would return a copy, and a text assignment
// would compile yet change nothing.
#define GM(field) [](World& w) -> auto& { return GetGameManager(w).field; }

// Built on first use and shared afterwards. A new setting needs just a row here; the check, the
// setter and the list of names all follow from it.
const std::map<std::string, Setting>& Settings() {
    static const std::map<std::string, Setting> table = {
        {"GameType", Text(GM(GameType))},
        {"MissionName", Text(GM(MissionName))},
        {"MissionIndex", Number(GM(MissionIndex))},
        {"MissionTime", Number(GM(MissionTime))},
        {"isWin", Flag(GM(isWin))},
        {"isDrift", Flag(GM(isDrift))},
        {"isCop", Flag(GM(isCop))},
        {"isTimeTrial", Flag(GM(isTimeTrial))},
        {"isTutorial", Flag(GM(isTutorial))},
        {"SelectedLanguage", Text(GM(SelectedLanguage))},
        {"SpinsAvailable", Number(GM(SpinsAvailable))},
        {"EnemyName", Text(GM(EnemyName))},
        {"isBoss", Flag(GM(isBoss))},
        {"MissionPrize", Number(GM(MissionPrize))},
        {"myLevel", Number(GM(myLevel))},
        {"CopSmashIndex", Number(GM(CopSmashIndex))},
        {"LangID", Number(GM(LangID))},
        {"PlayerIndex", Number([](World& w) -> auto& { return GetCarIndices(w).PlayerIndex; })},
        {"EnemyIndex", Number([](World& w) -> auto& { return GetCarIndices(w).EnemyIndex; })},
        {"Level", Text([](World& w) -> auto& { return GetLoadingLevel(w).Level; })},
    };
    return table;
}

#undef GM

struct Parsed {
    std::string error;
    bool flag = false;
    int32_t number = 0;
};

// Needs no world, which lets CheckCareerSetting share it. An unknown key returns an error listing
// the valid names, and Text accepts any value, even an empty one.
Parsed Parse(const std::string& key, const std::string& value) {
    Parsed p;
    const auto it = Settings().find(key);
    if (it == Settings().end()) {
        std::string known;
        for (const auto& n : CareerSettingNames()) known += (known.empty() ? "" : ", ") + n;
        p.error = "no career setting is called '" + key + "' (settings: " + known + ")";
        return p;
    }
    switch (it->second.kind) {
        case Setting::Kind::Text: break;
        case Setting::Kind::Flag:
            // The match is case-sensitive: "True" or an empty text is an error, while "0" and
            // "false" leave the flag at its default.
            if (value == "true" || value == "1") {
                p.flag = true;
            } else if (value != "false" && value != "0") {
                p.error = "career setting " + key + " is true or false, not '" + value + "'";
            }
            break;
        case Setting::Kind::Number: {
            // The whole text has to be consumed: "-3" passes, but "12a" stops at the letter and
            // fails. A leading space or plus sign also fails, as does a number too large for 32
            // bits.
            const auto r = std::from_chars(value.data(), value.data() + value.size(), p.number);
            if (value.empty() || r.ec != std::errc{} || r.ptr != value.data() + value.size())
                p.error = "career setting " + key + " is a whole number, not '" + value + "'";
            break;
        }
    }
    return p;
}

}  // namespace

// GameType starts empty, so this is false until something sets one of the three.
bool GameManager::FromCareer() const {
    return GameType == "Mission" || GameType == "Multiplayer" || GameType == "TimeTrial";
}

GameManager& GetGameManager(World& world) { return world.Static<GameManager>(); }
CarActivatorIndices& GetCarIndices(World& world) { return world.Static<CarActivatorIndices>(); }
LoadingLevel& GetLoadingLevel(World& world) { return world.Static<LoadingLevel>(); }

std::string CheckCareerSetting(const std::string& key, const std::string& value) {
    return Parse(key, value).error;
}

std::string SetCareerSetting(World& world, const std::string& key, const std::string& value) {
    const Parsed p = Parse(key, value);
    if (!p.error.empty()) return p.error;
    // at cannot throw here, since Parse has already found the key.
    Settings().at(key).set(world, value, p.flag, p.number);
    return {};
}

std::vector<std::string> CareerSettingNames() {
    std::vector<std::string> out;
    // Names come out in the map's order, capitals before small letters: "CopSmashIndex" precedes
    // "isBoss".
    for (const auto& [name, s] : Settings()) out.push_back(name);
    return out;
}

}  // namespace sl
