/*
 * Moves the four rank and heat numbers between memory and the preferences, each as scrambled text
 * under its own key. Saving and loading must use the same encryptionKey, as it both scrambles and
 * unscrambles the values. The World overloads only pass on that world's preferences and log.
 */
#include "progression/PlayerData.h"

#include "platform/World.h"
#include "progression/Scramble.h"
#include "profile/ProfileKeys.h"

namespace sl {

void PlayerData::SavePlayerData(Preferences& prefs) const {
    scramble::SaveInt(prefs, keys::playerRankPoints, playerRankPoints, encryptionKey);
    scramble::SaveInt(prefs, keys::currentPlayerRank, currentPlayerRank, encryptionKey);
    scramble::SaveInt(prefs, keys::heatLevelPoints, heatLevelPoints, encryptionKey);
    scramble::SaveInt(prefs, keys::currentHeatLevel, currentHeatLevel, encryptionKey);
    prefs.Save();
}

void PlayerData::LoadPlayerData(Preferences& prefs, Log& log) {
    // This one key stands for the whole record, because a save writes all four together.
    if (!prefs.HasKey(keys::playerRankPoints)) {
        SavePlayerData(prefs);
        return;
    }
    bool unreadable = false;
    auto load = [&](const char* key, int32_t& field) {
        // Fresh for each key, then merged into unreadable, so one bad value is remembered after
        // later good ones and a single save at the end covers them all.
        bool bad = false;
        field = scramble::LoadInt(prefs, log, key, encryptionKey, field, &bad);
        unreadable = unreadable || bad;
    };
    load(keys::playerRankPoints, playerRankPoints);
    load(keys::currentPlayerRank, currentPlayerRank);
    load(keys::heatLevelPoints, heatLevelPoints);
    load(keys::currentHeatLevel, currentHeatLevel);
    // An unreadable text has been copied aside; replace it with the value it now counts as.
    if (unreadable) SavePlayerData(prefs);
}

void PlayerData::SavePlayerData(World& world) const { SavePlayerData(world.Prefs()); }

void PlayerData::LoadPlayerData(World& world) { LoadPlayerData(world.Prefs(), world.GetLog()); }

std::string PlayerData::Encrypt(const std::string& plain) const {
    return scramble::Encrypt(plain, encryptionKey);
}

std::optional<std::string> PlayerData::Decrypt(const std::string& stored) const {
    return scramble::Decrypt(stored, encryptionKey);
}

}  // namespace sl
