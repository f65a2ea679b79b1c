/*
 * Turns doubles into label text. FormatComposite walks its pattern, copies literal characters and
 * hands a placeholder that carries a digit pattern to FormatNumber. That function splits the
 * pattern into whole digits, decimals and surrounding text, then takes the rounded digits from
 * RoundedDigits. The sign is decided last, once it is known whether a digit other than zero is
 * left. The functions share no state.
 */
#include "platform/TextFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace sl {

namespace {

// The digits of |value| rounded half away from zero to `decimals` places, as a whole number
// in text ("235" for 2.345 at 2 places). Works on the shortest decimal text of the double so
// that what reads as a half is rounded as one.
std::string RoundedDigits(double value, int decimals) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed);
    std::string text(buf, res.ptr);
    const size_t dot = text.find('.');
    std::string whole = dot == std::string::npos ? text : text.substr(0, dot);
    std::string frac = dot == std::string::npos ? "" : text.substr(dot + 1);
    // Only the first dropped digit decides: 2.345 at 2 places has the fraction "345", and its '5'
    // at index 2 rounds up. This must be read before the resize, which cuts that digit off or pads
    // a short fraction with zeros.
    const bool up = static_cast<int>(frac.size()) > decimals && frac[static_cast<size_t>(decimals)] >= '5';
    frac.resize(static_cast<size_t>(decimals), '0');
    std::string digits = whole + frac;
    if (up) {
        // Carries through trailing nines: 9.99 at 1 place arrives as "99", turns into "00" and
        // runs off the front, so a '1' is inserted to give "100".
        int i = static_cast<int>(digits.size()) - 1;
        for (; i >= 0; --i) {
            if (digits[static_cast<size_t>(i)] == '9') {
                digits[static_cast<size_t>(i)] = '0';
            } else {
                ++digits[static_cast<size_t>(i)];
                break;
            }
        }
        if (i < 0) digits.insert(digits.begin(), '1');
    }
    return digits;
}

}  // namespace

std::string FormatNumber(double value, std::string_view pattern) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    int wholeZeros = 0, decimals = 0;
    bool afterDot = false;
    std::string prefix, suffix;
    for (char c : pattern) {
        if (c == '0') {
            (afterDot ? decimals : wholeZeros) += 1;
        } else if (c == '.' && !afterDot) {
            afterDot = true;
        } else if (wholeZeros == 0 && decimals == 0 && !afterDot) {
            prefix += c;
        } else {
            // Text met after the first zero or dot goes behind the number even when more zeros
            // follow: "0a0" asks for two whole digits and writes the 'a' after them.
            suffix += c;
        }
    }
    std::string digits = RoundedDigits(value, decimals);
    std::string whole = digits.substr(0, digits.size() - static_cast<size_t>(decimals));
    const std::string frac = digits.substr(digits.size() - static_cast<size_t>(decimals));
    while (whole.size() > 1 && whole.front() == '0') whole.erase(whole.begin());
    // Without a whole zero in the pattern a lone zero is dropped: 0.5 with ".00" gives ".50".
    if (whole == "0" && wholeZeros == 0) whole.clear();
    while (static_cast<int>(whole.size()) < wholeZeros) whole.insert(whole.begin(), '0');
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    std::string out = (value < 0 && !zero) ? "-" : "";
    // The sign is already in front of the prefix, so -5 with "$0" reads "-$5".
    out += prefix + whole;
    if (decimals > 0) out += "." + frac;
    return out + suffix;
}

std::string FormatComposite(std::string_view pattern, std::initializer_list<double> args) {
    const std::vector<double> values(args);
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        const size_t close = pattern.find('}', i);
        if (close == std::string_view::npos) {
            out += pattern.substr(i);
            break;
        }
        const std::string_view inner = pattern.substr(i + 1, close - i - 1);
        const size_t colon = inner.find(':');
        const std::string_view index = inner.substr(0, colon);
        size_t n = 0;
        const auto parsed = std::from_chars(index.data(), index.data() + index.size(), n);
        // The index must parse to its last character, so "{1x}" is copied through, as is an index
        // equal to the argument count.
        if (index.empty() || parsed.ec != std::errc{} || parsed.ptr != index.data() + index.size() ||
            n >= values.size()) {
            out += pattern.substr(i, close - i + 1);
        } else {
            const std::string_view fmt = colon == std::string_view::npos ? std::string_view{} : inner.substr(colon + 1);
            // "{0:}" has a colon but no format and is treated like "{0}".
            if (fmt.empty()) {
                char buf[64];
                const auto res = std::to_chars(buf, buf + sizeof buf, values[n]);
                out.append(buf, res.ptr);
            } else {
                out += FormatNumber(values[n], fmt);
            }
        }
        i = close;
    }
    return out;
}

}  // namespace sl
