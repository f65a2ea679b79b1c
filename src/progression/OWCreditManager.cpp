/*
 * Change carries every addition and subtraction: it reads the stored balance, adds the signed
 * amount, writes the result and then has UpdateCredits reread both balances for the labels. Read
 * and Write hide which store is in use, so the code above them does not branch on the mode.
 * TotalMoney and TotalGold are only a display copy, which the next UpdateCredits overwrites.
 */
#include "progression/OWCreditManager.h"

#include <limits>
#include <string>

#include "platform/World.h"
#include "platform/ui/Text.h"
#include "profile/ProfileKeys.h"

namespace sl {

OWCreditManager* OWCreditManager::Find(const World& world) {
    GameObject* obj = world.Find(kObjectName);
    return obj ? obj->GetComponent<OWCreditManager>() : nullptr;
}

// The sum is compared while still 64-bit, before it is narrowed. For example, 2147483600 + 100
// gives 2147483700, which is above the int32 maximum, so the result is 2147483647.
int32_t OWCreditManager::ClampedSum(int64_t a, int64_t b) {
    const int64_t sum = a + b;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

void OWCreditManager::Start() { UpdateCredits(); }

// Besides telling the mode, this fetches the record on first use, so callers may use creditData
// right after a true result and must not touch it before.
bool OWCreditManager::UsesRecord() {
    if (!SetScriptable) return false;
    if (!creditData) creditData = GetCreditsData(GetWorld());
    return true;
}

int32_t OWCreditManager::Read(Currency which) {
    if (UsesRecord()) {
        creditData->LoadCreditsData(GetWorld());
        return which == Currency::Money ? creditData->TotalMoney : creditData->TotalGold;
    }
    return Prefs().GetInt(which == Currency::Money ? keys::Money : keys::Gold);
}

// Both callers call Read first, which reloads the record, so the currency not being written holds
// its stored value when the record is saved.
void OWCreditManager::Write(Currency which, int32_t value) {
    if (UsesRecord()) {
        (which == Currency::Money ? creditData->TotalMoney : creditData->TotalGold) = value;
        creditData->SaveCreditsData(GetWorld());
        return;
    }
    Prefs().SetInt(which == Currency::Money ? keys::Money : keys::Gold, value);
}

void OWCreditManager::UpdateCredits() {
    if (UsesRecord()) {
        creditData->LoadCreditsData(GetWorld());
        TotalMoney = creditData->TotalMoney;
        TotalGold = creditData->TotalGold;
    } else {
        TotalMoney = Prefs().GetInt(keys::Money);
        TotalGold = Prefs().GetInt(keys::Gold);
    }
    RefreshLabels();
}

void OWCreditManager::Change(Currency which, int64_t delta) {
    // Always from the store, also for the record: a grant made before the first refresh must
    // not add to the record's authored start value and overwrite the stored balance.
    Write(which, ClampedSum(Read(which), delta));
    UpdateCredits();
}

void OWCreditManager::AddMoney(int Amount) { Change(Currency::Money, Amount); }
// Widened before the negation, because the lowest int, -2147483648, has no positive counterpart in
// 32 bits.
void OWCreditManager::MinusMoney(int Amount) { Change(Currency::Money, -int64_t(Amount)); }
void OWCreditManager::AddGold(int Amount) { Change(Currency::Gold, Amount); }
void OWCreditManager::MinusGold(int Amount) { Change(Currency::Gold, -int64_t(Amount)); }

bool OWCreditManager::CheckCreditsIntegrity() {
    bool reset = false;
    for (Currency c : {Currency::Money, Currency::Gold}) {
        const int32_t v = Read(c);
        if (v >= 0) continue;
        GetLog().Write(std::string("OWCreditManager: negative ") +
                       (c == Currency::Money ? "money" : "gold") + " balance " + std::to_string(v) +
                       " reset to 0");
        Write(c, 0);
        reset = true;
    }
    // Runs even when nothing was reset, so the labels match the store after each check.
    UpdateCredits();
    return reset;
}

void OWCreditManager::RefreshLabels() {
    const std::string money = std::to_string(TotalMoney);
    const std::string gold = std::to_string(TotalGold);
    if (auto* t = MoneyLabel.Get()) t->SetText(money);
    if (auto* t = GarageMoneyLabel.Get()) t->SetText(money);
    if (auto* t = GoldLabel.Get()) t->SetText(gold);
    if (auto* t = GarageGoldLabel.Get()) t->SetText(gold);
}

}  // namespace sl
