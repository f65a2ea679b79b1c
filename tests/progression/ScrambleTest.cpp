/*
 * Fixes the format of scrambled integers and how bad input is treated. A value becomes decimal
 * text, each character is XORed with the key, which repeats as needed, and the bytes are written
 * as Base64; reading undoes these steps and gives no value if one fails. LoadInt and SaveInt put
 * this on top of the preferences, and LoadScrambleKey supplies the key from a settings file. The
 * key tests use a temporary path of their own for each test.
 */
#include "progression/Scramble.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/Log.h"
#include "platform/Preferences.h"
#include "progression/TestValues.h"

namespace sl {
namespace {

namespace fs = std::filesystem;

TEST(Scramble, RoundTripsEveryInt32UnderAnyKey) {
    for (const char* key : {"73946", "12345", "", "k"}) {
        for (int32_t v : {0, 1, -1, 9, 10, 1500, -1500, 999999, kMax, kMin, kMax - 1, kMin + 1}) {
            const std::string stored = scramble::EncryptInt(v, key);
            EXPECT_EQ(scramble::DecryptInt(stored, key), v) << "key '" << key << "' value " << v;
            // Holds for the empty key too, because Base64 changes the digits even when there is
            // nothing to XOR them with.
            EXPECT_NE(stored, std::to_string(v));
        }
    }
}

// Pinned texts: a change of format would make every stored balance unreadable.
TEST(Scramble, MatchesTheStoredFormat) {
    struct Case {
        int32_t value;
        const char* key;
        const char* stored;
    };
    // In the last row '0' is 0x30 and '4' is 0x34; their XOR is the single byte 0x04, which Base64
    // writes as BA== with two padding characters.
    const Case cases[] = {
        {1500, "12345", "AAcDBA=="},          // '1'^'1' '5'^'2' '0'^'3' '0'^'4'
        {1500, "", "MTUwMA=="},               // no key: Base64 of the decimal text
        {kMin, "48213", "GQoDBQQAAAEHBww="},  // the key repeats over an 11-byte text
        {0, "48213", "BA=="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scramble::EncryptInt(c.value, c.key), c.stored) << c.value;
        EXPECT_EQ(scramble::DecryptInt(c.stored, c.key), c.value) << c.stored;
    }
}

TEST(Scramble, RejectsTextThatIsNotAScrambledInteger) {
    const std::string key = "73946";
    // Rows fail at different stages. "1500" is well-formed Base64, four characters from the
    // alphabet, and is refused only because its three bytes do not unscramble to a decimal number.
    // The rows built with Encrypt decode and unscramble properly and must be stopped by the
    // integer parser.
    const struct {
        const char* name;
        std::string stored;
    } cases[] = {
        {"empty", ""},
        {"plain number", "1500"},
        {"length not a multiple of four", "AAcDB"},
        {"padding inside", "AA=DBA=="},
        {"padding in first places", "=AAA"},
        {"character outside the alphabet", "AAc*BA=="},
        {"space", "AAcD BA="},
        {"letters after unscrambling", scramble::Encrypt("12x", key)},
        {"bare minus", scramble::Encrypt("-", key)},
        {"plus sign", scramble::Encrypt("+5", key)},
        {"above int32", scramble::Encrypt("2147483648", key)},
        {"below int32", scramble::Encrypt("-2147483649", key)},
        {"very long", scramble::Encrypt("99999999999999999999999", key)},
    };
    for (const auto& c : cases) EXPECT_EQ(scramble::DecryptInt(c.stored, key), std::nullopt) << c.name;
}

TEST(Scramble, Base64HandlesEveryTailLength) {
    // The lengths 0 to 4 cover no padding, two padding characters and one. The explicit lengths
    // matter for the zero byte: built from a plain literal, that string would end at once and be
    // empty.
    for (std::string bytes : {std::string(""), std::string("\x00", 1), std::string("ab"),
                              std::string("abc"), std::string("\xff\xfe\xfd\xfc", 4)}) {
        const std::string text = scramble::Base64Encode(bytes);
        EXPECT_EQ(text.size() % 4, 0u);
        EXPECT_EQ(scramble::Base64Decode(text), bytes) << text;
    }
}

TEST(Scramble, UnreadableStoredValueCountsAsZeroAndIsKept) {
    Preferences prefs;
    Log log;
    prefs.SetString("playerRankPoints", "garbage!");
    prefs.SetInt("heatLevelPoints", 7);  // a plain int where a scrambled text belongs
    bool bad = false;
    // The fallback of 42 is for missing keys only; a value that exists but cannot be read gives 0.
    EXPECT_EQ(scramble::LoadInt(prefs, log, "playerRankPoints", "73946", 42, &bad), 0);
    EXPECT_TRUE(bad);
    EXPECT_EQ(prefs.GetString("playerRankPoints_Unreadable"), "garbage!");
    EXPECT_EQ(scramble::LoadInt(prefs, log, "heatLevelPoints", "73946", 42), 0);
    // The set-aside copy keeps the type of the original, so the plain 7 is read back as an
    // integer.
    EXPECT_EQ(prefs.GetInt("heatLevelPoints_Unreadable"), 7);
    EXPECT_EQ(log.Count("unreadable"), 2u);

    // A missing key is not a problem: it yields the fallback, silently.
    EXPECT_EQ(scramble::LoadInt(prefs, log, "currentHeatLevel", "73946", 42, &bad), 42);
    // The flag was left true by the first call, so this also shows that LoadInt clears it when
    // nothing is wrong.
    EXPECT_FALSE(bad);
    scramble::SaveInt(prefs, "currentHeatLevel", -3, "73946");
    EXPECT_EQ(scramble::LoadInt(prefs, log, "currentHeatLevel", "73946", 42), -3);
    EXPECT_EQ(log.Lines().size(), 2u);
}

class ScrambleKeyFile : public ::testing::Test {
protected:
    // The process id separates parallel processes and the counter separates tests within one, so
    // no two share a path. Only the name is made here; each test decides whether a file exists.
    void SetUp() override {
        static std::atomic<int> n{0};
        file_ = fs::temp_directory_path() /
                ("streetline-settings-" + std::to_string(getpid()) + "-" + std::to_string(n++) + ".json");
    }
    void TearDown() override { fs::remove(file_); }
    void Write(const std::string& text) { std::ofstream(file_) << text; }
    fs::path file_;
};

TEST_F(ScrambleKeyFile, ConfigurationErrorsAreLoggedNotFatal) {
    const struct {
        const char* name;
        const char* text;  // null: no file
        const char* key;
        bool logged;
    } cases[] = {
        {"good", R"({"scrambleKey": "48213"})", "48213", false},
        {"no file", nullptr, "", true},
        {"not json", "{scrambleKey", "", true},
        {"no key", R"({"other": 1})", "", true},
        {"key not text", R"({"scrambleKey": 48213})", "", true},
        {"empty key", R"({"scrambleKey": ""})", "", true},
        {"not five digits, still used", R"({"scrambleKey": "abc"})", "abc", true},
    };
    for (const auto& c : cases) {
        // Removes the previous row's file, without which the row with null text would still find
        // one.
        fs::remove(file_);
        if (c.text) Write(c.text);
        Log log;
        // A missing or unusable key gives the empty string, while "abc" is logged yet still
        // returned.
        EXPECT_EQ(scramble::LoadScrambleKey(file_, log), c.key) << c.name;
        EXPECT_EQ(log.Lines().size(), c.logged ? 1u : 0u) << c.name;
    }
    // A folder where the file should be reads as no key, and says so.
    fs::remove(file_);
    fs::create_directories(file_);
    Log log;
    EXPECT_EQ(scramble::LoadScrambleKey(file_, log), "");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("it is a folder"), std::string::npos) << log.Lines()[0];
}

TEST(Scramble, ShippedSettingsHoldAFiveDigitKey) {
    Log log;
    const std::string key = scramble::LoadScrambleKey(log);
    // front() is evaluated only if the expectation fails, when there is at least one line to show.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    // Stops the test on a wrong length, before the digits are checked one by one.
    ASSERT_EQ(key.size(), 5u);
    for (char c : key) EXPECT_TRUE(c >= '0' && c <= '9') << key;
}

}  // namespace
}  // namespace sl
