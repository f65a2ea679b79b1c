#pragma once
// The lexical side of the script language: lines, words, quoted names and strict numbers.
// Every verb's parser uses these, so "a bad number" means the same thing on every line.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sl {

// One line that says something: its 1-based number, its verb and the rest after the verb
// (leading and trailing blanks removed).
struct ScriptLine {
    int number = 0;
    std::string verb;
    std::string args;
};

// Splits a script into lines, dropping blank lines and lines whose first non-blank is '#'.
// Accepts \n and \r\n endings.
std::vector<ScriptLine> SplitScript(std::string_view text);

// Takes the next word off the front of rest: either a run of non-blanks or a "double-quoted"
// string (names with spaces). Returns nothing when rest is empty; sets error (and returns
// nothing) for an unterminated quote. rest keeps what follows, leading blanks removed.
std::optional<std::string> NextWord(std::string_view& rest, std::string* error = nullptr);

// Whole-word numbers: the entire text must be the number, finite, in range.
std::optional<int32_t> ParseInt(std::string_view text);
std::optional<int64_t> ParseInt64(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);

std::string_view TrimBlanks(std::string_view s);

}  // namespace sl
