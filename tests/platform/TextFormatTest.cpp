// The labels' number formats: digit patterns and numbered placeholders.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/TextFormat.h"

namespace sl::test {
namespace {

// Checks number formatting through a table of values, patterns and expected texts, then the
// placement of numbered arguments in a composite string.
struct NumberCase {
    const char* name;
    double value;
    const char* pattern;
    const char* text;
};

TEST(TextFormat, DigitPatterns) {
    // Zeros in a pattern set a minimum of whole digits and a fixed count of decimals: "00" pads 7
    // to "07" but leaves 123 whole.
    const NumberCase cases[] = {
        {"two decimals", 1234.5, "0.00", "1234.50"},
        {"half rounds away from zero", 2.345, "0.00", "2.35"},
        {"negative half", -2.345, "0.00", "-2.35"},
        {"carry into the whole part", 9.999, "0.00", "10.00"},
        {"below one keeps its zero", 0.5, "0.00", "0.50"},
        {"a negative that rounds to zero has no sign", -0.001, "0.00", "0.00"},
        {"two whole digits", 7, "00", "07"},
        {"more digits than the pattern", 123, "00", "123"},
        {"whole digits round too", 59.6, "00", "60"},
        {"not a number", std::nan(""), "0.00", "NaN"},
        {"infinity", -std::numeric_limits<double>::infinity(), "0.00", "-Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.value, c.pattern), c.text) << c.name;
}

TEST(TextFormat, CompositePlacesNumberedArguments) {
    EXPECT_EQ(FormatComposite("{0:00}:{1:00}:{2:00}", {1, 7, 3}), "01:07:03");
    EXPECT_EQ(FormatComposite("{2:00}-{0}", {1.5, 0, 4}), "04-1.5") << "any order, shortest text without a pattern";
    // Of the three closing braces, the first ends the placeholder and the other two make one
    // literal brace.
    EXPECT_EQ(FormatComposite("{{{0:0.00}}}", {3}), "{3.00}") << "doubled braces are braces";
    // Index 3 has no argument, x is no number and the last brace never closes.
    EXPECT_EQ(FormatComposite("{3:00} {x} {0", {1}), "{3:00} {x} {0") << "bad placeholders stay as written";
}

}  // namespace
}  // namespace sl::test
