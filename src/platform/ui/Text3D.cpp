#include "platform/ui/Text3D.h"

namespace sl {

std::string Text3D::GetVisibleText() const {
    return richText ? RichText::Visible(text_) : text_;
}

std::vector<TextRun> Text3D::GetRuns() const {
    if (!richText)
        return text_.empty() ? std::vector<TextRun>{} : std::vector<TextRun>{{text_, color}};
    return RichText::Runs(text_, color);
}

}  // namespace sl
