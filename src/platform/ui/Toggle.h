#pragma once
// An on/off switch. SetIsOn notifies the listeners when the state changes;
// SetIsOnWithoutNotify changes it silently (restoring saved settings). In a group, turning one
// toggle on turns the others off (each notified); a tap cannot turn off the group's only
// toggle that is on unless the group allows it.

#include "platform/Handle.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace sl {

class ToggleGroup;

class Toggle : public Selectable, public PointerClickHandler {
public:
    UIEvent<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    // Joins a group (null leaves it). A toggle that is on when it joins turns the others off.
    void SetGroup(ToggleGroup* group);
    ToggleGroup* GetGroup() const;

    // A tap: flips the toggle when it responds; returns whether it did anything.
    bool Click();
    void OnPointerClick(PointerEventData&) override { Click(); }

    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

}  // namespace sl
