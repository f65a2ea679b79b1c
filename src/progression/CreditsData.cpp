/*
 * Holds the money and gold balances in memory and moves them to and from the preferences through
 * the scramble functions. GetCreditsData creates the record and gives it its key but reads no
 * balance, so LoadCreditsData must run before the stored amounts are seen. Saving and loading must
 * use the same key.
 */
#include "progression/CreditsData.h"

#include "platform/World.h"
#include "progression/Scramble.h"
#include "profile/ProfileKeys.h"

namespace sl {

void CreditsData::SaveCreditsData(Preferences& prefs) const {
    scramble::SaveInt(prefs, keys::TotalMoney, TotalMoney, encryptionKey);
    scramble::SaveInt(prefs, keys::TotalGold, TotalGold, encryptionKey);
    prefs.Save();
}

void CreditsData::LoadCreditsData(Preferences& prefs, Log& log) {
    if (!prefs.HasKey(keys::TotalMoney)) {
        SaveCreditsData(prefs);
        return;
    }
    // Each balance has its own flag, yet either one causes both to be saved; the readable balance
    // is written back unchanged.
    bool badMoney = false, badGold = false;
    TotalMoney = scramble::LoadInt(prefs, log, keys::TotalMoney, encryptionKey, TotalMoney, &badMoney);
    TotalGold = scramble::LoadInt(prefs, log, keys::TotalGold, encryptionKey, TotalGold, &badGold);
    // An unreadable text has been copied aside; replace it with the value it now counts as.
    if (badMoney || badGold) SaveCreditsData(prefs);
}

void CreditsData::SaveCreditsData(World& world) const { SaveCreditsData(world.Prefs()); }

void CreditsData::LoadCreditsData(World& world) { LoadCreditsData(world.Prefs(), world.GetLog()); }

std::string CreditsData::Encrypt(const std::string& plain) const {
    return scramble::Encrypt(plain, encryptionKey);
}

std::optional<std::string> CreditsData::Decrypt(const std::string& stored) const {
    return scramble::Decrypt(stored, encryptionKey);
}

namespace {
struct CreditsSlot {
    std::shared_ptr<CreditsData> record;
};
}  // namespace

std::shared_ptr<CreditsData> GetCreditsData(World& world) {
    auto& slot = world.Static<CreditsSlot>();
    // Created on first use; later callers share this record, so one caller's change is seen by the
    // others.
    if (!slot.record) {
        slot.record = std::make_shared<CreditsData>();
        slot.record->encryptionKey = scramble::ScrambleKey(world);
    }
    return slot.record;
}

}  // namespace sl
