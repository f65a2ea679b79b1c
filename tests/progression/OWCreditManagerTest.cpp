/*
 * Drives the credit manager through small worlds and compares the views of one balance: the
 * component's totals, the label texts and what lands in the preferences. Make builds the labels, a
 * shared record and the manager, and SetScriptable picks the store: scrambled text under
 * TotalMoney and TotalGold, or plain integers under Money and Gold. A test that needs an earlier
 * balance writes it to the preferences before the manager first reads them, then steps a frame or
 * calls an operation directly. The two table tests build a new world for each row, so no balance
 * or log line carries over.
 */
#include "progression/OWCreditManager.h"

#include <gtest/gtest.h>

#include <limits>

#include "FrameStep.h"
#include "platform/World.h"
#include "platform/ui/Text.h"
#include "progression/Scramble.h"
#include "progression/TestValues.h"

namespace sl {
namespace {

// The balance on its named object with the four labels, in either mode.
class CreditManagerTest : public ::testing::Test {
protected:
    // Creates the labels first, in the order that Labels() later joins them: money, gold, garage
    // money, garage gold. Call it once per test, because labels_ only grows and the manager is
    // wired to its first four entries. The record is shared with record_, and its key must stay
    // kKey for StoredMoney and StoredGold to read what the manager wrote.
    OWCreditManager& Make(bool scriptable, std::string key = kKey) {
        for (const char* name : {"MoneyLabel", "GoldLabel", "GarageMoneyLabel", "GarageGoldLabel"})
            labels_.push_back(&world_.CreateObject(name).AddComponent<Text>());
        record_ = std::make_shared<CreditsData>();
        record_->encryptionKey = std::move(key);
        auto& obj = world_.CreateObject(OWCreditManager::kObjectName);
        auto& m = obj.AddComponent<OWCreditManager>();
        m.MoneyLabel = labels_[0];
        m.GoldLabel = labels_[1];
        m.GarageMoneyLabel = labels_[2];
        m.GarageGoldLabel = labels_[3];
        m.SetScriptable = scriptable;
        m.creditData = record_;
        return m;
    }
    std::string Labels() const {
        std::string s;
        for (auto* t : labels_) s += (s.empty() ? "" : " ") + t->GetText();
        return s;
    }
    // Decrypts the preference text itself instead of asking the manager, so a wrong save cannot
    // hide behind a correct total. The optional is dereferenced unchecked: the key must already
    // hold a readable value.
    int32_t StoredMoney() { return *scramble::DecryptInt(world_.Prefs().GetString("TotalMoney"), kKey); }
    int32_t StoredGold() { return *scramble::DecryptInt(world_.Prefs().GetString("TotalGold"), kKey); }

