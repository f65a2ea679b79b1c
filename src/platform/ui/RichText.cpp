#include "platform/ui/RichText.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace sl::RichText {

namespace {

struct Named {
    std::string_view name;
    Color color;
};
constexpr Named kNames[] = {
    {"red", {1, 0, 0, 1}},           {"green", {0, 0.5f, 0, 1}},
    {"blue", {0, 0, 1, 1}},          {"white", {1, 1, 1, 1}},
    {"black", {0, 0, 0, 1}},         {"yellow", {1, 0.92f, 0.016f, 1}},
    {"cyan", {0, 1, 1, 1}},          {"magenta", {1, 0, 1, 1}},
    {"orange", {1, 0.65f, 0, 1}},    {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"purple", {0.5f, 0, 0.5f, 1}},
    {"lime", {0, 1, 0, 1}},          {"brown", {0.65f, 0.16f, 0.16f, 1}},
    {"clear", {0, 0, 0, 0}},
};

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

enum class TagKind {
    None,
    ColorOpen,
    ColorClose,
    BoldOpen,
    BoldClose,
    ItalicOpen,
    ItalicClose,
    SizeOpen,
    SizeClose
};

struct Tag {
    TagKind kind = TagKind::None;
    size_t length = 0;  // characters the tag takes, brackets included
    Color color;
    float size = 0;
};

// A recognised tag starting at s[0] == '<'; kind None when it is not one.
Tag ReadTag(std::string_view s) {
    Tag t;
    const size_t close = s.find('>');
    if (close == std::string_view::npos) return t;
    const std::string_view body = s.substr(1, close - 1);
    t.length = close + 1;
    auto value = [&](std::string_view key) -> std::optional<std::string_view> {
        if (body.size() <= key.size() + 1 || !EqualsIgnoreCase(body.substr(0, key.size()), key) ||
            body[key.size()] != '=')
            return std::nullopt;
        std::string_view v = body.substr(key.size() + 1);
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.substr(1, v.size() - 2);
        return v;
    };
    if (EqualsIgnoreCase(body, "b"))
        t.kind = TagKind::BoldOpen;
    else if (EqualsIgnoreCase(body, "/b"))
        t.kind = TagKind::BoldClose;
    else if (EqualsIgnoreCase(body, "i"))
        t.kind = TagKind::ItalicOpen;
    else if (EqualsIgnoreCase(body, "/i"))
        t.kind = TagKind::ItalicClose;
    else if (EqualsIgnoreCase(body, "/color"))
        t.kind = TagKind::ColorClose;
    else if (EqualsIgnoreCase(body, "/size"))
        t.kind = TagKind::SizeClose;
    else if (auto v = value("color")) {
        if (auto c = ParseColor(*v)) {
            t.kind = TagKind::ColorOpen;
            t.color = *c;
        }
    } else if (auto v = value("size")) {
        float n = 0;
        const auto r = std::from_chars(v->data(), v->data() + v->size(), n);
        if (r.ec == std::errc() && r.ptr == v->data() + v->size() && n > 0 && std::isfinite(n)) {
            t.kind = TagKind::SizeOpen;
            t.size = n;
        }
    }
    return t;
}

struct Entity {
    std::string_view text;
    char shown;
};
constexpr Entity kEntities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}};

// Walks the markup, calling emit(character, style) for every visible character.
struct Style {
    std::vector<Color> colors;
    int bold = 0;
    int italic = 0;
    std::vector<float> sizes;
};

template <class Emit>
void Walk(std::string_view m, const Color& base, Emit&& emit) {
    Style st;
    size_t i = 0;
    while (i < m.size()) {
        const char c = m[i];
        if (c == '<') {
            const Tag t = ReadTag(m.substr(i));
            bool used = true;
            switch (t.kind) {
                case TagKind::ColorOpen:
                    st.colors.push_back(t.color);
                    break;
                case TagKind::BoldOpen:
                    ++st.bold;
                    break;
                case TagKind::ItalicOpen:
                    ++st.italic;
                    break;
                case TagKind::SizeOpen:
                    st.sizes.push_back(t.size);
                    break;
                case TagKind::ColorClose:
                    used = !st.colors.empty();
                    if (used) st.colors.pop_back();
                    break;
                case TagKind::BoldClose:
                    used = st.bold > 0;
                    if (used) --st.bold;
                    break;
                case TagKind::ItalicClose:
                    used = st.italic > 0;
                    if (used) --st.italic;
                    break;
                case TagKind::SizeClose:
                    used = !st.sizes.empty();
                    if (used) st.sizes.pop_back();
                    break;
                case TagKind::None:
                    used = false;
                    break;
            }
            if (used) {
                i += t.length;
                continue;
            }
        } else if (c == '&') {
            bool matched = false;
            for (const auto& e : kEntities) {
                if (m.substr(i, e.text.size()) == e.text) {
                    TextRun style{{},
                                  st.colors.empty() ? base : st.colors.back(),
                                  st.bold > 0,
                                  st.italic > 0,
                                  st.sizes.empty() ? 0.0f : st.sizes.back()};
                    emit(e.shown, style);
                    i += e.text.size();
                    matched = true;
                    break;
                }
            }
            if (matched) continue;
        }
        TextRun style{{},
                      st.colors.empty() ? base : st.colors.back(),
                      st.bold > 0,
                      st.italic > 0,
                      st.sizes.empty() ? 0.0f : st.sizes.back()};
        emit(c, style);
        ++i;
    }
}

}  // namespace

std::string Escape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        if (c == '<')
            out += "&lt;";
        else if (c == '&')
            out += "&amp;";
        else
            out += c;
    }
    return out;
}

std::string Visible(std::string_view markup) {
    std::string out;
    out.reserve(markup.size());
    Walk(markup, Color::White(), [&](char c, const TextRun&) { out += c; });
    return out;
}

std::vector<TextRun> Runs(std::string_view markup, const Color& base) {
    std::vector<TextRun> runs;
    Walk(markup, base, [&](char c, const TextRun& style) {
        if (runs.empty() || runs.back().color != style.color || runs.back().bold != style.bold ||
            runs.back().italic != style.italic || runs.back().size != style.size) {
            runs.push_back(style);
        }
        runs.back().text += c;
    });
    return runs;
}

std::optional<Color> ParseColor(std::string_view s) {
    if (!s.empty() && s[0] == '#') {
        const std::string_view h = s.substr(1);
        if (h.size() != 3 && h.size() != 6 && h.size() != 8) return std::nullopt;
        for (char c : h)
            if (Hex(c) < 0) return std::nullopt;
        if (h.size() == 3)
            return Color{Hex(h[0]) / 15.0f, Hex(h[1]) / 15.0f, Hex(h[2]) / 15.0f, 1.0f};
        auto byte = [&](size_t i) { return (Hex(h[i]) * 16 + Hex(h[i + 1])) / 255.0f; };
        return Color{byte(0), byte(2), byte(4), h.size() == 8 ? byte(6) : 1.0f};
    }
    for (const auto& n : kNames)
        if (EqualsIgnoreCase(n.name, s)) return n.color;
    return std::nullopt;
}

}  // namespace sl::RichText
