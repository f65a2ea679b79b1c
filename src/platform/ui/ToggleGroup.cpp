#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/ui/Toggle.h"

namespace sl {

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    for (const auto& r : toggles_)
        if (Toggle* t = r.Get()) out.push_back(t);
    return out;
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* t : Toggles())
        if (t->IsOn()) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff() {
    if (!allowSwitchOff) return;
    for (Toggle* t : Toggles()) t->SetIsOn(false);
}

void ToggleGroup::Add(Toggle* t) {
    Remove(t);
    toggles_.emplace_back(t);
}

void ToggleGroup::Remove(Toggle* t) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return r.Raw() == t || !r.Get(); });
}

void ToggleGroup::TurnOthersOff(Toggle* on) {
    for (Toggle* t : Toggles())
        if (t != on && t->IsOn()) {
            t->isOn_ = false;
            t->onValueChanged.Invoke(false);
        }
}

}  // namespace sl
