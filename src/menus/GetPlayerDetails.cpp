/*
 * Moves the player's name and picture between the preferences and the widgets. PlayerName is the
 * name kept: OnEnable loads it, SetName replaces it, and ShowName draws both labels from it. The
 * picture has no field of its own; its index goes straight to ShowPicture and the preference.
 * SetPic just hands its index to UpdatePlayerData.
 */
#include "menus/GetPlayerDetails.h"

#include "platform/IndexRead.h"
#include "platform/Preferences.h"
#include "platform/ReferenceCheck.h"
#include "platform/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "profile/ProfileKeys.h"

namespace sl {

namespace {

// What the label shows before any name was given.
constexpr char kNoName[] = "PlayerName";

// Strips blanks from the two ends and leaves inner ones: for "  Ann Lee " first is 2 and last is
// 8, both inclusive, so the length is 8 - 2 + 1 = 7. Text made of blanks alone gives an empty
// string.
std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

}  // namespace

void GetPlayerDetails::OnEnable() {
    const Preferences& p = Prefs();
    // An empty PlayerName means that no name was given. The labels then show the placeholder while
    // the input field stays empty.
    PlayerName = p.HasKey(keys::PlayerName) ? p.GetString(keys::PlayerName) : std::string();
    ShowName();
    if (InputField* field = PlayerInput.Get()) field->SetTextWithoutNotify(PlayerName);
    ShowPicture(StoredIndex(p, GetLog(), "GetPlayerDetails", keys::ProfilePic, PlayerPics.size(), "PlayerPics"));
}

void GetPlayerDetails::SetName() {
    InputField* field = PlayerInput.Get();
    if (!field) return;
    const std::string typed = Trimmed(field->GetText());
    if (typed.empty()) {
        // Nothing to take: the field shows the name kept.
        field->SetTextWithoutNotify(PlayerName);
        return;
    }
    PlayerName = typed;
    ShowName();
    Prefs().SetString(keys::PlayerName, PlayerName);
}

void GetPlayerDetails::UpdatePlayerData(int PicIndex) {
    // The checked index, not PicIndex, is used from here on, so the picture shown and the one
    // stored agree.
    const int index = CheckedIndex(GetLog(), "GetPlayerDetails", "picture", PicIndex, PlayerPics.size(), "PlayerPics");
    ShowName();
    // The placeholder never reaches the profile: without a name the key is left alone.
    if (!PlayerName.empty()) Prefs().SetString(keys::PlayerName, PlayerName);
    ShowPicture(index);
    Prefs().SetInt(keys::ProfilePic, index);
}

void GetPlayerDetails::ShowName() {
    // A name is the player's own words: shown as typed, markup and all.
    const std::string& shown = PlayerName.empty() ? std::string(kNoName) : PlayerName;
    if (Text* label = PlayerLabel.Get()) label->SetPlainText(shown);
    if (Text* label = MenuLabel.Get()) label->SetPlainText(shown);
}

void GetPlayerDetails::ShowPicture(int index) {
    // With an empty PlayerPics no index passes, so the images keep the sprites they have.
    if (index < 0 || index >= static_cast<int>(PlayerPics.size())) return;
    const std::string& sprite = PlayerPics[static_cast<size_t>(index)];
    if (Image* pic = PlayerPic.Get()) pic->sprite = sprite;
    if (Image* pic = MenuPic.Get()) pic->sprite = sprite;
}

// MenuPic and MenuLabel are not required: each widget is tested before use, so the panel also
// works without the menu's card.
void GetPlayerDetails::CheckReferences(ReferenceCheck& check) const {
    check.Require(PlayerLabel, "PlayerLabel");
    check.Require(PlayerInput, "PlayerInput");
    check.Require(PlayerPic, "PlayerPic");
    check.Require(!PlayerPics.empty(), "PlayerPics");
}

void SetPic::OnClick() {
    if (GetPlayerDetails* details = PlayerDetails.Get()) details->UpdatePlayerData(MyIndex);
}

void SetPic::CheckReferences(ReferenceCheck& check) const { check.Require(PlayerDetails, "PlayerDetails"); }

}  // namespace sl
