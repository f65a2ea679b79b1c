#pragma once
// The career screens' language: a picker on their first start, then straight on to the next
// scene. The choice lives in "SelectedLanguage" (the language's code) and "LangID" (its index
// among the picker's languages), and for the run in CareerLanguage (World::Static). Choosing
// also switches the texts, as the main menu's picker does.
//
//   LanguageChecker   at start: a stored choice goes on to NextScene; otherwise the picker
//                     shows with language 0 selected
//   SelectLanguage    a picker button: a language (myID), or continue (isContinue), or inert in
//                     the settings (isSettings)
//   ChangeLanguage    a settings toggle for one language (myLang, myID)
//   myLanguage        a label with one text per language, shown in the chosen one

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class Text;
class Toggle;

struct CareerLanguage {
    std::string SelectedLanguage = "en";
    int LangID = 0;
};

class LanguageChecker : public Component {
public:
    std::vector<std::string> Languages;   // codes, by LangID
    std::vector<Ref<Toggle>> toggles;     // one per language
    ObjectRef LanguageSelection;
    std::string NextScene = "Logo";

    int selected = 0;

    void Start() override;
    void SelectNewLanguage(int id);
    void SaveLanguage();
    void CheckReferences(ReferenceCheck& check) const override;
};

class myLanguage : public Component {
public:
    std::vector<std::string> texts;  // by LangID
    Ref<Text> label;

    void OnEnable() override;
    void ChangeNow(int id);
};

class SelectLanguage : public Component {
public:
    int myID = 0;
    bool isSettings = false;
    bool isContinue = false;
    Ref<LanguageChecker> checker;
    std::vector<Ref<myLanguage>> samples;

    void OnClick();
};

class ChangeLanguage : public Component {
public:
    std::string myLang;
    int myID = 0;
    Ref<Toggle> toggle;

    void OnEnable() override;
    void OnClick();
};

}  // namespace sl
