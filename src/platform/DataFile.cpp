/*
 * Reads JSON tables and hands out their fields, putting the caller's default in place of what is
 * absent or wrong. ReadDataText fetches the bytes, Parse turns them into a json tree, and the
 * DataFile constructor moves the tree into a state shared with the nodes. A node is a pointer into
 * that tree plus a path for the log. A read finds its key, runs a Check function on the value, and
 * on a broken rule logs one line and returns the default. The tree is not changed after
 * construction, which keeps the node pointers valid.
 */
#include "platform/DataFile.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace sl {

using nlohmann::json;

namespace detail {
struct DataFileState {
    json root;
    std::string source;
    // Not owned. Nodes write through it whenever a field is rejected, so the Log must outlive the
    // last node, not just the DataFile.
    Log* log;
    std::string owner;
};
}  // namespace detail

namespace {

std::string Line(std::string_view owner, std::string_view body, std::string_view fallback) {
    std::string line;
    if (!owner.empty()) line.append(owner).append(": ");
    line.append(body);
    if (!fallback.empty()) line.append("; ").append(fallback);
    return line;
}

// The shortest digits that read back as the same float, so 0.25f shows as 0.25 with no trailing
// zeros; 32 characters are more than any float needs in this form.
std::string Show(float v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
std::string Show(int32_t v) { return std::to_string(v); }
std::string Show(bool v) { return v ? "true" : "false"; }
// Quoted and escaped as JSON, so a default text looks like the file's own values in the log. Pass
// a std::string: a bare literal would pick the bool overload.
std::string Show(const std::string& v) { return json(v).dump(); }
std::string Show(const Color& c) {
    return "[" + Show(c.r) + ", " + Show(c.g) + ", " + Show(c.b) + ", " + Show(c.a) + "]";
}
// The overloads for single values must stay above this template: argument lookup for built-in and
// std types does not search this namespace, so later ones would not be found.
template <class T>
std::string Show(const std::vector<T>& list) {
    std::string s = "[";
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) s += ", ";
        if constexpr (std::is_same_v<T, bool>)
            s += Show(static_cast<bool>(list[i]));
        else
            s += Show(list[i]);
    }
    return s + "]";
}

// A value as the line quotes it: short, whatever it holds.
std::string Describe(const json& v) {
    // The replace handler swaps invalid UTF-8 for a substitute character, where the default
    // handler would throw. A wrapped table can hold such text.
    std::string s = v.dump(-1, ' ', false, json::error_handler_t::replace);
    constexpr size_t kMax = 40;
    // Keeps 37 characters and adds three dots, so the result is at most 40.
    if (s.size() > kMax) s = s.substr(0, kMax - 3) + "...";
    return s;
}

// "between 0 and 10", "at least 0", "at most 10" (a side at its type's limit is not named).
template <class T>
std::string RangeRule(T min, T max, T anyMin, T anyMax) {
    // A side counts as limited only when it differs from the type's own limit. 0 to kAnyNumber
    // gives "at least 0"; if neither side or both are limited, the text names both ends.
    const bool lo = min != anyMin, hi = max != anyMax;
    if (lo && !hi) return "at least " + Show(min);
    if (hi && !lo) return "at most " + Show(max);
    return "between " + Show(min) + " and " + Show(max);
}

// Each check returns the rule a value breaks, or nothing, and writes the value it read.
std::optional<std::string> CheckNumber(const json& v, float min, float max, float& out) {
    if (!v.is_number()) return "a number";
    const double d = v.get<double>();
    // Written as a negated test so that NaN, which fails both comparisons, is rejected too.
    // Comparing as double before the cast means a number too large for a float never reaches the
    // conversion.
    if (!(d >= min && d <= max)) return RangeRule(min, max, -DataNode::kAnyNumber, DataNode::kAnyNumber);
    out = static_cast<float>(d);
    return std::nullopt;
}

