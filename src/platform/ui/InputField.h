#pragma once
// A one-line text box. What the player types is plain text: the field shows it through its
// text component with markup escaped, and shows the placeholder (the hint) while it is empty.
// The character limit counts characters (UTF-8 code points), not bytes; 0 means none.
//
// Typing as the player (Type, EnterText) works only while the field responds (see Selectable);
// it calls onValueChanged for each change, and ending the edit calls onEndEdit.

#include <string>
#include <string_view>

#include "platform/Handle.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace sl {

class Text;

class InputField : public Selectable, public PointerClickHandler {
public:
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;
    Ref<Text> textComponent;
    Ref<Text> placeholder;

    const std::string& GetText() const { return text_; }
    // Code: sets the text (cut to the limit), notifying onValueChanged when it changes.
    void SetText(std::string_view s);
    void SetTextWithoutNotify(std::string_view s);

    // The hint shown while the field is empty: the one set here, else the placeholder's text.
    std::string GetPlaceholderText() const;
    void SetPlaceholderText(std::string_view hint);

    int GetCharacterLimit() const { return limit_; }
    // Cuts the current text to a new limit (notifying when it changes).
    void SetCharacterLimit(int limit);

    // The player's editing. Focus: the field takes typed characters.
    bool IsFocused() const { return focused_; }
    bool Activate();
    // Ends the edit: onEndEdit with the text. Nothing when not focused.
    void Deactivate();
    // Appends what the player typed (control characters and line breaks dropped, the rest cut
    // at the limit). Focuses the field first. False when the field does not respond.
    bool Type(std::string_view typed);
    // Deletes the last character.
    bool Backspace();
    // The whole act: focus, replace the content with s as typed, end the edit.
    bool EnterText(std::string_view s);

    void OnPointerClick(PointerEventData&) override { Activate(); }
    void OnDisable() override;

private:
    void Set(std::string s, bool notify);
    void Refresh();

    std::string text_;
    std::string hint_;
    int limit_ = 0;
    bool focused_ = false;
};

}  // namespace sl
