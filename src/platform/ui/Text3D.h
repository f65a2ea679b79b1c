#pragma once
// Text placed in the world (a name over a car, a price on a garage sign): drawn at the object's
// position, facing the camera. The text is markup, as for Text.

#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace sl {

class Text3D : public Component {
public:
    Text3D() = default;
    explicit Text3D(std::string markup) : text_(std::move(markup)) {}

    Color color = Color::White();
    // Height of a line in metres.
    float characterSize = 0.5f;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool richText = true;

    const std::string& GetText() const { return text_; }
    void SetText(std::string markup) { text_ = std::move(markup); }
    void SetPlainText(std::string_view s) {
        text_ = richText ? RichText::Escape(s) : std::string(s);
    }
    std::string GetVisibleText() const;
    std::vector<TextRun> GetRuns() const;

private:
    std::string text_;
};

}  // namespace sl
