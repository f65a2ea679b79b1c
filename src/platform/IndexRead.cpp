/*
 * Range-checks list indices: StoredIndex reads one from the preferences, and CheckedIndex decides
 * whether it stands and logs a refusal.
 */
#include "platform/IndexRead.h"

#include <string>

#include "platform/Log.h"
#include "platform/Preferences.h"

namespace sl {

int32_t CheckedIndex(Log& log, std::string_view owner, std::string_view what, int32_t value, size_t count,
                     std::string_view listName, int32_t fallback) {
    // With a count of 3, 2 passes while 3 and -1 do not; with a count of 0 nothing passes.
    if (value >= 0 && static_cast<size_t>(value) < count) return value;
    log.Write(std::string(owner) + ": " + std::string(what) + " " + std::to_string(value) + " is outside the " +
              std::to_string(count) + " " + std::string(listName) + "; using " + std::to_string(fallback));
    return fallback;
}

int32_t StoredIndex(const Preferences& prefs, Log& log, std::string_view owner, const char* key, size_t count,
                    std::string_view listName, int32_t fallback) {
    // An absent key yields the fallback, which is then range-checked like a stored value.
    return CheckedIndex(log, owner, std::string("stored ") + key, prefs.GetInt(key, fallback), count, listName,
                        fallback);
}

}  // namespace sl
