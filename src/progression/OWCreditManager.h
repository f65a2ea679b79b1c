#pragma once
// The open world's balance: the one place that adds to and takes from money and gold, and
// keeps the HUD and garage labels current. It lives on the object named "CreditManager".
//
// Two modes: with SetScriptable the balances live in the record creditData and are stored
// scrambled ("TotalMoney", "TotalGold"); without it they are the plain integers "Money" and
// "Gold" (shared with the career screens). A scriptable manager left without a record uses the
// run's record (GetCreditsData), keyed from data/settings.json.
//
// Arithmetic is 64-bit and the result is clamped to the int32 range, so a huge grant or a
// repeated refund can never wrap a balance into a debt. Callers check affordability before a
// Minus operation; the operations themselves do not.

#include <cstdint>
#include <memory>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "progression/CreditsData.h"

namespace sl {

class Text;
class World;

class OWCreditManager : public Component {
public:
    // The object name other code finds the manager by.
    static constexpr const char* kObjectName = "CreditManager";
    // The manager on the live object "CreditManager"; null when there is none.
    static OWCreditManager* Find(const World& world);

    // ---- Scene fields ----------------------------------------------------------------------
    Ref<Text> MoneyLabel;
    Ref<Text> GoldLabel;
    Ref<Text> GarageMoneyLabel;
    Ref<Text> GarageGoldLabel;
    bool SetScriptable = false;
    std::shared_ptr<CreditsData> creditData;

    // ---- State -----------------------------------------------------------------------------
    int32_t TotalMoney = 0;
    int32_t TotalGold = 0;

    // Reads both balances from where they live and writes them into the four labels.
    void UpdateCredits();
    void AddMoney(int Amount);
    void MinusMoney(int Amount);
    void AddGold(int Amount);
    void MinusGold(int Amount);

    // The garage's integrity check: a negative balance (only reachable by a damaged or edited
    // profile) is reset to 0 with a log line; every other balance is left alone. Returns
    // whether anything was reset.
    bool CheckCreditsIntegrity();

    // a + b computed wide and clamped to the int32 range.
    static int32_t ClampedSum(int64_t a, int64_t b);

    void Start() override;

private:
    enum class Currency { Money, Gold };
    bool UsesRecord();
    void Change(Currency which, int64_t delta);
    int32_t Read(Currency which);
    void Write(Currency which, int32_t value);
    void RefreshLabels();
};

}  // namespace sl
