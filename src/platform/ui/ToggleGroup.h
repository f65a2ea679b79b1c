#pragma once
// Keeps at most one of its toggles on. Hidden toggles stay members, so the rule holds across
// showing and hiding.

#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class Toggle;

class ToggleGroup : public Component {
public:
    // Whether a tap may turn off the toggle that is on, leaving none on.
    bool allowSwitchOff = false;

    // The members still in existence, in joining order.
    std::vector<Toggle*> Toggles() const;
    // The first member that is on; null when none is.
    Toggle* ActiveToggle() const;
    bool AnyTogglesOn() const { return ActiveToggle() != nullptr; }
    // Turns every member off (notifying those that change), when switching off is allowed.
    void SetAllTogglesOff();

private:
    friend class Toggle;
    void Add(Toggle* t);
    void Remove(Toggle* t);
    void TurnOthersOff(Toggle* on);

    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace sl
