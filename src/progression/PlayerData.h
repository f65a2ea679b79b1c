#pragma once
// The rank and heat record: four numbers, stored scrambled ("playerRankPoints",
// "currentPlayerRank", "heatLevelPoints", "currentHeatLevel"). A data asset: it starts each run
// from its authored values (0 for a new player) and the store is its only memory across runs.
//
// A stored value that does not unscramble to an integer reads as 0 with a log line; its text is
// kept under "<key>_Unreadable" and the readable 0 is saved in its place, so the line is
// written once, not at every load.

#include <cstdint>
#include <optional>
#include <string>

namespace sl {

class Log;
class Preferences;
class World;

class PlayerData {
public:
    int32_t playerRankPoints = 0;
    int32_t currentPlayerRank = 0;
    int32_t heatLevelPoints = 0;
    int32_t currentHeatLevel = 0;
    // The scramble key (5 ASCII digits, shared with the balance record); see Scramble.h.
    std::string encryptionKey;

    // The four keys, scrambled, then a flush.
    void SavePlayerData(Preferences& prefs) const;
    // A profile without "playerRankPoints" is seeded from the current values; otherwise each
    // key is read (a missing one keeps its current value).
    void LoadPlayerData(Preferences& prefs, Log& log);
    void SavePlayerData(World& world) const;
    void LoadPlayerData(World& world);

    std::string Encrypt(const std::string& plain) const;
    // nullopt when the text is not Base64.
    std::optional<std::string> Decrypt(const std::string& stored) const;
};

}  // namespace sl
