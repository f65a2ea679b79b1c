/*
 * Turns whole numbers into stored text and back. Saving goes from value to decimal text, XOR with
 * the key, Base64 and preferences; loading runs the steps backwards and ends in a strict integer
 * parse, which catches text that decodes but is no number. Failures travel up as nullopt until
 * LoadInt turns them into 0, a log line and a kept copy. The key comes from a settings file and is
 * held per world; a number must be read with the key it was written with.
 */
#include "progression/Scramble.h"

#include <array>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/DataFile.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/World.h"
#include "platform/Localization.h"
#include "profile/ProfileKeys.h"

namespace sl::scramble {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Builds the inverse of kAlphabet at compile time. Every byte starts at -1, so a character outside
// the alphabet can be told from 'A', whose value is 0.
constexpr std::array<int8_t, 256> MakeDecodeTable() {
    std::array<int8_t, 256> t{};
    for (auto& v : t) v = -1;
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    return t;
}
constexpr auto kDecode = MakeDecodeTable();

// The same call scrambles and unscrambles, since XOR with the same byte twice gives the first byte
// back. The early return for an empty key also keeps the modulo below from dividing by zero.
std::string Xor(std::string_view bytes, std::string_view key) {
    std::string out(bytes);
    if (key.empty()) return out;
    for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char>(out[i] ^ key[i % key.size()]);
    return out;
}

}  // namespace

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Three bytes make 24 bits, cut into four 6-bit indices: "150" is 31 35 30 in hex, giving
        // 12, 19, 20 and 48, so "MTUw". The uint8_t casts stop a negative char from spreading its
        // sign bits over the others.
        const uint32_t n = (uint32_t(uint8_t(bytes[i])) << 16) | (uint32_t(uint8_t(bytes[i + 1])) << 8) |
                           uint32_t(uint8_t(bytes[i + 2]));
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    const size_t rest = bytes.size() - i;
    // One byte left over gives two characters and "==", two give three and "=": "5" becomes
    // "NQ==".
    if (rest > 0) {
        uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
        if (rest == 2) n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Empty text decodes to an empty string, not nullopt; for stored numbers ParseInt32 refuses it
// later.
std::optional<std::string> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int v[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + k];
            if (c == '=') {
                // Padding only at the end of the last quad, and never in its first two places.
                if (!last || k < 2) return std::nullopt;
                v[k] = 0;
                ++pad;
                continue;
            }
            if (pad > 0) return std::nullopt;
            v[k] = kDecode[static_cast<unsigned char>(c)];
            if (v[k] < 0) return std::nullopt;
        }
        const uint32_t n = (uint32_t(v[0]) << 18) | (uint32_t(v[1]) << 12) | (uint32_t(v[2]) << 6) |
                           uint32_t(v[3]);
        out += static_cast<char>((n >> 16) & 0xFF);
        if (pad < 2) out += static_cast<char>((n >> 8) & 0xFF);
        if (pad < 1) out += static_cast<char>(n & 0xFF);
    }
    return out;
}

std::string Encrypt(std::string_view plain, std::string_view key) {
    return Base64Encode(Xor(plain, key));
}

std::optional<std::string> Decrypt(std::string_view stored, std::string_view key) {
    auto bytes = Base64Decode(stored);
    if (!bytes) return std::nullopt;
    return Xor(*bytes, key);
}

std::string EncryptInt(int32_t value, std::string_view key) {
    return Encrypt(std::to_string(value), key);
}

std::optional<int32_t> ParseInt32(std::string_view text) {
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) i = 1;
    if (i == text.size()) return std::nullopt;
    int64_t v = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
        // Checked on each digit so that a long text cannot overflow v. The limit is one above the
        // int32 maximum to let -2147483648 through; the same digits without the sign are refused
        // by the range check below.
        if (v > int64_t(std::numeric_limits<int32_t>::max()) + 1) return std::nullopt;
    }
    if (negative) v = -v;
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(v);
}

std::optional<int32_t> DecryptInt(std::string_view stored, std::string_view key) {
    auto text = Decrypt(stored, key);
    if (!text) return std::nullopt;
    return ParseInt32(*text);
}

// An unreadable value stays under key, so each load logs and copies it again until SaveInt
// overwrites it. The result is then 0; fallback is for a missing key.
int32_t LoadInt(Preferences& prefs, Log& log, const std::string& key, std::string_view scrambleKey,
                int32_t fallback, bool* unreadable) {
    if (unreadable) *unreadable = false;
    if (!prefs.HasKey(key)) return fallback;
    // A key of another type reads as "" and so counts as unreadable too.
    const std::string stored = prefs.GetString(key);
    if (auto v = DecryptInt(stored, scrambleKey)) return *v;
    if (unreadable) *unreadable = true;
    const std::string keep = keys::UnreadableKey(key);
    log.Write("Stored value of \"" + key + "\" is unreadable; it counts as 0 and the text is kept in \"" +
              keep + "\"");
    // The copy goes by the stored type because GetString gives "" for a number, and copying that
    // would lose it.
    if (prefs.TypeOf(key) == PrefType::String) {
        prefs.SetString(keep, stored);
    } else if (prefs.TypeOf(key) == PrefType::Int) {
        prefs.SetInt(keep, prefs.GetInt(key));
    } else {
        prefs.SetFloat(keep, prefs.GetFloat(key));
    }
    return 0;
}

void SaveInt(Preferences& prefs, const std::string& key, int32_t value, std::string_view scrambleKey) {
    prefs.SetString(key, EncryptInt(value, scrambleKey));
}

std::string LoadScrambleKey(const std::filesystem::path& settingsFile, Log& log) {
    // A folder or an unreadable file is a line, not a read error thrown through the game.
    const auto text = ReadDataText(settingsFile, log, "Configuration error", "stored numbers are not scrambled");
    if (!text) return {};
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    // With exceptions off, bad JSON comes back as a discarded value. The order matters: contains
    // must prove the entry is there before [] looks it up.
    if (j.is_discarded() || !j.is_object() || !j.contains("scrambleKey") || !j["scrambleKey"].is_string()) {
        log.Write("Configuration error: " + settingsFile.string() +
                  " has no \"scrambleKey\" text; stored numbers are not scrambled");
        return {};
    }
    std::string key = j["scrambleKey"].get<std::string>();
    if (key.empty()) {
        log.Write("Configuration error: \"scrambleKey\" is empty; stored numbers are not scrambled");
        return {};
    }
    bool digits = key.size() == 5;
    for (char c : key) digits = digits && c >= '0' && c <= '9';
    if (!digits) log.Write("Configuration error: \"scrambleKey\" should be 5 ASCII digits");
    return key;
}

std::string LoadScrambleKey(Log& log) {
    return LoadScrambleKey(Localization::DataDir() / "settings.json", log);
}

namespace {
// An unset key means not read yet, an empty one means read and unusable; a plain string tested for
// emptiness would load and log again on every call.
struct KeySlot {
    std::optional<std::string> key;
};
}  // namespace

const std::string& ScrambleKey(World& world) {
    auto& slot = world.Static<KeySlot>();
    if (!slot.key) slot.key = LoadScrambleKey(world.GetLog());
    return *slot.key;
}

}  // namespace sl::scramble
