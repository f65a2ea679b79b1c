#pragma once
// Reading the tables in data/ that tune the game. A loader opens its file once and reads each
// field with its default and, where the field has one, its range. Whatever is wrong, the game
// starts with the defaults and the log says so in one line naming the file, and the field:
//
//   "<owner>: cannot read <path>: <why>; <fallback>"     missing, a folder, unreadable, too large
//   "<owner>: <path>: not valid JSON (<why>); <fallback>"  broken text, a number beyond a double
//   "<owner>: <path>: the top level must be an object, is 3; <fallback>"
//   "<owner>: <path>: overlay.fadeIn must be a number, is "slow"; using 0.25"
//   "<owner>: <path>: countMax must be between 1 and 9, is 40; using 3"
//
// A file that fails as a whole reads as an empty object, so every read gives its default and a
// loader needs no path of its own for failure. Nothing here throws. An empty owner leaves the
// "<owner>: " out; an empty fallback leaves the "; <fallback>" out.

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/Render.h"

namespace sl {

class Log;
class DataNode;
namespace detail {
struct DataFileState;  // the parsed table, its name and where its lines go
}

// Data files are small tables; anything larger is a mistake (a log, a save, a video renamed).
inline constexpr std::uintmax_t kDataFileMaxBytes = 4u << 20;

// The bytes of a data file, or nothing after one "cannot read" line.
std::optional<std::string> ReadDataText(const std::filesystem::path& path, Log& log, std::string_view owner,
                                        std::string_view fallback, std::uintmax_t maxBytes = kDataFileMaxBytes);

class DataFile {
public:
    // Reads and parses the file at `path`; the lines name it by that path.
    static DataFile Read(const std::filesystem::path& path, Log& log, std::string owner, std::string fallback,
                         std::uintmax_t maxBytes = kDataFileMaxBytes);
    // Parses text already in memory; `source` names it in the lines.
    static DataFile Parse(std::string_view text, std::string source, Log& log, std::string owner,
                          std::string fallback);
    // A table parsed elsewhere.
    static DataFile Wrap(nlohmann::json table, std::string source, Log& log, std::string owner,
                         std::string fallback);

    // The file was read, parsed and holds an object.
    bool Ok() const { return ok_; }
    DataNode Root() const;

private:
    DataFile(nlohmann::json table, std::string source, Log& log, std::string owner, std::string fallback);
    std::shared_ptr<detail::DataFileState> state_;
    bool ok_ = false;
};

// A place in a data file: an object whose fields are read with defaults. A node keeps its file
// alive. An absent field gives its default silently; a field of the wrong type or outside its
// range gives its default and one line.
class DataNode {
public:
    static constexpr float kAnyNumber = std::numeric_limits<float>::max();
    static constexpr int32_t kAnyInt = std::numeric_limits<int32_t>::max();

    // The field path from the top ("overlay", "voiceLines[2]"); empty at the top.
    const std::string& Path() const { return path_; }
    const nlohmann::json& Value() const { return *value_; }
    bool Has(std::string_view key) const;

    // The object under key: absent gives an empty node; not an object, an empty node and a line.
    DataNode Section(std::string_view key) const;
    // The entries of the list under key: absent gives none; not a list, none and a line.
    std::vector<DataNode> List(std::string_view key) const;
    // The members of the object under key, by name (in name order).
    std::vector<std::pair<std::string, DataNode>> Members(std::string_view key) const;

    float Number(std::string_view key, float fallback, float min = -kAnyNumber, float max = kAnyNumber) const;
    // A whole number (2.0 counts as 2; 2.5 does not).
    int32_t Int(std::string_view key, int32_t fallback, int32_t min = -kAnyInt - 1, int32_t max = kAnyInt) const;
    bool Flag(std::string_view key, bool fallback) const;
    std::string Text(std::string_view key, std::string fallback) const;
    // A text that must be one of `names`.
    std::string Choice(std::string_view key, std::string fallback, std::initializer_list<std::string_view> names) const;
    // [r, g, b, a], each 0..1.
    Color Colour(std::string_view key, const Color& fallback) const;
    // Lists: one wrong entry gives the whole default list (and one line).
    std::vector<float> Numbers(std::string_view key, std::vector<float> fallback, float min = -kAnyNumber,
                               float max = kAnyNumber) const;
    std::vector<int32_t> Ints(std::string_view key, std::vector<int32_t> fallback, int32_t min = -kAnyInt - 1,
                              int32_t max = kAnyInt) const;
    std::vector<bool> Flags(std::string_view key, std::vector<bool> fallback) const;
    std::vector<std::string> Texts(std::string_view key, std::vector<std::string> fallback) const;

    // One line about the field `key` of this node (empty: the node itself):
    // "<owner>: <source>: <path> <what>".
    void Report(std::string_view key, std::string_view what) const;

private:
    friend class DataFile;
    DataNode(std::shared_ptr<detail::DataFileState> state, const nlohmann::json* value, std::string path);
    std::string FieldPath(std::string_view key) const;
    const nlohmann::json* Find(std::string_view key) const;
    // "<field> must be <rule>, is <value>; using <fallback>"
    void Reject(std::string_view key, std::string_view rule, const nlohmann::json& value,
                std::string_view fallback) const;

    std::shared_ptr<detail::DataFileState> state_;
    const nlohmann::json* value_;
    std::string path_;
};

}  // namespace sl