// Integers of either sign and floats without a fraction all go through a double, which holds every
// int32_t exactly. Larger 64-bit values may be rounded, but they stay far outside the range and
// are still refused.
std::optional<std::string> CheckInt(const json& v, int32_t min, int32_t max, int32_t& out) {
    double d = 0;
    if (v.is_number_integer() && !v.is_number_unsigned())
        d = static_cast<double>(v.get<int64_t>());
    else if (v.is_number_unsigned())
        d = static_cast<double>(v.get<uint64_t>());
    else if (v.is_number_float() && std::floor(v.get<double>()) == v.get<double>())
        d = v.get<double>();
    else
        return "a whole number";
    // Must come before the cast, since converting a double outside int32_t is undefined. With a
    // range of 1 to 9, a 40 stops here with "between 1 and 9" and out keeps its old value.
    if (!(d >= min && d <= max)) return RangeRule(min, max, -DataNode::kAnyInt - 1, DataNode::kAnyInt);
    out = static_cast<int32_t>(d);
    return std::nullopt;
}

std::optional<std::string> CheckFlag(const json& v, bool& out) {
    if (!v.is_boolean()) return "true or false";
    out = v.get<bool>();
    return std::nullopt;
}

std::optional<std::string> CheckText(const json& v, std::string& out) {
    if (!v.is_string()) return "a text";
    out = v.get<std::string>();
    return std::nullopt;
}

}  // namespace

// ---- Files ----------------------------------------------------------------------------------

std::optional<std::string> ReadDataText(const std::filesystem::path& path, Log& log, std::string_view owner,
                                        std::string_view fallback, std::uintmax_t maxBytes) {
    // Every failure leaves through here, which gives exactly one log line and an empty result.
    auto fail = [&](const std::string& why) -> std::optional<std::string> {
        log.Write(Line(owner, "cannot read " + path.string() + ": " + why, fallback));
        return std::nullopt;
    };
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // Tested before ec, because a missing file may set ec as well and would then be logged with
    // the system's wording.
    if (status.type() == std::filesystem::file_type::not_found) return fail("no such file");
    if (ec) return fail(ec.message());
    if (std::filesystem::is_directory(status)) return fail("it is a folder");
    // Pipes and devices stop here: they have no useful size, and opening one could block.
    if (!std::filesystem::is_regular_file(status)) return fail("it is not a regular file");
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return fail(ec.message());
    // Checked before the buffer is allocated, so an oversized file costs no memory. A file of
    // exactly maxBytes is accepted.
    if (size > maxBytes)
        return fail(std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) +
                    " a data file may have");
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(std::error_code(errno, std::generic_category()).message());
    std::string text(static_cast<size_t>(size), '\0');
    try {
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    // Only bad() counts as failure. A file that shrank since its size was taken sets eof and fail
    // but not bad, and is handled by the resize below.
    if (in.bad()) return fail("the read failed");
    // Drops the zero bytes after a short read. An empty file gives an empty text, not a missing
    // one, and is then refused by Parse as invalid JSON.
    text.resize(static_cast<size_t>(in.gcount()));
    return text;
}

// The root starts as an empty object and is replaced only by another object, so nodes of a failed
// file find no keys and give defaults. A discarded table means the failure was already logged, so
// it adds no second line. A JSON null is not discarded and is reported.
DataFile::DataFile(json table, std::string source, Log& log, std::string owner, std::string fallback)
    : state_(std::make_shared<detail::DataFileState>(detail::DataFileState{json::object(), std::move(source), &log, std::move(owner)})) {
    if (table.is_object()) {
        state_->root = std::move(table);
        ok_ = true;
    } else if (!table.is_discarded()) {
        log.Write(Line(state_->owner, state_->source + ": the top level must be an object, is " + Describe(table),
                       fallback));
    }
}

DataFile DataFile::Read(const std::filesystem::path& path, Log& log, std::string owner, std::string fallback,
                        std::uintmax_t maxBytes) {
    if (auto text = ReadDataText(path, log, owner, fallback, maxBytes))
        return Parse(*text, path.string(), log, std::move(owner), std::move(fallback));
    // The discarded value tells the constructor that ReadDataText has already written the line.
    return DataFile(json(json::value_t::discarded), path.string(), log, std::move(owner), std::move(fallback));
}

DataFile DataFile::Parse(std::string_view text, std::string source, Log& log, std::string owner,
                         std::string fallback) {
    json table;
    try {
        table = json::parse(text);
    } catch (const json::exception& e) {
        // nlohmann's message says where the text goes wrong (also for a number beyond a double).
        log.Write(Line(owner, source + ": not valid JSON (" + e.what() + ")", fallback));
        // Marks the failure as logged; leaving the table null would add a second line about the
        // top level.
        table = json(json::value_t::discarded);
    }
    return DataFile(std::move(table), std::move(source), log, std::move(owner), std::move(fallback));
}