    World world_;
    std::vector<Text*> labels_;
    std::shared_ptr<CreditsData> record_;
};

TEST_F(CreditManagerTest, FreshInstallWritesBothScrambledBalancesAtStart) {
    Make(true);
    // Building the manager stores nothing yet; the first frame does, which is why the same key is
    // checked again after Step.
    EXPECT_FALSE(world_.Prefs().HasKey("TotalMoney"));
    world_.Step(kFrame);
    EXPECT_TRUE(world_.Prefs().HasKey("TotalMoney"));
    EXPECT_TRUE(world_.Prefs().HasKey("TotalGold"));
    EXPECT_EQ(StoredMoney(), 0);
    EXPECT_EQ(StoredGold(), 0);
    EXPECT_EQ(Labels(), "0 0 0 0");
    EXPECT_EQ(OWCreditManager::Find(world_), world_.Find("CreditManager")->GetComponent<OWCreditManager>());
}

TEST_F(CreditManagerTest, ScrambledModeStoresBase64AndRefreshesAllLabelsAtOnce) {
    auto& m = Make(true);
    world_.Step(kFrame);
    m.AddMoney(1000);
    m.AddGold(30);
    m.AddMoney(500);
    // Labels come in the order money, gold, garage money, garage gold, and no frame runs after the
    // additions: 1000 + 500 must show in both money labels straight away.
    EXPECT_EQ(Labels(), "1500 30 1500 30");
    EXPECT_EQ(m.TotalMoney, 1500);
    const std::string stored = world_.Prefs().GetString("TotalMoney");
    EXPECT_NE(stored, "1500");
    EXPECT_EQ(stored.find_first_not_of(
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    // Base64 text comes in groups of four characters, padding included, so another length could
    // not be decoded again.
    EXPECT_EQ(stored.size() % 4, 0u);
    EXPECT_EQ(StoredMoney(), 1500);
    EXPECT_FALSE(world_.Prefs().HasKey("Money"));

    m.MinusMoney(200);
    m.MinusGold(30);
    EXPECT_EQ(Labels(), "1300 0 1300 0");
    EXPECT_EQ(StoredMoney(), 1300);
    EXPECT_EQ(StoredGold(), 0);
}

TEST_F(CreditManagerTest, PlainModeUsesTheIntegerKeys) {
    world_.Prefs().SetInt("Money", 1000);  // e.g. paid by a career event
    auto& m = Make(false);
    world_.Step(kFrame);
    EXPECT_EQ(Labels(), "1000 0 1000 0");
    m.AddMoney(500);
    m.AddGold(7);
    // 7 - 2 leaves the 5 expected under Gold, saved by the call itself with no further frame.
    m.MinusGold(2);
    EXPECT_EQ(world_.Prefs().GetInt("Money"), 1500);
    EXPECT_EQ(world_.Prefs().GetInt("Gold"), 5);
    EXPECT_EQ(Labels(), "1500 5 1500 5");
    EXPECT_FALSE(world_.Prefs().HasKey("TotalMoney"));
}

// A reward paid in the frame the scene loads, before the first refresh, adds to what is
// stored, not to the record's authored start value.
TEST_F(CreditManagerTest, GrantBeforeFirstRefreshKeepsTheStoredBalance) {
    // A separate record plays the previous session. It needs the same key as the manager's record,
    // or the stored 1000 would not read back.
    CreditsData earlier;
    earlier.encryptionKey = kKey;
    earlier.TotalMoney = 1000;
    earlier.SaveCreditsData(world_.Prefs());
    auto& m = Make(true);
    // No Step comes before this call, so AddMoney has to fetch the stored 1000 itself. Starting
    // from the record's own value would lose it and store 500 instead of 1500.
    m.AddMoney(500);
    EXPECT_EQ(StoredMoney(), 1500);
}

TEST_F(CreditManagerTest, ArithmeticIsClampedToTheInt32Range) {
    // Each row gives a start, an operation and the result after clamping. Taking kMin from 0 is
    // the subtle one: the true result is 2147483648, one more than an int32_t can hold, so kMax is
    // expected. Negating the amount in 32 bits would overflow before any clamp could act.
    const struct {
        const char* name;
        int32_t start;
        void (OWCreditManager::*op)(int);
        int amount;
        int32_t expected;
    } cases[] = {
        {"add past the top", kMax - 10, &OWCreditManager::AddMoney, 100, kMax},
        {"add the largest amount twice over", kMax, &OWCreditManager::AddMoney, kMax, kMax},
        {"take below the bottom", kMin + 5, &OWCreditManager::MinusMoney, 100, kMin},
        {"take the smallest int", 0, &OWCreditManager::MinusMoney, kMin, kMax},
        {"take a negative amount past the top", kMax, &OWCreditManager::MinusMoney, -1, kMax},
        {"add a negative amount past the bottom", kMin, &OWCreditManager::AddMoney, kMin, kMin},
        {"ordinary", 1000, &OWCreditManager::MinusMoney, 1000, 0},
    };
    for (bool scriptable : {false, true}) {
        for (const auto& c : cases) {
            World w;
            auto& obj = w.CreateObject("CreditManager");
            auto& m = obj.AddComponent<OWCreditManager>();
            m.SetScriptable = scriptable;
            m.creditData = std::make_shared<CreditsData>();
            m.creditData->encryptionKey = kKey;
            // The start value goes into the record, its scrambled keys and the plain Money key, so
            // the same row holds in both modes whichever store the manager reads.
            m.creditData->TotalMoney = c.start;
            m.creditData->SaveCreditsData(w.Prefs());
            w.Prefs().SetInt("Money", c.start);
            (m.*c.op)(c.amount);
            EXPECT_EQ(m.TotalMoney, c.expected) << c.name << (scriptable ? " (scrambled)" : " (plain)");
        }
    }
}

// "12345" has five characters, which cannot be Base64, so it counts as unreadable. Gold is stored
// properly beside it to show that one bad key leaves the other balance alone.
TEST_F(CreditManagerTest, UnreadableStoredBalanceReadsZeroAndIsKeptAside) {
    auto& prefs = world_.Prefs();
    prefs.SetString("TotalMoney", "12345");  // a plain number typed in by hand
    prefs.SetString("TotalGold", scramble::EncryptInt(77, kKey));
    auto& m = Make(true);
    world_.Step(kFrame);
    EXPECT_EQ(Labels(), "0 77 0 77");
    EXPECT_EQ(prefs.GetString("TotalMoney_Unreadable"), "12345");
    EXPECT_EQ(world_.GetLog().Count("unreadable"), 1u);
    // The readable 0 replaced it, so later refreshes are quiet and the balance works again.
    EXPECT_EQ(StoredMoney(), 0);
    m.UpdateCredits();
    m.AddMoney(10);
    EXPECT_EQ(world_.GetLog().Count("unreadable"), 1u);
    EXPECT_EQ(Labels(), "10 77 10 77");
    EXPECT_EQ(prefs.GetString("TotalMoney_Unreadable"), "12345");
}

TEST_F(CreditManagerTest, IntegrityCheckResetsOnlyNegativeBalances) {
    const struct {
        int32_t money, gold;
        bool reset;
        int32_t moneyAfter, goldAfter;
    } cases[] = {
        {-5, 10, true, 0, 10},
        {10, -1, true, 10, 0},
        {kMin, kMin, true, 0, 0},
        {0, 0, false, 0, 0},
        {kMax, kMax, false, kMax, kMax},
    };
    for (bool scriptable : {false, true}) {
        for (const auto& c : cases) {
            World w;
            auto& m = w.CreateObject("CreditManager").AddComponent<OWCreditManager>();
            m.SetScriptable = scriptable;
            m.creditData = std::make_shared<CreditsData>();
            m.creditData->encryptionKey = kKey;
            // The copy is taken after the key is set, so the balances are saved under the key the
            // manager will read with. The manager's own record keeps its start values, which means
            // the totals checked below must come from the store.
            CreditsData stored = *m.creditData;
            stored.TotalMoney = c.money;
            stored.TotalGold = c.gold;
            stored.SaveCreditsData(w.Prefs());
            w.Prefs().SetInt("Money", c.money);
            w.Prefs().SetInt("Gold", c.gold);
            EXPECT_EQ(m.CheckCreditsIntegrity(), c.reset) << c.money << " " << c.gold;
            EXPECT_EQ(m.TotalMoney, c.moneyAfter);
            EXPECT_EQ(m.TotalGold, c.goldAfter);
            // One log line is due for each negative balance: two for the kMin pair, one for -5 and
            // 10, none for zeros or kMax.
            EXPECT_EQ(w.GetLog().Count("reset to 0"), size_t(c.money < 0) + size_t(c.gold < 0));
        }
    }
}

TEST_F(CreditManagerTest, EmptyKeyStillStoresAReadableBalance) {
    auto& m = Make(true, "");
    world_.Step(kFrame);
    m.AddMoney(1500);
    // With no key there is nothing to combine the digits with, so the stored text is simply the
    // Base64 form of "1500".
    EXPECT_EQ(world_.Prefs().GetString("TotalMoney"), "MTUwMA==");
    m.UpdateCredits();
    EXPECT_EQ(Labels(), "1500 0 1500 0");
}

TEST_F(CreditManagerTest, ScrambledModeWithoutRecordUsesTheRunsRecord) {
    auto& m = Make(true);
    // Dropping the record while SetScriptable stays on must not switch to the plain keys. The
    // first AddMoney has to take up the record that GetCreditsData keeps for the world, and the
    // second must go on with it to reach 42.
    m.creditData.reset();
    m.AddMoney(40);
    m.AddMoney(2);
    EXPECT_FALSE(world_.Prefs().HasKey("Money"));
    EXPECT_EQ(m.creditData, GetCreditsData(world_));
    EXPECT_EQ(scramble::DecryptInt(world_.Prefs().GetString("TotalMoney"), scramble::ScrambleKey(world_)), 42);
    EXPECT_EQ(Labels(), "42 0 42 0");
}

}  // namespace
}  // namespace sl
