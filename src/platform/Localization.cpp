/*
 * Reads JSON term tables into a map keyed by language code and answers lookups in the current
 * language. The map is the source of truth: codes_ is derived from it by Rebuild, which has to run
 * after a change to the map and before PickStartLanguage or an index lookup uses the list. A
 * deliberate switch goes through SetLanguage, which stores the choice and calls the listeners,
 * while the automatic pick after loading does neither.
 */
#include "platform/Localization.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/DataFile.h"
#include "platform/World.h"

namespace sl {

namespace {
constexpr const char* kLanguageKey = "Language";
constexpr const char* kDefaultLanguage = "en";
}  // namespace

std::filesystem::path Localization::DataDir() {
    // An empty variable counts as unset and leaves the compiled-in folder in force.
    if (const char* env = std::getenv("STREETLINE_DATA"); env && *env) return env;
    return STREETLINE_DATA_DIR;
}

Localization::Localization(World& world) : world_(world) {
    LoadFolder(DataDir() / "strings");
}

int Localization::LoadFolder(const std::filesystem::path& folder) {
    // The old languages go before the folder is read, so an unreadable folder leaves none and
    // current_ ends up empty.
    languages_.clear();
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception; ec is reported below.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    if (ec)
        world_.GetLog().Write("Localization: cannot read " + folder.string() + ": " + ec.message());

    for (const auto& file : files) {
        const std::string code = file.stem().string();
        const std::optional<std::string> text =
            ReadDataText(file, world_.GetLog(), "Localization", "skipped");
        if (!text) continue;
        try {
            const nlohmann::json j = nlohmann::json::parse(*text);
            // Filled separately and stored only once all terms are read: a missing "terms" or a
            // text that is not a string throws, and the whole file is skipped rather than half
            // loaded.
            Language lang;
            lang.name = j.value("name", code);
            for (const auto& [term, text] : j.at("terms").items())
                lang.terms.emplace(term, text.get<std::string>());
            languages_[code] = std::move(lang);
        } catch (const std::exception& e) {
            world_.GetLog().Write("Localization: skipped " + file.string() + ": " + e.what());
        }
    }
    // Rebuild comes first because the pick may fall back to the first entry of codes_.
    Rebuild();
    PickStartLanguage();
    return static_cast<int>(languages_.size());
}

void Localization::AddLanguage(const std::string& code, const std::string& name,
                               std::map<std::string, std::string> terms) {
    Language lang;
    lang.name = name.empty() ? code : name;
    for (auto& [term, text] : terms) lang.terms.emplace(term, std::move(text));
    // Replaces the whole entry: terms of an earlier language with this code are dropped, not
    // merged.
    languages_[code] = std::move(lang);
    Rebuild();
    // current_ is empty only while there is no language to choose, so a later addition does not
    // change the current one.
    if (current_.empty()) PickStartLanguage();
}

void Localization::Rebuild() {
    codes_.clear();
    for (const auto& [code, lang] : languages_) codes_.push_back(code);  // map order: sorted
}

// Sets current_ without touching the preferences. If "es" is saved but not loaded, the game runs
// in "en" and the saved "es" still applies once that language is back.
void Localization::PickStartLanguage() {
    if (languages_.count(current_)) return;
    const std::string saved = world_.Prefs().GetString(kLanguageKey);
    if (languages_.count(saved))
        current_ = saved;
    else if (languages_.count(kDefaultLanguage))
        current_ = kDefaultLanguage;
    else
        current_ = codes_.empty() ? std::string() : codes_.front();
}

std::string Localization::DisplayName(std::string_view code) const {
    auto it = languages_.find(code);
    return it == languages_.end() ? std::string(code) : it->second.name;
}

std::string Localization::FindLanguage(std::string_view codeOrName) const {
    // A code wins over a display name; if two languages share a name, the one whose code sorts
    // first is found.
    if (languages_.find(codeOrName) != languages_.end()) return std::string(codeOrName);
    for (const auto& [code, lang] : languages_)
        if (lang.name == codeOrName) return code;
    return {};
}

int Localization::CurrentLanguageIndex() const {
    auto it = std::find(codes_.begin(), codes_.end(), current_);
    return it == codes_.end() ? -1 : static_cast<int>(it - codes_.begin());
}

bool Localization::SetLanguage(std::string_view codeOrName) {
    const std::string code = FindLanguage(codeOrName);
    if (code.empty()) {
        world_.GetLog().Write("Localization: no language \"" + std::string(codeOrName) + "\"");
        return false;
    }
    if (code == current_) return true;
    current_ = code;
    // Stored before the listeners run, so they see both the new current_ and the new preference.
    world_.Prefs().SetString(kLanguageKey, code);
    // A copy: a listener may add or remove listeners.
    const auto listeners = listeners_;
    // Each id is looked up again in the live list, so a listener removed by an earlier callback is
    // not called; one added during the round waits for the next change.
    for (const auto& [id, fn] : listeners)
        if (std::any_of(listeners_.begin(), listeners_.end(),
                        [id = id](const auto& l) { return l.first == id; }))
            fn();
    return true;
}

bool Localization::SetLanguageIndex(int index) {
    if (index < 0 || index >= static_cast<int>(codes_.size())) {
        world_.GetLog().Write("Localization: no language at index " + std::to_string(index));
        return false;
    }
    return SetLanguage(codes_[static_cast<size_t>(index)]);
}

// Logs nothing on a miss, which lets HasTerm probe freely; Translate adds the log line.
std::optional<std::string> Localization::TryTranslate(std::string_view term) const {
    auto lang = languages_.find(current_);
    if (lang == languages_.end()) return std::nullopt;
    auto it = lang->second.terms.find(term);
    if (it == lang->second.terms.end()) return std::nullopt;
    return it->second;
}

std::string Localization::Translate(std::string_view term) {
    // A miss is nullopt, not an empty text, so a term translated as "" shows as empty.
    if (auto text = TryTranslate(term)) return *text;
    const std::string t(term);
    world_.GetLog().WriteOnce("localization.missing." + current_ + "." + t,
                              "Localization: missing term \"" + t + "\" in \"" + current_ + "\"");
    return t;
}

int Localization::AddListener(std::function<void()> onLanguageChanged) {
    // Ids count up and are not reused, so a stale id cannot remove someone else's listener.
    const int id = nextListener_++;
    listeners_.emplace_back(id, std::move(onLanguageChanged));
    return id;
}

void Localization::RemoveListener(int id) {
    std::erase_if(listeners_, [&](const auto& l) { return l.first == id; });
}

Localization& GetLocalization(World& world) {
    // The first call constructs the system, which reads the language files then and there.
    if (auto* loc = world.GetSystem<Localization>()) return *loc;
    return world.AddSystem<Localization>(world);
}

}  // namespace sl
