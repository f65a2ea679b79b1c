// Lines, words and numbers of the script language.
#include "platform/script/ScriptSyntax.h"

#include <gtest/gtest.h>

namespace sl {
namespace {

TEST(ScriptSyntax, SplitKeepsLineNumbersAndDropsCommentsAndBlanks) {
    const auto lines =
        SplitScript("# title\r\n\n  wait 1  \r\nclick   Canvas/Play\n\t# note\ntype Name a  b\n");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].number, 3);
    EXPECT_EQ(lines[0].verb, "wait");
    // Neither the trailing blanks nor the carriage return may stay in the arguments, since number
    // parsing takes whole words only.
    EXPECT_EQ(lines[0].args, "1");
    EXPECT_EQ(lines[1].number, 4);
    EXPECT_EQ(lines[1].args, "Canvas/Play");
    EXPECT_EQ(lines[2].number, 6);
    EXPECT_EQ(lines[2].args, "Name a  b");  // inner blanks of a text are kept
    EXPECT_TRUE(SplitScript("").empty());
    EXPECT_EQ(SplitScript("frames 1").at(0).number, 1);  // no final newline
}

TEST(ScriptSyntax, WordsAndQuotedNames) {
    // NextWord cuts each word off the front of this view, so the calls depend on their order. The
    // quotes let a name hold a blank and are not part of the result; the fourth call finds nothing
    // left.
    std::string_view rest = R"(  "Interstitial Ad" shown 5)";
    EXPECT_EQ(NextWord(rest).value(), "Interstitial Ad");
    EXPECT_EQ(NextWord(rest).value(), "shown");
    EXPECT_EQ(NextWord(rest).value(), "5");
    EXPECT_FALSE(NextWord(rest));

    struct Bad {
        const char* text;
        const char* error;
    };
    for (const Bad& b :
         {Bad{R"("open)", "unterminated quote"}, Bad{R"("a"b)", "text after a closing quote"}}) {
        std::string_view r = b.text;
        std::string error;
        EXPECT_FALSE(NextWord(r, &error)) << b.text;
        EXPECT_EQ(error, b.error) << b.text;
    }
}

TEST(ScriptSyntax, NumbersAreWholeWordsAndFinite) {
    struct Case {
        const char* text;
        std::optional<int32_t> asInt;
        std::optional<float> asFloat;
    };
    // One leading sign is accepted, not two. A fraction or an exponent makes a word a float only.
    // 2147483647 has no exact float and rounds to 2147483648, so those two rows expect the same
    // float.
    const Case cases[] = {
        {"42", 42, 42.0f},
        {"+5", 5, 5.0f},
        {"-7", -7, -7.0f},
        {"0.5", std::nullopt, 0.5f},
        {"1e3", std::nullopt, 1000.0f},
        {"2147483647", 2147483647, 2147483647.0f},
        {"2147483648", std::nullopt, 2147483648.0f},  // beyond a 32-bit int
        {"12abc", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"+-1", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt},
        {"1e60", std::nullopt, std::nullopt},  // overflows a float
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseInt(c.text), c.asInt) << "'" << c.text << "'";
        EXPECT_EQ(ParseFloat(c.text), c.asFloat) << "'" << c.text << "'";
    }
}

}  // namespace
}  // namespace sl
