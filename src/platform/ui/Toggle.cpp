#include "platform/ui/Toggle.h"

#include "platform/GameObject.h"
#include "platform/ui/ToggleGroup.h"

namespace sl {

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    isOn_ = on;
    // Others go off before this one's listeners run, so they see a consistent group.
    if (on)
        if (ToggleGroup* g = group_.Get()) g->TurnOthersOff(this);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get()) old->Remove(this);
    group_ = Ref<ToggleGroup>(group);
    if (group) {
        group->Add(this);
        if (isOn_) group->TurnOthersOff(this);
    }
}

ToggleGroup* Toggle::GetGroup() const {
    return group_.Get();
}

bool Toggle::Click() {
    if (!IsInteractable()) return false;
    if (isOn_) {
        ToggleGroup* g = group_.Get();
        if (g && !g->allowSwitchOff) return true;  // the group keeps one on
        SetIsOn(false);
    } else {
        SetIsOn(true);
    }
    return true;
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.Get()) g->Remove(this);
}

}  // namespace sl
