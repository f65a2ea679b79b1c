#pragma once
// A choice from a list of options. The value is an index, clamped to the options (0 when there
// are none). SetValue notifies the listeners when the index changes; SetValueWithoutNotify does
// not. The caption text, when set, shows the chosen option.

#include <string>
#include <vector>

#include "platform/Handle.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace sl {

class Text;

class Dropdown : public Selectable, public PointerClickHandler {
public:
    UIEvent<int> onValueChanged;
    Ref<Text> captionText;

    const std::vector<std::string>& GetOptions() const { return options_; }
    // Replacing the options re-clamps the value silently and refreshes the caption.
    void SetOptions(std::vector<std::string> options);
    void AddOptions(const std::vector<std::string>& options);
    void ClearOptions() { SetOptions({}); }

    int GetValue() const { return value_; }
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    // The chosen option's text; empty when there are no options.
    std::string GetSelectedText() const;
    void RefreshShownValue();

    // The option list opened over the screen.
    bool IsExpanded() const { return expanded_; }
    void Show();
    void Hide() { expanded_ = false; }
    // A tap: opens or closes the list when the drop-down responds.
    bool Click();
    void OnPointerClick(PointerEventData&) override { Click(); }

private:
    int Clamped(int index) const;
    void Set(int index, bool notify);

    std::vector<std::string> options_;
    int value_ = 0;
    bool expanded_ = false;
};

}  // namespace sl
