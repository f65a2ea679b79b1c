/*
 * Cuts script text into numbered lines of verb and arguments, and turns single words into strings
 * or numbers. SplitScript runs over the whole text first; a verb's parser then calls NextWord
 * repeatedly on a view of the arguments, each successful call moving that view past the word
 * taken, and hands words to the number parsers. No state is kept between calls, and bad input
 * comes back as an empty optional.
 */
#include "platform/script/ScriptSyntax.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace sl {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

template <class T>
std::optional<T> ParseWhole(std::string_view text) {
    text = TrimBlanks(text);
    if (text.empty()) return std::nullopt;
    // from_chars refuses a leading '+'; people write "+5" in scripts.
    if (text.front() == '+' && text.size() > 1 && text[1] != '-') text.remove_prefix(1);
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: ec catches text that is no number or is out of range, while the end
    // test catches leftovers, so "12x" fails instead of giving 12.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

std::vector<ScriptLine> SplitScript(std::string_view text) {
    std::vector<ScriptLine> out;
    size_t pos = 0;
    for (int number = 1;; ++number) {
        const size_t nl = text.find('\n', pos);
        const size_t end = nl == std::string_view::npos ? text.size() : nl;
        const std::string_view line = TrimBlanks(text.substr(pos, end - pos));
        if (!line.empty() && line.front() != '#') {
            size_t verbEnd = 0;
            while (verbEnd < line.size() && !IsBlank(line[verbEnd])) ++verbEnd;
            out.push_back({number, std::string(line.substr(0, verbEnd)),
                           std::string(TrimBlanks(line.substr(verbEnd)))});
        }
        // Tested after the push, so a last line without a newline still counts.
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
    return out;
}

// An empty result with error untouched means the words ran out, so callers must pass in an empty
// error to tell that from a bad quote.
std::optional<std::string> NextWord(std::string_view& rest, std::string* error) {
    rest = TrimBlanks(rest);
    if (rest.empty()) return std::nullopt;
    std::string word;
    if (rest.front() == '"') {
        const size_t close = rest.find('"', 1);
        if (close == std::string_view::npos) {
            if (error) *error = "unterminated quote";
            return std::nullopt;
        }
        // Quotes have no escape, and "" gives an empty word, which differs from no word.
        word = std::string(rest.substr(1, close - 1));
        rest.remove_prefix(close + 1);
        if (!rest.empty() && !IsBlank(rest.front())) {
            if (error) *error = "text after a closing quote";
            return std::nullopt;
        }
    } else {
        size_t end = 0;
        while (end < rest.size() && !IsBlank(rest[end])) ++end;
        word = std::string(rest.substr(0, end));
        rest.remove_prefix(end);
    }
    rest = TrimBlanks(rest);
    return word;
}

std::optional<int32_t> ParseInt(std::string_view text) {
    return ParseWhole<int32_t>(text);
}

std::optional<int64_t> ParseInt64(std::string_view text) {
    return ParseWhole<int64_t>(text);
}

std::optional<float> ParseFloat(std::string_view text) {
    const auto v = ParseWhole<float>(text);
    // from_chars accepts "inf" and "nan", so they are refused here.
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

}  // namespace sl
