#pragma once
// The debug log. Every world owns one; game code writes plain lines to it, tests capture and
// assert on them, and the runner dumps them. Lines can also be echoed to a stream as they come.

#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace sl {

class Log {
public:
    // Appends one line. Lines are kept for the life of the log (or until Clear).
    void Write(std::string line);
    // Writes the line only the first time this key is seen; returns whether it wrote.
    bool WriteOnce(const std::string& key, std::string line);

    const std::vector<std::string>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    size_t Count(std::string_view fragment) const;
    void Clear();

    // Echo every new line to this stream (stderr in the executable, none in tests).
    void SetEcho(std::FILE* stream) { echo_ = stream; }

private:
    std::vector<std::string> lines_;
    std::unordered_set<std::string> onceKeys_;
    std::FILE* echo_ = nullptr;
};

}  // namespace sl
