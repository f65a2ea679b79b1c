#pragma once
// The balance record: money and gold, stored scrambled under "TotalMoney" and "TotalGold".
// A data asset: it starts each run from its authored values (0 for a new player) and the
// store is its only memory across runs.
//
// A stored balance that does not unscramble to an integer reads as 0 with a log line; its text
// is kept under "TotalMoney_Unreadable" ("TotalGold_Unreadable") and the readable 0 is saved
// in its place, so the line is written once, not at every refresh.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace sl {

class Log;
class Preferences;
class World;

class CreditsData {
public:
    int32_t TotalMoney = 0;
    int32_t TotalGold = 0;
    // The scramble key (5 ASCII digits, shared with the rank record); see Scramble.h for an
    // empty one.
    std::string encryptionKey;

    // Both balances, scrambled, then a flush.
    void SaveCreditsData(Preferences& prefs) const;
    // A profile without "TotalMoney" is seeded from the current values; otherwise both
    // balances are read (a missing one keeps its current value).
    void LoadCreditsData(Preferences& prefs, Log& log);
    void SaveCreditsData(World& world) const;
    void LoadCreditsData(World& world);

    std::string Encrypt(const std::string& plain) const;
    // nullopt when the text is not Base64.
    std::optional<std::string> Decrypt(const std::string& stored) const;
};

// The run's balance record, with the key from the settings; kept by the world across scene loads.
std::shared_ptr<CreditsData> GetCreditsData(World& world);

}  // namespace sl
