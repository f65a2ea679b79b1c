// Terms per language, the current language, and texts that follow it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "Recorder.h"
#include "platform/Localization.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/Text.h"
#include "platform/ui/Text3D.h"

namespace sl::test {
namespace {

// The shipped tables (data/strings), which hold a few terms for these tests.
TEST(Localization, LoadsTheShippedLanguagesAndStartsInEnglish) {
    World w;
    Localization& loc = GetLocalization(w);
    ASSERT_GE(loc.Languages().size(), 2u);
    EXPECT_TRUE(std::is_sorted(loc.Languages().begin(), loc.Languages().end()));
    EXPECT_EQ(loc.CurrentLanguage(), "en");
    EXPECT_EQ(loc.Translate("PlayButton"), "PLAY");
    EXPECT_EQ(loc.DisplayName("es"), "Español");
    EXPECT_TRUE(loc.SetLanguage("es"));
    EXPECT_EQ(loc.Translate("PlayButton"), "JUGAR");
}

// A term written twice in one table keeps only its last text, so one screen's caption silently
// replaces another's. Every shipped table names each term once.
TEST(Localization, TheShippedTablesNameEachTermOnce) {
    const std::filesystem::path dir = Localization::DataDir() / "strings";
    int tables = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        ++tables;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // A stack with one set of keys for each object still open, so the same key in two
        // different objects is no repeat. For {"name": "X", "terms": {"Go": "a", "Go": "b"}}, name
        // enters the outer set, the first Go enters the inner one, and the second Go is refused
        // there and lands in twice.
        std::vector<std::set<std::string>> keys;
        std::vector<std::string> twice;
        // The callback sees each key as the parser meets it. The finished table could not show a
        // repeat, since an object holds a key once.
        const nlohmann::json table = nlohmann::json::parse(text.str(), [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
            using E = nlohmann::json::parse_event_t;
            if (event == E::object_start) keys.emplace_back();
            if (event == E::object_end) keys.pop_back();
            if (event == E::key && !keys.back().insert(parsed.get<std::string>()).second)
                twice.push_back(parsed.get<std::string>());
            // True keeps the parsed value. False would discard it, and the is_object check below
            // needs the whole table.
            return true;
        });
        EXPECT_TRUE(table.is_object()) << entry.path().filename();
        EXPECT_TRUE(twice.empty()) << entry.path().filename() << " names twice: " << ::testing::PrintToString(twice);
    }
    // Without this, a folder with no tables in it would pass, as the loop would have nothing to
    // check.
    EXPECT_GE(tables, 2);
}

TEST(Localization, AMissingTermShowsItselfAndLogsOncePerLanguage) {
    World w;
    Localization& loc = GetLocalization(w);
    EXPECT_EQ(loc.Translate("SELECTED"), "SELECTED");  // present in English
    EXPECT_TRUE(loc.SetLanguage("es"));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(loc.Translate("SELECTED"), "SELECTED");
    EXPECT_FALSE(loc.TryTranslate("SELECTED"));
    // The English lookup found its term and logged nothing, so the single line stands for the
    // three Spanish lookups and the failed TryTranslate together.
    EXPECT_EQ(w.GetLog().Count("missing term \"SELECTED\""), 1u);
    EXPECT_EQ(loc.Translate("NoSuchTerm"), "NoSuchTerm");
    loc.SetLanguage("en");
    EXPECT_EQ(loc.Translate("NoSuchTerm"), "NoSuchTerm");
    loc.Translate("NoSuchTerm");
    EXPECT_EQ(w.GetLog().Count("missing term \"NoSuchTerm\""), 2u);  // once in each language
}

// A folder for one test's tables, removed when the object goes out of scope, also when an
// assertion leaves the test early. Its name holds the process id and the running test's name, so
// it can be made only inside a test.
struct TempStrings {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("sl_strings_" + std::to_string(::getpid()) + "_" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempStrings() { std::filesystem::create_directories(dir); }
    ~TempStrings() { std::filesystem::remove_all(dir); }
    void Write(const std::string& file, const std::string& text) {
        std::ofstream(dir / file) << text;
    }
};

TEST(Localization, SwitchesByCodeNameOrIndexAndRemembersTheChoice) {
    TempStrings files;
    files.Write("fr.json", R"({"name": "Français", "terms": {"Go": "Allez"}})");
    files.Write("de.json", R"({"name": "Deutsch", "terms": {"Go": "Los"}})");
    files.Write("zz.json", R"({"name": "Broken", "terms": {"Go": )");
    files.Write("yy.json", R"({"name": "No terms"})");
    files.Write("notes.txt", "not a language");

    World w;
    Localization& loc = GetLocalization(w);
    // The result counts the tables that were accepted. The cut-off zz.json and yy.json, which has
    // no terms, are skipped with a line each, while notes.txt is passed over without one. The
    // shipped languages are gone from the list afterwards.
    EXPECT_EQ(loc.LoadFolder(files.dir), 2);
    EXPECT_EQ(loc.Languages(), (std::vector<std::string>{"de", "fr"}));
    EXPECT_EQ(w.GetLog().Count("Localization: skipped"), 2u);
    EXPECT_EQ(loc.CurrentLanguage(), "de");  // no English: the first
    int changes = 0;
    const int id = loc.AddListener([&] { ++changes; });

    // One attempt to switch, whether it should be accepted, and the language that must be current
    // afterwards. A refused attempt leaves the language as it was.
    struct Step {
        std::function<bool()> act;
        bool ok;
        const char* language;
    };
    const Step steps[] = {
        {[&] { return loc.SetLanguage("Français"); }, true, "fr"},
        {[&] { return loc.SetLanguage("fr"); }, true, "fr"},  // no change, no notice
        {[&] { return loc.SetLanguageIndex(0); }, true, "de"},
        {[&] { return loc.SetLanguageIndex(2); }, false, "de"},
        {[&] { return loc.SetLanguage("Klingon"); }, false, "de"},
        {[&] { return loc.SetLanguage("fr"); }, true, "fr"},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(s.act(), s.ok);
        EXPECT_EQ(loc.CurrentLanguage(), s.language);
    }
    // From de, the steps lead to fr, fr again, de, two refusals and fr. Only the three real
    // changes call the listener.
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(loc.CurrentLanguageIndex(), 1);
    EXPECT_EQ(loc.Translate("Go"), "Allez");
    EXPECT_EQ(w.Prefs().GetString("Language"), "fr");
    loc.RemoveListener(id);
    loc.SetLanguage("de");
    EXPECT_EQ(changes, 3);

    // The next start comes back in the stored language.
    World again;
    // Stored before this world's localization is first asked for, as a saved profile would have
    // it. Without a stored choice the same folder started in de above.
    again.Prefs().SetString("Language", "fr");
    Localization& loc2 = GetLocalization(again);
    loc2.LoadFolder(files.dir);
    EXPECT_EQ(loc2.CurrentLanguage(), "fr");
}

TEST(Localization, TheDataFolderCanBeMovedByTheEnvironment) {
    TempStrings files;
    // Write opens a file but makes no folders, so the subfolder has to exist first.
    std::filesystem::create_directories(files.dir / "strings");
    files.Write("strings/it.json", R"({"name": "Italiano", "terms": {"Go": "Via"}})");
    const char* old = std::getenv("STREETLINE_DATA");
    // Copied at once, because the setenv below may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    ::setenv("STREETLINE_DATA", files.dir.c_str(), 1);
    World w;
    Localization& loc = GetLocalization(w);
    // The tables are loaded by now, so the variable can be put back before the checks. An unset
    // variable is removed again and not left behind as an empty one.
    if (old)
        ::setenv("STREETLINE_DATA", saved.c_str(), 1);
    else
        ::unsetenv("STREETLINE_DATA");
    EXPECT_EQ(loc.Languages(), std::vector<std::string>{"it"});
    EXPECT_EQ(loc.Translate("Go"), "Via");
}

TEST(LocalizedText, FollowsTheLanguageWhileShownAndCatchesUpWhenShownAgain) {
    World w;
    Localization& loc = GetLocalization(w);
    // Gives both languages a known text for the term, so the checks below do not depend on the
    // wording in the shipped tables.
    loc.AddLanguage("en", "English", {{"Busting", "BUSTING"}});
    loc.AddLanguage("es", "Español", {{"Busting", "ARRESTANDO"}});
    loc.SetLanguage("en");

    GameObject& label = w.CreateObject("Label");
    auto& text = label.AddComponent<Text>();
    label.AddComponent<LocalizedText>("Busting");
    GameObject& sign = w.CreateObject("Sign");
    auto& text3d = sign.AddComponent<Text3D>();
    // The same component drives a Text on the label and a Text3D here. The sign stays active
    // throughout and shows what the hidden label misses.
    sign.AddComponent<LocalizedText>("Busting");
    EXPECT_EQ(text.GetText(), "BUSTING");
    EXPECT_EQ(text3d.GetText(), "BUSTING");

    loc.SetLanguage("es");
    EXPECT_EQ(text.GetText(), "ARRESTANDO");
    label.SetActive(false);
    loc.SetLanguage("en");
    EXPECT_EQ(text.GetText(), "ARRESTANDO");  // hidden: not touched
    EXPECT_EQ(text3d.GetText(), "BUSTING");
    // The language does not change here, so the new text can only come from the activation itself.
    label.SetActive(true);
    EXPECT_EQ(text.GetText(), "BUSTING");

    label.GetComponent<LocalizedText>()->SetTerm("Unknown");
    EXPECT_EQ(text.GetText(), "Unknown");
    w.Destroy(&label);
    // Gives the world a frame to carry out the destruction before the next switch notifies the
    // labels.
    w.Step(kFrame);
    EXPECT_TRUE(loc.SetLanguage("es"));  // the destroyed label is no longer called
    EXPECT_EQ(text3d.GetText(), "ARRESTANDO");
}

}  // namespace
}  // namespace sl::test
