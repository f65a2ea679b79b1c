/*
 * Takes a player record through the preferences and back, without a world. Record builds one with
 * chosen values and the common test key; SavePlayerData writes its four fields as scrambled texts,
 * and LoadPlayerData reads them into another record, reporting trouble to a Log. The tests cover a
 * clean round trip, a profile with no stored record, and a damaged value beside sound ones.
 */
#include "progression/PlayerData.h"

#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/Preferences.h"
#include "progression/Scramble.h"
#include "progression/TestValues.h"

namespace sl {
namespace {

// The names under which the four fields are stored, so a check can run over the whole record.
const char* const kKeys[] = {"playerRankPoints", "currentPlayerRank", "heatLevelPoints", "currentHeatLevel"};

PlayerData Record(int32_t rp, int32_t r, int32_t hp, int32_t h) {
    PlayerData d;
    d.playerRankPoints = rp;
    d.currentPlayerRank = r;
    d.heatLevelPoints = hp;
    d.currentHeatLevel = h;
    d.encryptionKey = kKey;
    return d;
}

TEST(PlayerData, RoundTripsScrambledThroughTheStore) {
    Preferences prefs;
    Log log;
    Record(1234, 7, 45, 2).SavePlayerData(prefs);
    // Saving must also flush: no write may still be pending when it returns.
    EXPECT_EQ(prefs.PendingCount(), 0u) << "flushed";
    for (const char* k : kKeys) {
        const std::string stored = prefs.GetString(k);
        EXPECT_EQ(stored.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                  std::string::npos) << k;
        EXPECT_FALSE(scramble::ParseInt32(stored).has_value()) << k << ": not a plain number";
    }
    PlayerData loaded = Record(0, 0, 0, 0);
    loaded.LoadPlayerData(prefs, log);
    EXPECT_EQ(loaded.playerRankPoints, 1234);
    EXPECT_EQ(loaded.currentPlayerRank, 7);
    EXPECT_EQ(loaded.heatLevelPoints, 45);
    EXPECT_EQ(loaded.currentHeatLevel, 2);
    EXPECT_TRUE(log.Lines().empty());

    PlayerData otherKey = Record(0, 0, 0, 0);
    otherKey.encryptionKey = "11111";
    // A wrong key does not make decoding fail; it yields different text. That is why the result
    // can be dereferenced here and is compared by content.
    EXPECT_NE(*otherKey.Decrypt(prefs.GetString("playerRankPoints")), "1234");
    EXPECT_EQ(*loaded.Decrypt(loaded.Encrypt("1234")), "1234");
}

TEST(PlayerData, AProfileWithoutTheRecordIsSeededFromIt) {
    Preferences prefs;
    Log log;
    // Loading from an empty store keeps the record's own values as defaults and writes them out,
    // so 12 heat points end up both in memory and under the key.
    PlayerData d = Record(5, 0, 12, 1);
    d.LoadPlayerData(prefs, log);
    for (const char* k : kKeys) EXPECT_TRUE(prefs.HasKey(k)) << k;
    EXPECT_EQ(*scramble::DecryptInt(prefs.GetString("heatLevelPoints"), kKey), 12);
    EXPECT_EQ(d.heatLevelPoints, 12);
}

TEST(PlayerData, AnUnreadableValueCountsAsZeroAndItsTextIsKept) {
    Preferences prefs;
    Log log;
    Record(300, 5, 45, 2).SavePlayerData(prefs);
    prefs.SetString("playerRankPoints", "300");  // typed in by hand: not Base64 of anything
    PlayerData d = Record(0, 0, 0, 0);
    d.LoadPlayerData(prefs, log);
    EXPECT_EQ(d.playerRankPoints, 0);
    EXPECT_EQ(d.currentPlayerRank, 5) << "the other keys are unharmed";
    EXPECT_EQ(d.heatLevelPoints, 45);
    EXPECT_EQ(prefs.GetString("playerRankPoints_Unreadable"), "300");
    EXPECT_EQ(*scramble::DecryptInt(prefs.GetString("playerRankPoints"), kKey), 0) << "a readable 0 replaces it";
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("\"playerRankPoints\" is unreadable"), std::string::npos);

    // The first load replaced the bad text with a scrambled 0, so a second one finds nothing
    // wrong. It must neither log again nor overwrite the text kept aside.
    PlayerData again = Record(0, 0, 0, 0);
    again.LoadPlayerData(prefs, log);
    EXPECT_EQ(log.Lines().size(), 1u) << "logged once, not at every load";
    EXPECT_EQ(prefs.GetString("playerRankPoints_Unreadable"), "300");
}

}  // namespace
}  // namespace sl
