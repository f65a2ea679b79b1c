#pragma once
// The reversible text scramble of stored numbers (balances, rank and heat): the decimal text of
// the value, each byte XORed with byte (i mod key length) of the key, then Base64 (standard
// alphabet, padded). It keeps casual edits of the profile out, nothing more.
//
// The key is a setting, data/settings.json { "scrambleKey": "....." } (5 ASCII digits), shared
// by every scrambled record. With an empty key the XOR step is the identity: values are still
// stored and read back as Base64 of the plain decimal text, so a broken setting never loses a
// balance; the missing key is logged as a configuration error where it is loaded.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sl {

class Log;
class Preferences;
class World;

namespace scramble {

std::string Base64Encode(std::string_view bytes);
// Strict: nullopt for a character outside the alphabet, a bad length or misplaced padding.
std::optional<std::string> Base64Decode(std::string_view text);

// XOR with the key, then Base64.
std::string Encrypt(std::string_view plain, std::string_view key);
// Base64-decode, then XOR; nullopt when the text is not Base64.
std::optional<std::string> Decrypt(std::string_view stored, std::string_view key);

std::string EncryptInt(int32_t value, std::string_view key);
// nullopt unless the text unscrambles to an optional '-' and digits within the int32 range.
std::optional<int32_t> DecryptInt(std::string_view stored, std::string_view key);

// Strict decimal parse of a whole text into an int32.
std::optional<int32_t> ParseInt32(std::string_view text);

// Reads a scrambled number. A missing key yields fallback. A stored text that does not
// unscramble to an integer yields 0 with one log line, and the text is copied to
// keys::UnreadableKey(key) so a hand can still recover it; *unreadable (when given) tells.
int32_t LoadInt(Preferences& prefs, Log& log, const std::string& key, std::string_view scrambleKey,
                int32_t fallback, bool* unreadable = nullptr);
void SaveInt(Preferences& prefs, const std::string& key, int32_t value,
             std::string_view scrambleKey);

// The scramble key from a settings file ({"scrambleKey": "....."}). A missing file, a missing
// or empty key, or a key that is not 5 ASCII digits writes one configuration-error line; a
// non-empty key is used all the same, an unusable one yields "".
std::string LoadScrambleKey(const std::filesystem::path& settingsFile, Log& log);
// data/settings.json in the data folder.
std::string LoadScrambleKey(Log& log);
// The run's key: data/settings.json, read once per world (a problem is logged once).
const std::string& ScrambleKey(World& world);

}  // namespace scramble
}  // namespace sl
