#pragma once
// The markup of game strings. Recognised tags: <color=#RRGGBB>, <color=#RRGGBBAA>,
// <color=#RGB> or a colour name (<color=green>) closed by </color>; <b>..</b>; <i>..</i>;
// <size=N>..</size>. Tags nest. Anything else in angle brackets shows as written, and so does
// a closing tag with nothing open. The entities &lt; &gt; &amp; show as < > &; any other & shows
// as written.
//
// Escape() turns any string into markup that shows exactly that string, which is how text a
// player typed is shown.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Render.h"

namespace sl {

// A stretch of visible text with one style.
struct TextRun {
    std::string text;
    Color color;
    bool bold = false;
    bool italic = false;
    float size = 0;  // 0: the element's own size
    bool operator==(const TextRun&) const = default;
};

namespace RichText {

// Markup that shows s as it stands.
std::string Escape(std::string_view s);
// The visible text: tags removed, entities resolved.
std::string Visible(std::string_view markup);
// Runs of visible text, neighbours of the same style merged; base is the element's colour.
std::vector<TextRun> Runs(std::string_view markup, const Color& base);
// "#RRGGBB", "#RRGGBBAA", "#RGB" or a name (red, green, blue, white, black, yellow, cyan,
// magenta, orange, grey, gray, purple, lime, brown, clear).
std::optional<Color> ParseColor(std::string_view s);

}  // namespace RichText

}  // namespace sl
