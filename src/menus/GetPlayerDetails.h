#pragma once
// The profile panel: the player's name (a label and an input field to change it) and picture,
// shown both on the panel and on the menu. SetPic buttons choose the picture.

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class Image;
class InputField;
class Text;

class GetPlayerDetails : public Component {
public:
    // ---- Scene fields ----------------------------------------------------------------------
    Ref<Text> PlayerLabel;
    Ref<InputField> PlayerInput;
    Ref<Image> PlayerPic;
    Ref<Image> MenuPic;
    Ref<Text> MenuLabel;                  // the name on the menu's card
    std::vector<std::string> PlayerPics;  // sprite per picture index

    // ---- State -----------------------------------------------------------------------------
    std::string PlayerName;

    void OnEnable() override;
    // Takes the typed name; an empty or blank field keeps the name there was.
    void SetName();
    void UpdatePlayerData(int PicIndex);
    void CheckReferences(ReferenceCheck& check) const override;

private:
    void ShowName();
    void ShowPicture(int index);
};

class SetPic : public Component {
public:
    int MyIndex = 0;
    Ref<GetPlayerDetails> PlayerDetails;

    void OnClick();
    void CheckReferences(ReferenceCheck& check) const override;
};

}  // namespace sl
