#pragma once
// Display texts by term, per language. Each language is a file data/strings/<code>.json:
//
//   { "name": "English", "terms": { "Checkpoint": "Checkpoint", "Busting": "BUSTING" } }
//
// Languages are known by their code (the file name: "en", "es"), listed sorted by code; their
// index is the position in that list. The chosen language is kept in the preferences store
// under "Language" and restored at start; without it the game starts in "en" (or the first
// language found). A term missing from the current language shows as the term itself and logs
// one line per term and language.
//
// The data folder is the compile definition STREETLINE_DATA_DIR unless the environment
// variable STREETLINE_DATA names another.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/EngineSystem.h"

namespace sl {

class World;

class Localization : public EngineSystem {
public:
    // Loads every language under DataDir()/strings and picks the start language.
    explicit Localization(World& world);

    static std::filesystem::path DataDir();
    // Replaces the loaded languages with those in a folder of <code>.json files (tools, tests).
    // Keeps the current language when it is still there. Unreadable files are logged and left
    // out. Returns the number of languages loaded.
    int LoadFolder(const std::filesystem::path& folder);
    // Adds or replaces a language from code (content, tests).
    void AddLanguage(const std::string& code, const std::string& name,
                     std::map<std::string, std::string> terms);

    // Codes, sorted.
    const std::vector<std::string>& Languages() const { return codes_; }
    // The name a language file gives itself; the code when it gives none or is unknown.
    std::string DisplayName(std::string_view code) const;
    // The code for a language code or display name; empty when unknown.
    std::string FindLanguage(std::string_view codeOrName) const;

    const std::string& CurrentLanguage() const { return current_; }
    // Index of the current language in Languages(); -1 when there are none.
    int CurrentLanguageIndex() const;
    // Switches by code or display name, stores the choice and tells the listeners. An unknown
    // language logs a line and changes nothing. Setting the current language again does
    // nothing.
    bool SetLanguage(std::string_view codeOrName);
    bool SetLanguageIndex(int index);

    // The text of a term in the current language; the term itself when missing (logged once).
    std::string Translate(std::string_view term);
    std::optional<std::string> TryTranslate(std::string_view term) const;
    bool HasTerm(std::string_view term) const { return TryTranslate(term).has_value(); }

    // Called after every change of language. Returns an id for RemoveListener.
    int AddListener(std::function<void()> onLanguageChanged);
    void RemoveListener(int id);

private:
    struct Language {
        std::string name;
        std::map<std::string, std::string, std::less<>> terms;
    };
    void PickStartLanguage();
    void Rebuild();

    World& world_;
    std::map<std::string, Language, std::less<>> languages_;
    std::vector<std::string> codes_;
    std::string current_;
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextListener_ = 1;
};

// The world's localization, added on first use.
Localization& GetLocalization(World& world);

}  // namespace sl
