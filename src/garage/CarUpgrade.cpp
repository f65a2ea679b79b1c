/*
 * Sells stat steps for one row of a car, with price, bar and total kept in the preferences.
 * Enabling the row reads the stored values, or stores the authored ones where there are none, and
 * then draws them. A purchase changes the same members, writes them back in one commit and redraws
 * from memory. The row's flags pick the speed or the acceleration half of the paired values; with
 * both set, a purchase takes the speed half.
 */
#include "garage/CarUpgrade.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/Preferences.h"
#include "platform/SceneOps.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "profile/ProfileKeys.h"
#include "progression/OWCreditManager.h"

namespace sl {

namespace {
namespace ck = keys::car;
// A bar authored at 0.45 takes five steps, 0.55, 0.65, 0.75, 0.85 and 0.95, and the last one
// passes this limit and closes the row.
constexpr float kMaxedAbove = 0.9f;
constexpr float kBarStep = 0.1f;
constexpr float kTotalStep = 5.0f;
}  // namespace

void CarUpgrade::OnEnable() { ReceiveData(); }

void CarUpgrade::ReceiveData() {
    Preferences& p = Prefs();
    auto key = [this](const char* suffix) { return keys::CarKey(CarName, suffix); };
    if (isSpeed) UpdatePrice = p.GetInt(key(ck::SpeedUpdatePrice), kFirstPrice);
    if (isAccel) UpdatePrice = p.GetInt(key(ck::AccelUpdatePrice), kFirstPrice);
    if (Text* label = PriceLabel.Get()) label->SetText(std::to_string(UpdatePrice));

    // The Accel key answers for both bars, so the two have to be seeded together.
    if (p.HasKey(key(ck::Accel))) {
        AcceSlderValue = p.GetFloat(key(ck::Accel), AcceSlderValue);
        SpeedSliderValue = p.GetFloat(key(ck::Speed), SpeedSliderValue);
    } else {
        p.SetFloat(key(ck::Accel), AcceSlderValue);
        p.SetFloat(key(ck::Speed), SpeedSliderValue);
    }
    if (p.HasKey(key(ck::DefaultAccel))) {
        DefaultAccel = p.GetFloat(key(ck::DefaultAccel), DefaultAccel);
        DefaultSpeed = p.GetFloat(key(ck::DefaultSpeed), DefaultSpeed);
    } else {
        p.SetFloat(key(ck::DefaultAccel), DefaultAccel);
        p.SetFloat(key(ck::DefaultSpeed), DefaultSpeed);
    }
    ShowBars();
    RefreshBalanceDisplay();
    TotalCredits = p.GetInt(keys::Money);
}

// Set the price label before calling this: at the maximum it is overwritten with "Max", otherwise
// it is left as it stands.
void CarUpgrade::ShowBars() {
    if (Slider* s = AccelSlider.Get()) s->SetValueWithoutNotify(AcceSlderValue);
    if (Slider* s = SpeedSlider.Get()) s->SetValueWithoutNotify(SpeedSliderValue);
    MaxedAccel = AcceSlderValue > kMaxedAbove;
    MaxedSpeed = SpeedSliderValue > kMaxedAbove;
    const bool maxed = (isSpeed && MaxedSpeed) || (isAccel && MaxedAccel);
    if (isSpeed)
        if (Button* b = SpeedBuyButton.Get()) b->interactable = !MaxedSpeed;
    if (isAccel)
        if (Button* b = AccelBuyButton.Get()) b->interactable = !MaxedAccel;
    if (maxed)
        if (Text* label = PriceLabel.Get()) label->SetText("Max");
}

// The career's balance display lives on "CreditManager"; a screen without one has nothing to
// refresh.
void CarUpgrade::RefreshBalanceDisplay() {
    GameObject* holder = GetWorld().Find(OWCreditManager::kObjectName);
    if (!holder) return;
    if (auto* credits = holder->GetComponent<OWCreditManager>()) credits->UpdateCredits();
}

void CarUpgrade::UpdateCar() {
    Preferences& p = Prefs();
    auto key = [this](const char* suffix) { return keys::CarKey(CarName, suffix); };
    TotalCredits = p.GetInt(keys::Money);
    const bool speed = isSpeed;
    if (!speed && !isAccel) return;
    const bool maxed = speed ? MaxedSpeed : MaxedAccel;
    // Money equal to the price is refused: 250 does not buy the first step, 251 does. A row at its
    // maximum opens the same prompt.
    if (!(TotalCredits > UpdatePrice) || maxed) {
        Show(Prompt, true);
        return;
    }
    float& total = speed ? DefaultSpeed : DefaultAccel;
    float& bar = speed ? SpeedSliderValue : AcceSlderValue;
    total += kTotalStep;
    bar += kBarStep;
    // The price is kept before it is raised. With 1000 in money at the first step, 250 is taken,
    // 750 stored, and 550 is the next price.
    const int paid = UpdatePrice;
    UpdatePrice += kPriceStep;
    p.SetFloat(key(speed ? ck::DefaultSpeed : ck::DefaultAccel), total);
    p.SetInt(keys::Money, TotalCredits - paid);
    p.SetInt(key(speed ? ck::SpeedUpdatePrice : ck::AccelUpdatePrice), UpdatePrice);
    p.SetFloat(key(speed ? ck::Speed : ck::Accel), bar);
    // One commit: the money never leaves without the step, nor the step come without it.
    p.Save();
    TotalCredits -= paid;
    RefreshBalanceDisplay();
    if (Text* label = PriceLabel.Get()) label->SetText(std::to_string(UpdatePrice));
    ShowBars();
}

}  // namespace sl
