/*
 * Writes the text first, then switches the panel off and on; without a label the panel still
 * shows.
 */
#include "world/HudNotice.h"

#include "platform/GameObject.h"
#include "platform/ui/Text.h"

namespace sl {

void HudNotice::Show(const std::string& text) {
    if (Text* label = Label.Get()) label->SetText(text);
    GameObject& panel = GetGameObject();
    if (panel.IsActiveSelf()) panel.SetActive(false);
    panel.SetActive(true);
}

}  // namespace sl