DataFile DataFile::Wrap(json table, std::string source, Log& log, std::string owner, std::string fallback) {
    return DataFile(std::move(table), std::move(source), log, std::move(owner), std::move(fallback));
}

// The node shares the state that holds the root, so it stays usable after this DataFile is gone.
DataNode DataFile::Root() const { return DataNode(state_, &state_->root, {}); }

// ---- Nodes ----------------------------------------------------------------------------------

DataNode::DataNode(std::shared_ptr<detail::DataFileState> state, const json* value, std::string path)
    : state_(std::move(state)), value_(value), path_(std::move(path)) {}

// Joins with a dot: key "fadeIn" in node "overlay" gives "overlay.fadeIn". An empty key names the
// node itself.
std::string DataNode::FieldPath(std::string_view key) const {
    if (key.empty()) return path_;
    return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

// A node may stand on a value that is not an object, such as a number in a list; it then has no
// fields and reads give defaults silently. A key holding null does count as present, so typed
// reads reject it with a line.
const json* DataNode::Find(std::string_view key) const {
    if (!value_->is_object()) return nullptr;
    const auto it = value_->find(key);
    return it == value_->end() ? nullptr : &*it;
}

bool DataNode::Has(std::string_view key) const { return Find(key) != nullptr; }

void DataNode::Report(std::string_view key, std::string_view what) const {
    const std::string field = FieldPath(key);
    // The fallback is passed empty because Reject has already put its "; using ..." into what.
    state_->log->Write(
        Line(state_->owner, state_->source + ": " + (field.empty() ? "" : field + " ") + std::string(what), {}));
}

void DataNode::Reject(std::string_view key, std::string_view rule, const json& value,
                      std::string_view fallback) const {
    Report(key, "must be " + std::string(rule) + ", is " + Describe(value) + "; using " + std::string(fallback));
}

DataNode DataNode::Section(std::string_view key) const {
    // Static because the returned node keeps a bare pointer to it, and the shared state does not
    // own it.
    static const json kEmpty = json::object();
    const json* v = Find(key);
    if (v && v->is_object()) return DataNode(state_, v, FieldPath(key));
    if (v) Reject(key, "an object", *v, "the defaults");
    return DataNode(state_, &kEmpty, FieldPath(key));
}

// Entries are not checked for type here. The third entry of "voiceLines" gets the path
// "voiceLines[2]", which later lines about its fields start with.
std::vector<DataNode> DataNode::List(std::string_view key) const {
    std::vector<DataNode> out;
    const json* v = Find(key);
    if (!v) return out;
    if (!v->is_array()) {
        Reject(key, "a list", *v, "none");
        return out;
    }
    for (size_t i = 0; i < v->size(); ++i)
        out.push_back(DataNode(state_, &(*v)[i], FieldPath(key) + "[" + std::to_string(i) + "]"));
    return out;
}

std::vector<std::pair<std::string, DataNode>> DataNode::Members(std::string_view key) const {
    std::vector<std::pair<std::string, DataNode>> out;
    // Section does the type check and the logging, so an absent or wrong value simply leaves
    // nothing to loop over. The new nodes point into the tree, not into this local node.
    const DataNode section = Section(key);
    for (const auto& [name, value] : section.value_->items())
        out.emplace_back(name, DataNode(state_, &value, section.FieldPath(name)));
    return out;
}

float DataNode::Number(std::string_view key, float fallback, float min, float max) const {
    const json* v = Find(key);
    float out = fallback;
    if (!v) return fallback;
    // The pattern of the single-value reads: absent returns the default silently, a broken rule
    // logs and returns it, and otherwise the check has filled out.
    if (auto rule = CheckNumber(*v, min, max, out)) {
        Reject(key, *rule, *v, Show(fallback));
        return fallback;
    }
    return out;
}

int32_t DataNode::Int(std::string_view key, int32_t fallback, int32_t min, int32_t max) const {
    const json* v = Find(key);
    int32_t out = fallback;
    if (!v) return fallback;
    if (auto rule = CheckInt(*v, min, max, out)) {
        Reject(key, *rule, *v, Show(fallback));
        return fallback;
    }
    return out;
}

bool DataNode::Flag(std::string_view key, bool fallback) const {
    const json* v = Find(key);
    bool out = fallback;
    if (!v) return fallback;
    if (auto rule = CheckFlag(*v, out)) {
        Reject(key, *rule, *v, Show(fallback));
        return fallback;
    }
    return out;
}

std::string DataNode::Text(std::string_view key, std::string fallback) const {
    const json* v = Find(key);
    std::string out;
    if (!v) return fallback;
    if (auto rule = CheckText(*v, out)) {
        Reject(key, *rule, *v, Show(fallback));
        return fallback;
    }
    return out;
}

// The match is exact, including case. The fallback is not compared with names.
std::string DataNode::Choice(std::string_view key, std::string fallback,
                             std::initializer_list<std::string_view> names) const {
    const json* v = Find(key);
    if (!v) return fallback;
    if (v->is_string())
        for (std::string_view name : names)
            if (v->get_ref<const std::string&>() == name) return std::string(name);
    std::string rule = "one of";
    // "one of" is 6 characters long, so the first name follows a space and later ones a comma:
    // "one of low, high".
    for (std::string_view name : names) rule.append(rule.size() > 6 ? ", " : " ").append(name);
    Reject(key, rule, *v, Show(fallback));
    return fallback;
}

Color DataNode::Colour(std::string_view key, const Color& fallback) const {
    const json* v = Find(key);
    if (!v) return fallback;
    float parts[4];
    bool ok = v->is_array() && v->size() == 4;
    // Stops at the first bad part, so parts is completely filled only when ok stays true. Three
    // parts are refused too: alpha has no default.
    for (size_t i = 0; ok && i < 4; ++i) ok = !CheckNumber((*v)[i], 0.0f, 1.0f, parts[i]);
    if (!ok) {
        Reject(key, "[r, g, b, a] with each part between 0 and 1", *v, Show(fallback));
        return fallback;
    }
    return {parts[0], parts[1], parts[2], parts[3]};
}

namespace {

// A list read entry by entry with one check; the first entry that breaks it rejects the list.
template <class T, class Check>
std::vector<T> ReadList(const DataNode& node, const json* v, std::string_view key, std::vector<T> fallback,
                        std::string_view what, Check check) {
    if (!v) return fallback;
    // Goes through the public Report, since Reject is private to DataNode, and builds the same
    // wording. A bad entry is named by its index, but the default shown is the whole list.
    auto reject = [&](const std::string& field, const std::string& rule, const json& value) {
        node.Report(field, "must be " + rule + ", is " + Describe(value) + "; using " + Show(fallback));
    };
    if (!v->is_array()) {
        reject(std::string(key), "a list of " + std::string(what), *v);
        return fallback;
    }
    std::vector<T> out;
    for (size_t i = 0; i < v->size(); ++i) {
        T item{};
        if (auto rule = check((*v)[i], item)) {
            reject(std::string(key) + "[" + std::to_string(i) + "]", *rule, (*v)[i]);
            // Entries already read are dropped, so a caller never gets a mix of file values and
            // defaults.
            return fallback;
        }
        out.push_back(item);
    }
    return out;
}

}  // namespace

std::vector<float> DataNode::Numbers(std::string_view key, std::vector<float> fallback, float min, float max) const {
    return ReadList<float>(*this, Find(key), key, std::move(fallback), "numbers",
                           [&](const json& v, float& out) { return CheckNumber(v, min, max, out); });
}

std::vector<int32_t> DataNode::Ints(std::string_view key, std::vector<int32_t> fallback, int32_t min,
                                    int32_t max) const {
    return ReadList<int32_t>(*this, Find(key), key, std::move(fallback), "whole numbers",
                             [&](const json& v, int32_t& out) { return CheckInt(v, min, max, out); });
}

std::vector<bool> DataNode::Flags(std::string_view key, std::vector<bool> fallback) const {
    return ReadList<bool>(*this, Find(key), key, std::move(fallback), "true or false",
                          [](const json& v, bool& out) { return CheckFlag(v, out); });
}

std::vector<std::string> DataNode::Texts(std::string_view key, std::vector<std::string> fallback) const {
    return ReadList<std::string>(*this, Find(key), key, std::move(fallback), "texts",
                                 [](const json& v, std::string& out) { return CheckText(v, out); });
}

}  // namespace sl
