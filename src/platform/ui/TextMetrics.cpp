#include "platform/ui/TextMetrics.h"

#include <algorithm>
#include <cstdint>

#include "platform/ui/Text.h"

namespace sl {

namespace {

// 1/2048 em per character 32..255: regular, then bold.
constexpr uint16_t kAdvances[2][224] = {
#include "platform/ui/FontMetricsTable.inc"
};
// DejaVu's ascent minus descent in the same units: the front end sizes fonts by it.
constexpr float kUnitsPerSize = 2384.0f;
// A character outside the table: the width of a digit.
constexpr uint16_t kOtherAdvance = 1303;
// Room kept on each side when shrinking, for rounding in the drawn glyphs.
constexpr float kFitMargin = 0.97f;

// Sum of the advances of UTF-8 text, in font units.
float Advance(std::string_view s, bool bold) {
    float sum = 0;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        uint32_t cp = c;
        int len = 1;
        if (c >= 0xF0) {
            len = 4;
        } else if (c >= 0xE0) {
            len = 3;
        } else if (c >= 0xC0) {
            len = 2;
            if (i + 1 < s.size()) cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
        }
        i += static_cast<size_t>(len);
        if (cp < 32) continue;
        sum += cp < 256 ? kAdvances[bold ? 1 : 0][cp - 32] : kOtherAdvance;
    }
    return sum;
}

struct Measure {
    float width = 0;  // at size 1
    int lines = 0;
};

Measure MeasureRuns(const std::vector<TextRun>& runs, float size) {
    Measure m;
    const auto lines = SplitLines(runs);
    m.lines = static_cast<int>(lines.size());
    for (const auto& l : lines) m.width = std::max(m.width, RunsWidth(l, size) / std::max(size, 1e-6f));
    return m;
}

}  // namespace

float RunsWidth(const std::vector<TextRun>& line, float size) {
    float w = 0;
    for (const auto& r : line) w += Advance(r.text, r.bold) / kUnitsPerSize * (r.size > 0 ? r.size : size);
    return w;
}

std::vector<std::vector<TextRun>> SplitLines(const std::vector<TextRun>& runs) {
    std::vector<std::vector<TextRun>> lines(1);
    for (const auto& r : runs) {
        size_t start = 0;
        while (true) {
            const size_t nl = r.text.find('\n', start);
            TextRun piece = r;
            piece.text = r.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
            if (!piece.text.empty()) lines.back().push_back(piece);
            if (nl == std::string::npos) break;
            lines.emplace_back();
            start = nl + 1;
        }
    }
    return lines;
}

std::vector<TextRun> DrawnRuns(const Text& text) {
    return text.richText ? text.GetRuns()
                         : std::vector<TextRun>{TextRun{text.GetText(), text.color}};
}

float FittedFontSize(const Text& text) {
    const RectTransform* rt = text.GetRectTransform();
    if (!rt || text.fontSize <= 0) return text.fontSize;
    const auto runs = DrawnRuns(text);
    const Measure m = MeasureRuns(runs, text.fontSize);
    const Vec2 box = rt->GetSize();
    float size = text.fontSize;
    // Size tags scale with the text, so the width at size s is m.width * s.
    if (m.width > 0 && m.width * size > box.x * kFitMargin) size = box.x * kFitMargin / m.width;
    const float tall = kLineHeight * static_cast<float>(std::max(m.lines, 1));
    if (tall * size > box.y) size = std::min(size, box.y / tall);
    return std::max(size, 0.0f);
}

Rect TextExtent(const Text& text) {
    const RectTransform* rt = text.GetRectTransform();
    if (!rt) return {};
    const float size = FittedFontSize(text);
    const float scale = text.fontSize > 0 ? size / text.fontSize : 1.0f;
    auto runs = DrawnRuns(text);
    for (auto& r : runs) r.size *= scale;
    const auto lines = SplitLines(runs);
    float width = 0;
    bool any = false;
    for (const auto& l : lines) {
        width = std::max(width, RunsWidth(l, size));
        any = any || !l.empty();
    }
    if (!any) return {};
    float height = size * kLineHeight * static_cast<float>(lines.size());
    const Rect box = rt->GetCanvasRect();
    // A scaled element (a card sliding or popping in) scales its ink with it.
    const Vec2 local = rt->GetSize();
    if (local.x > 0) width *= box.width / local.x;
    if (local.y > 0) height *= box.height / local.y;
    const int a = static_cast<int>(text.alignment);
    const int col = a % 3, row = a / 3;  // row 0 is the top
    const float x = col == 0 ? box.x : col == 1 ? box.x + (box.width - width) * 0.5f : box.xMax() - width;
    const float y = row == 0 ? box.yMax() - height
                    : row == 1 ? box.y + (box.height - height) * 0.5f
                               : box.y;
    return Rect{x, y, width, height};
}

}  // namespace sl
