/*
 * Keeps the typed text, the placeholder and the focus of a text box in step. Text changes pass
 * through Set, which cuts, compares, stores, redraws and only then notifies, so listeners read the
 * new value. Focus is held both in focused_ and in the event system; Activate and Deactivate
 * change the two together. Typing and deleting activate the field first.
 */
#include "platform/ui/InputField.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"

namespace sl {

namespace {

// Length of the UTF-8 sequence starting with byte c (1 for a stray continuation byte, so a
// broken string still advances).
size_t SequenceLength(unsigned char c) {
    if (c >= 0xF0 && c < 0xF8) return 4;
    // Bytes from 0xF8 up start no valid sequence and also land here, counting as one.
    if (c >= 0xE0) return c < 0xF0 ? 3 : 1;
    if (c >= 0xC0) return 2;
    return 1;
}

// s cut to at most limit code points (no cut when limit <= 0), never inside a sequence.
std::string CutToLimit(std::string_view s, int limit) {
    if (limit <= 0) return std::string(s);
    size_t i = 0;
    // With limit 2, "aéb" steps i from 0 to 1 to 3, which keeps the three bytes of "aé".
    for (int n = 0; n < limit && i < s.size(); ++n) i += SequenceLength(s[i]);
    return std::string(s.substr(0, std::min(i, s.size())));
}

size_t CodePoints(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); i += SequenceLength(s[i])) ++n;
    return n;
}

}  // namespace

void InputField::Set(std::string s, bool notify) {
    s = CutToLimit(s, limit_);
    // Compared after the cut, so text that differs only beyond the limit causes no redraw and no
    // event.
    if (s == text_) return;
    text_ = std::move(s);
    Refresh();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(std::string_view s) {
    Set(std::string(s), true);
}
void InputField::SetTextWithoutNotify(std::string_view s) {
    Set(std::string(s), false);
}

void InputField::SetPlaceholderText(std::string_view hint) {
    hint_ = std::string(hint);
    Refresh();
}

std::string InputField::GetPlaceholderText() const {
    if (!hint_.empty()) return hint_;
    if (Text* p = placeholder.Get()) return p->GetVisibleText();
    return {};
}

void InputField::SetCharacterLimit(int limit) {
    limit_ = limit < 0 ? 0 : limit;
    // Passing the current text through Set applies the cut; a limit it already fits changes
    // nothing and notifies nobody.
    Set(text_, true);
}

void InputField::Refresh() {
    if (Text* t = textComponent.Get()) t->SetPlainText(text_);
    if (Text* p = placeholder.Get()) {
        if (!hint_.empty()) p->SetText(hint_);
        p->SetEnabled(text_.empty());
    }
}

bool InputField::Activate() {
    if (!IsInteractable()) return false;
    if (!focused_) {
        // The previous field ends its edit first, so its onEndEdit runs before this field takes
        // the focus.
        if (InputField* other = GetEventSystem(GetWorld()).GetFocused(); other && other != this)
            other->Deactivate();
        focused_ = true;
        GetEventSystem(GetWorld()).SetFocused(this);
    }
    return true;
}

void InputField::Deactivate() {
    if (!focused_) return;
    // Cleared before the event, so a listener that calls Deactivate again returns at once.
    focused_ = false;
    if (auto* es = GetWorld().GetSystem<EventSystem>(); es && es->GetFocused() == this)
        es->SetFocused(nullptr);
    onEndEdit.Invoke(text_);
}

bool InputField::Type(std::string_view typed) {
    if (!Activate()) return false;
    std::string add;
    // The unsigned cast keeps the bytes of multi-byte characters, which would be negative where
    // char is signed.
    for (char c : typed)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) add += c;
    if (limit_ > 0) {
        const size_t have = CodePoints(text_);
        const int room = have >= static_cast<size_t>(limit_) ? 0 : limit_ - static_cast<int>(have);
        // No room must be handled apart, because CutToLimit takes 0 as no limit. With limit 5 and
        // 3 characters present, room is 2.
        add = room > 0 ? CutToLimit(add, room) : std::string();
    }
    if (!add.empty()) Set(text_ + add, true);
    return true;
}

bool InputField::Backspace() {
    if (!Activate()) return false;
    if (text_.empty()) return true;
    // Steps back over continuation bytes to the lead byte: "aé" has 3 bytes, start goes from 2 to
    // 1, and "a" remains.
    size_t start = text_.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(text_[start]) & 0xC0) == 0x80) --start;
    Set(text_.substr(0, start), true);
    return true;
}

bool InputField::EnterText(std::string_view s) {
    if (!Activate()) return false;
    // Emptied first so the limit applies to s alone; replacing "abc" with "x" notifies with "" and
    // then "x".
    Set(std::string(), true);
    Type(s);
    Deactivate();
    return true;
}

void InputField::OnDisable() {
    // Hiding the field ends the edit, as a keyboard closing would.
    Selectable::OnDisable();
    Deactivate();
}

}  // namespace sl
