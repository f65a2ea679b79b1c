/*
 * Keeps log lines in memory, with an optional echo; WriteOnce filters by key before passing on to
 * Write.
 */
#include "platform/Log.h"

namespace sl {

void Log::Write(std::string line) {
    if (echo_) {
        std::fprintf(echo_, "%s\n", line.c_str());
        // Flushed per line so that the echo survives a crash.
        std::fflush(echo_);
    }
    lines_.push_back(std::move(line));
}

bool Log::WriteOnce(const std::string& key, std::string line) {
    if (!onceKeys_.insert(key).second) return false;
    Write(std::move(line));
    return true;
}

bool Log::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

size_t Log::Count(std::string_view fragment) const {
    size_t n = 0;
    for (const auto& l : lines_)
        if (l.find(fragment) != std::string::npos) ++n;
    return n;
}

void Log::Clear() {
    lines_.clear();
    // Forgetting the keys lets WriteOnce write them again.
    onceKeys_.clear();
}

}  // namespace sl
