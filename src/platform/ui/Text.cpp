#include "platform/ui/Text.h"

namespace sl {

std::string Text::GetVisibleText() const {
    return richText ? RichText::Visible(text_) : text_;
}

std::vector<TextRun> Text::GetRuns() const {
    if (!richText)
        return text_.empty() ? std::vector<TextRun>{} : std::vector<TextRun>{{text_, color}};
    return RichText::Runs(text_, color);
}

}  // namespace sl
