// The career screens' language picker: the first start picks and stores, the next goes on.
#include "menus/LanguageChecker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "FrameStep.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/Preferences.h"
#include "platform/World.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "profile/ProfileKeys.h"

namespace sl {
namespace language_checker_test {

// A "Picker" scene with two languages and a sample label, and an empty "Logo" scene after it.
void BuildPicker(World& w) {
    GameObject& root = w.CreateObject("Picker");
    auto& checker = root.AddComponent<LanguageChecker>();
    // The order matters: a button's myID is an index into this list, and the sample's texts follow
    // the same order.
    checker.Languages = {"en", "es"};
    GameObject& selection = w.CreateObject("LanguageSelection", &root);
    // Starts hidden; it is up to the checker to show it when no choice is stored.
    selection.SetActive(false);
    checker.LanguageSelection = &selection;
    GameObject& sample = w.CreateObject("Sample", &root);
    auto& sampleText = sample.AddComponent<myLanguage>();
    sampleText.texts = {"Choose", "Elige"};
    sampleText.label = &sample.AddComponent<Text>();
    for (int i = 0; i < 2; ++i) {
        GameObject& b = w.CreateObject("Lang" + std::to_string(i), &selection);
        checker.toggles.push_back(&b.AddComponent<Toggle>());
        auto& select = b.AddComponent<SelectLanguage>();
        select.myID = i;
        select.checker = &checker;
        select.samples = {&sampleText};
    }
    // The continue button shares the component with the language buttons but gets no ID or
    // samples; isContinue makes its click confirm the choice instead of changing it.
    auto& cont = w.CreateObject("Continue", &selection).AddComponent<SelectLanguage>();
    cont.isContinue = true;
    cont.checker = &checker;
}

TEST(LanguageChecker, TheFirstStartPicksTheNextGoesOn) {
    const auto file = std::filesystem::temp_directory_path() / ("streetline-lang-" + std::to_string(getpid()) + ".db");
    std::filesystem::remove(file);
    {
        World w;
        w.SetPreferences(std::make_unique<Preferences>(file, &w.GetLog()));
        w.Scenes().Register("Picker", BuildPicker);
        w.Scenes().Register("Logo", [](World& world) { world.CreateObject("LogoScreen"); });
        w.Scenes().Load("Picker");
        w.Step(kFrame);
        ASSERT_NE(w.Find("LanguageSelection"), nullptr) << "no choice yet: the picker shows";
        EXPECT_TRUE(w.Find("Lang0")->GetComponent<Toggle>()->IsOn()) << "with language 0 selected";
        // Choosing a language changes the sample text at once, yet leaves the store untouched, so
        // leaving before continue counts as no choice.
        w.Find("Lang1")->GetComponent<SelectLanguage>()->OnClick();
        EXPECT_EQ(w.Find("Sample")->GetComponent<Text>()->GetVisibleText(), "Elige");
        EXPECT_FALSE(w.Prefs().HasKey(keys::SelectedLanguage)) << "nothing stored before continue";
        w.Find("Continue")->GetComponent<SelectLanguage>()->OnClick();
        // The scene change asked for by the click is checked after a step.
        w.Step(kFrame);
        // The choice is stored twice, as the code "es" and as its index 1, and the two must agree.
        EXPECT_EQ(w.Prefs().GetString(keys::SelectedLanguage), "es");
        EXPECT_EQ(w.Prefs().GetInt(keys::LangID), 1);
        EXPECT_EQ(GetLocalization(w).CurrentLanguage(), "es");
        EXPECT_EQ(w.Scenes().ActiveName(), "Logo");
        // Ends the first run before the second one opens the same file.
        w.Quit();
    }
    // A new world starts without the first one's state, so the language found below has to come
    // from the file.
    World w;
    w.SetPreferences(std::make_unique<Preferences>(file, &w.GetLog()));
    w.Scenes().Register("Picker", BuildPicker);
    w.Scenes().Register("Logo", [](World& world) { world.CreateObject("LogoScreen"); });
    w.Scenes().Load("Picker");
    w.Step(kFrame);
    // One step for the picker scene, as in the first run, and one for the change to the next
    // scene, as after the continue click.
    w.Step(kFrame);
    EXPECT_EQ(w.Scenes().ActiveName(), "Logo") << "the next start skips the picker";
    // The career's copy of the language must be filled in even though the picker was skipped and
    // nobody clicked.
    EXPECT_EQ(w.Static<CareerLanguage>().SelectedLanguage, "es");
    EXPECT_EQ(w.Static<CareerLanguage>().LangID, 1);
    std::filesystem::remove(file);
}

}  // namespace language_checker_test
}  // namespace sl
