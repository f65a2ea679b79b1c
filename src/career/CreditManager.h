#pragma once
// The career screens' balance display ("CreditManager"): money from the plain "Money" key (the
// open world's plain balance) and style points from "TotalPoints", written into every label it
// holds (the hub's, the wheel's, the garage's) each frame they change. The career's rewards pay
// through it, and the wheel is bought through it.

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class Text;

class CreditManager : public Component {
public:
    static constexpr const char* kObjectName = "CreditManager";
    static constexpr int32_t kWheelPrice = 5000;  // style points a spin costs

    // ---- Scene fields ----------------------------------------------------------------------
    std::vector<Ref<Text>> MoneyLabels;
    std::vector<Ref<Text>> StyleLabels;
    ObjectRef NoAds;
    ObjectRef ReawrdPrompt;

    // ---- State -----------------------------------------------------------------------------
    int32_t TotalCredit = 0;
    int32_t StylePoints = 0;

    void Awake() override { UpdateCredits(); }
    void Update() override;
    // Re-reads both balances.
    void UpdateCredits();
    void RewardPlayer(int32_t reward);
    // Takes the wheel's price in style points.
    void PurchaseWheel();
    void ShowNoAds();
    void ShowRewardPrompt();

private:
    void Draw();
    int32_t drawnCredit_ = -1, drawnStyle_ = -1;
};

}  // namespace sl
