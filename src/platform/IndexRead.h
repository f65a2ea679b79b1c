#pragma once
// Every index the game reads from the profile or from data goes through here: a value inside
// its list is used as it stands; one outside it (a damaged profile, a data file written for
// another scene) reads as the fallback, with one log line naming where it came from. Nothing
// that indexes a list ever sees a value outside it.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sl {

class Log;
class Preferences;

// `value` when 0 <= value < count; else `fallback`, logged as "<owner>: <what> <value> is outside
// the <count> <listName>; using <fallback>".
int32_t CheckedIndex(Log& log, std::string_view owner, std::string_view what, int32_t value, size_t count,
                     std::string_view listName, int32_t fallback = 0);

// The stored int `key` (absent: `fallback`) checked the same way.
int32_t StoredIndex(const Preferences& prefs, Log& log, std::string_view owner, const char* key, size_t count,
                    std::string_view listName, int32_t fallback = 0);

}  // namespace sl
