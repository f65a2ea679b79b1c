#pragma once
// On the driving HUD: whenever the HUD is shown, the controls with a saved layout take it
// (position, then size around the pivot); a control never saved keeps its scene layout. The
// list is the editor's, in the same order.

#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class RectTransform;

class ControlLoader : public Component {
public:
    std::vector<Ref<RectTransform>> uiElements;

    void OnEnable() override;
    void LoadControlSettings();
    void CheckReferences(ReferenceCheck& check) const override;
};

}  // namespace sl
