/*
 * Switches tabs by putting every panel, label and button into the unchosen state and then marking
 * one index. The three lists are matched by position. The open tab is not remembered, so each
 * enable starts again at the first panel.
 */
#include "menus/OptionsMenu.h"

#include "platform/ReferenceCheck.h"
#include "platform/SceneOps.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace sl {

void OptionsMenu::OnEnable() { ShowAudio(); }

void OptionsMenu::ShowTab(int index) {
    for (const ObjectRef& panel : OptionBase) Show(panel, false);
    for (const Ref<Text>& l : Labels)
        if (Text* t = l.Get()) t->color = UnSelectedColor;
    for (const Ref<Image>& b : Buttons)
        if (Image* i = b.Get()) i->color = SelectedColor;
    // The reset has already run, so an index outside the list, such as 4 with four panels, leaves
    // no panel shown.
    if (index < 0 || index >= static_cast<int>(OptionBase.size())) return;
    const auto k = static_cast<size_t>(index);
    Show(OptionBase[k], true);
    // Buttons may be shorter than OptionBase, so it needs its own bound, as Labels does below.
    if (k < Buttons.size())
        if (Image* i = Buttons[k].Get()) i->color = UnSelectedColor;
    if (k < Labels.size())
        if (Text* t = Labels[k].Get()) t->color = SelectedColor;
}

void OptionsMenu::CheckReferences(ReferenceCheck& check) const {
    check.RequireAll(OptionBase, "OptionBase");
    check.Require(Buttons.size() == OptionBase.size(), "Buttons");
    check.RequireEach(Buttons, "Buttons");
    check.Require(Labels.size() == OptionBase.size(), "Labels");
    check.RequireEach(Labels, "Labels");
}

}  // namespace sl
