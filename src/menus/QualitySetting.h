#pragma once
// One quality toggle ("High", "Medium" or "Low"): on exactly when "Quality" holds its name.
// A click asks the quality object (found by name) for its level and stores the choice.

#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class Text;
class Toggle;

class QualitySetting : public Component {
public:
    // ---- Scene fields ----------------------------------------------------------------------
    Ref<Toggle> toggle;
    Ref<Text> ToggleText;
    std::string MyToggleName = "Medium";
    std::string MessageText = "SetMediumQuality";

    void OnEnable() override;
    void OnClick();
    void CheckReferences(ReferenceCheck& check) const override;
};

}  // namespace sl
