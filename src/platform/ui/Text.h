#pragma once
// A label in a canvas. Its text is markup (see RichText.h): game strings may colour parts of
// it. Text a player typed goes in with SetPlainText, which escapes it so it shows as typed.

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"

namespace sl {

enum class TextAnchor : int {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
public:
    Text() = default;
    explicit Text(std::string markup) : text_(std::move(markup)) {}

    float fontSize = 36.0f;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    // Off: the text shows literally, tags and all.
    bool richText = true;

    const std::string& GetText() const { return text_; }
    void SetText(std::string markup) { text_ = std::move(markup); }
    // Shows s exactly as given (markup in it is escaped).
    void SetPlainText(std::string_view s) {
        text_ = richText ? RichText::Escape(s) : std::string(s);
    }
    // What a reader sees: no tags.
    std::string GetVisibleText() const;
    // Styled runs for the renderer.
    std::vector<TextRun> GetRuns() const;

private:
    std::string text_;
};

}  // namespace sl
