/*
 * Keeps the chosen index, the option list and the caption in step. Index changes pass through
 * Clamped, and each change to the options or the index ends by refreshing the caption.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/ui/Text.h"

namespace sl {

int Dropdown::Clamped(int index) const {
    if (options_.empty()) return 0;
    return std::clamp(index, 0, static_cast<int>(options_.size()) - 1);
}

void Dropdown::SetOptions(std::vector<std::string> options) {
    options_ = std::move(options);
    // A shorter list can leave the old index past its end: with value 4 and three new options it
    // becomes 2.
    value_ = Clamped(value_);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::Set(int index, bool notify) {
    index = Clamped(index);
    // Compares after clamping, so asking for 9 when the last option, 3, is already chosen notifies
    // nobody.
    if (index == value_) {
        RefreshShownValue();
        return;
    }
    value_ = index;
    RefreshShownValue();
    // Listeners run last, when value and caption already agree, so they can read or set the
    // drop-down again.
    if (notify) onValueChanged.Invoke(index);
}

void Dropdown::SetValue(int index) {
    Set(index, true);
}
void Dropdown::SetValueWithoutNotify(int index) {
    Set(index, false);
}

std::string Dropdown::GetSelectedText() const {
    if (options_.empty()) return {};
    return options_[static_cast<size_t>(value_)];
}

void Dropdown::RefreshShownValue() {
    if (Text* t = captionText.Get()) t->SetText(GetSelectedText());
}

void Dropdown::Show() {
    if (IsInteractable()) expanded_ = true;
}

bool Dropdown::Click() {
    if (!IsInteractable()) return false;
    expanded_ = !expanded_;
    return true;
}

}  // namespace sl
