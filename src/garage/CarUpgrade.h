#pragma once
// The career screens' upgrade shop, one per row: a speed row (isSpeed) or an acceleration row
// (isAccel) of one car. A step costs the row's price, adds 5 to the stored total the drag and
// drift events read, fills the bar by 0.1 and raises the price by 300 (250, 550, 850, ...); a
// bar above 0.9 is at its maximum. A step is bought only when the money is strictly above the
// price. The money, the new total, the bar and the next price are committed together.
//
// Keys, per car (keys::car): "Accel", "Speed" (bars), "DefaultAccel", "DefaultSpeed" (totals),
// "AccelUpdatePrice", "SpeedUpdatePrice", beside the plain "Money" the career shares.

#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class Button;
class Slider;
class Text;

class CarUpgrade : public Component {
public:
    static constexpr int kFirstPrice = 250;
    static constexpr int kPriceStep = 300;

    // ---- Scene fields ----------------------------------------------------------------------
    std::string CarName;
    bool isSpeed = false;
    bool isAccel = false;
    float DefaultAccel = 0, DefaultSpeed = 0;            // authored totals
    float AcceSlderValue = 0, SpeedSliderValue = 0;      // authored bar fills
    Ref<Slider> AccelSlider, SpeedSlider;
    Ref<Text> PriceLabel;
    Ref<Button> AccelBuyButton, SpeedBuyButton;
    ObjectRef Prompt;  // not enough money

    // ---- State -----------------------------------------------------------------------------
    int UpdatePrice = kFirstPrice;
    bool MaxedSpeed = false, MaxedAccel = false;
    int TotalCredits = 0;

    void OnEnable() override;
    // The refresh: prices, bars and totals from the store (seeding them), the balance display.
    void ReceiveData();
    // The row's buy button.
    void UpdateCar();

private:
    void ShowBars();
    void RefreshBalanceDisplay();
};

}  // namespace sl
