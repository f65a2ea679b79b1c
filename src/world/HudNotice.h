#pragma once
// One of the HUD's notices (general, mini, warning, checkpoint bonus): a plain panel with one
// text label. Other code fills the label and shows the panel; a notice that closes itself does
// so through its panel animator (NewAnimSpeed).
//
// Show with a notice already up starts it over (hidden and shown again), so its animator runs
// its whole time again for the new text instead of closing on the old one's schedule.

#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class Text;

class HudNotice : public Component {
public:
    Ref<Text> Label;

    void Show(const std::string& text);
};

}  // namespace sl
