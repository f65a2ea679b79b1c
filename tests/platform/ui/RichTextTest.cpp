// The markup of game strings, and the escaping of what players type.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace sl::test {
namespace {

// Checks markup in both directions: a table of markup strings is parsed into visible text and
// styled runs, and typed text is escaped and parsed back to prove that nothing in it acts as
// markup. The table rows share one parameterised body, so a new markup rule needs just a new row.
// Colour parsing is tested directly, and the last test goes through Text, where the richText
// switch decides whether SetPlainText escapes. kBase goes into the parser as the colour for text
// outside a colour tag.
const Color kBase{0.2f, 0.4f, 0.6f, 1.0f};
const Color kRed{1, 0, 0, 1};
// The name "green" means half intensity, while the hex form #00ff00 gives a green channel of 1.
const Color kGreen{0, 0.5f, 0, 1};

struct MarkupCase {
    // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits or
    // underscores, as GoogleTest requires.
    const char* name;
    const char* markup;
    const char* visible;
    // After text and colour come bold, italic and size; a row leaves out the trailing ones that
    // keep their defaults.
    std::vector<TextRun> runs;
};

class Markup : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(Markup, VisibleTextAndRuns) {
    const MarkupCase& c = GetParam();
    EXPECT_EQ(RichText::Visible(c.markup), c.visible);
    EXPECT_EQ(RichText::Runs(c.markup, kBase), c.runs);
}

INSTANTIATE_TEST_SUITE_P(
    RichText, Markup,
    ::testing::Values(
        MarkupCase{"Plain", "BUSTED", "BUSTED", {{"BUSTED", kBase}}},
        MarkupCase{"Empty", "", "", {}},
        MarkupCase{"NamedColour",
                   "Checkpoint <color=green>+500</color>",
                   "Checkpoint +500",
                   {{"Checkpoint ", kBase}, {"+500", kGreen}}},
        MarkupCase{"HexColourThenBase",
                   "<color=#FF0000>hot</color> cold",
                   "hot cold",
                   {{"hot", kRed}, {" cold", kBase}}},
        MarkupCase{"NestedColoursRestoreOuter",
                   "<color=red>a<color=green>b</color>c</color>",
                   "abc",
                   {{"a", kRed}, {"b", kGreen}, {"c", kRed}}},
        MarkupCase{"BoldAndItalic",
                   "<b>x<i>y</i></b>z",
                   "xyz",
                   {{"x", kBase, true}, {"y", kBase, true, true}, {"z", kBase}}},
        MarkupCase{"Size", "<size=20>big</size>", "big", {{"big", kBase, false, false, 20}}},
        MarkupCase{"UnclosedTagRunsToTheEnd", "<color=red>on", "on", {{"on", kRed}}},
        MarkupCase{"StrayCloseShowsAsWritten", "</color>x", "</color>x", {{"</color>x", kBase}}},
        MarkupCase{"BadColourShowsAsWritten",
                   "<color=nope>x</color>",
                   "<color=nope>x</color>",
                   {{"<color=nope>x</color>", kBase}}},
        MarkupCase{"UnknownTagAndLoneBracket", "a < b <u>", "a < b <u>", {{"a < b <u>", kBase}}},
        MarkupCase{"Entities", "&lt;b&gt; &amp; R&D", "<b> & R&D", {{"<b> & R&D", kBase}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RichText, EscapedTextShowsExactlyAsTyped) {
    for (const char* typed :
         {"<color=red>Bob</color>", "&lt;", "a&b<", "</b>", "<b>", "ñandú <size=99>", "", ">"}) {
        SCOPED_TRACE(typed);
        const std::string m = RichText::Escape(typed);
        EXPECT_EQ(RichText::Visible(m), typed);
        const auto runs = RichText::Runs(m, kBase);
        // Empty text gives no run at all, as in the Empty row, so runs[0] must not be read for it.
        if (*typed) {
            ASSERT_EQ(runs.size(), 1u);
            EXPECT_EQ(runs[0], (TextRun{typed, kBase}));
        }
    }
}

TEST(RichText, ParsesColours) {
    EXPECT_EQ(RichText::ParseColor("#F00"), kRed);
    EXPECT_EQ(RichText::ParseColor("Red"), kRed);
    // The last two digits are alpha: 0x80 is 128, so 128 / 255, about 0.502.
    const auto half = RichText::ParseColor("#00ff0080");
    ASSERT_TRUE(half);
    EXPECT_NEAR(half->g, 1.0f, 1e-6f);
    EXPECT_NEAR(half->a, 128 / 255.0f, 1e-6f);
    // In turn: a digit that is not hex, five digits, no digits, nothing, and a word that merely
    // starts with a colour's name.
    for (const char* bad : {"#GG0000", "#12345", "#", "", "reddish"})
        EXPECT_FALSE(RichText::ParseColor(bad)) << bad;
}

TEST(Text, PlainTextIsEscapedOnlyWhereMarkupWouldApply) {
    Text rich;
    rich.SetPlainText("<b>me</b>");
    EXPECT_EQ(rich.GetVisibleText(), "<b>me</b>");
    EXPECT_FALSE(rich.GetRuns().at(0).bold);

    Text literal;
    literal.richText = false;
    literal.SetText("<b>me</b>");
    EXPECT_EQ(literal.GetVisibleText(), "<b>me</b>");
    // With richText off the string is stored as it is; an escaped "&amp;" would show up on screen
    // literally.
    literal.SetPlainText("a&b");
    EXPECT_EQ(literal.GetText(), "a&b");
}

}  // namespace
}  // namespace sl::test
