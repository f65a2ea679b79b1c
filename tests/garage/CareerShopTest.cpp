// The career screens' upgrade rows and paint swatches, on their keys.
#include <gtest/gtest.h>

#include <memory>

#include "garage/CarUpgrade.h"
#include "garage/SelectColor.h"
#include "platform/GameObject.h"
#include "platform/Preferences.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "profile/ProfileKeys.h"
#include "progression/OWCreditManager.h"

namespace sl {
namespace career_shop_test {

namespace ck = keys::car;

// One speed row of the car "Kit" with its bar, price label and buy button; the career's
// balance display on "CreditManager" only when asked for.
struct Row {
    // The row is left inactive, so a test can store money first and then switch the row on, which
    // seeds its values and fills in the price label. The balance display, when asked for, exists
    // before the row does.
    explicit Row(bool withBalance, float bar = 0.5f) {
        if (withBalance) {
            GameObject& bank = world.CreateObject(OWCreditManager::kObjectName);
            bank.AddComponent<OWCreditManager>();
        }
        GameObject& row = world.CreateObject("SpeedRow");
        // Switched off before the component goes on, so that enabling waits until the values and
        // the slider, label and button pointers below are set.
        row.SetActive(false);
        shop = &row.AddComponent<CarUpgrade>();
        shop->CarName = "Kit";
        shop->isSpeed = true;
        shop->DefaultSpeed = 100;
        shop->DefaultAccel = 80;
        shop->SpeedSliderValue = bar;
        shop->AcceSlderValue = 0.3f;
        shop->SpeedSlider = &world.CreateObject("Bar", &row).AddComponent<Slider>();
        shop->PriceLabel = &world.CreateObject("Price", &row).AddComponent<Text>();
        shop->SpeedBuyButton = &world.CreateObject("Buy", &row).AddComponent<Button>();
        GameObject& prompt = world.CreateObject("Prompt", &row);
        // Hidden from the start, so Prompted() turns true only once the shop has shown it. Nothing
        // in Row hides it again: after one refusal, a true answer says nothing about a later call.
        prompt.SetActive(false);
        shop->Prompt = &prompt;
    }
    Preferences& P() { return world.Prefs(); }
    std::string Price() { return shop->PriceLabel->GetVisibleText(); }
    bool Prompted() { return shop->Prompt->IsActiveSelf(); }
    World world;
    CarUpgrade* shop = nullptr;
};

// From 250, the three paid steps cost 250 + 550 + 850 = 1650, which leaves 8350 of the 10000 and a
// next price of 1150. Together they raise the stored speed total from 100 to 115 and the bar from
// 0.5 to 0.8.
TEST(CareerShop, AStepNeedsMoreMoneyThanThePriceAndRaisesThePriceBy300) {
    Row r(true);
    r.P().SetInt(keys::Money, 250);
    r.shop->GetGameObject().SetActive(true);
    EXPECT_EQ(r.Price(), "250");
    EXPECT_FLOAT_EQ(r.P().GetFloat(keys::CarKey("Kit", ck::DefaultSpeed)), 100.0f);  // seeded
    r.shop->UpdateCar();  // exactly the price: refused
    EXPECT_TRUE(r.Prompted());
    EXPECT_EQ(r.P().GetInt(keys::Money), 250);

    // The balance changes behind the live row, so UpdateCar has to work from the stored money and
    // not from an amount remembered since activation.
    r.P().SetInt(keys::Money, 10000);
    int paid = 0;
    for (int expected : {250, 550, 850}) {
        EXPECT_EQ(r.shop->UpdatePrice, expected);
        r.shop->UpdateCar();
        paid += expected;
    }
    EXPECT_EQ(r.P().GetInt(keys::Money), 10000 - paid);
    EXPECT_EQ(r.P().GetInt(keys::CarKey("Kit", ck::SpeedUpdatePrice)), 1150);
    EXPECT_FLOAT_EQ(r.P().GetFloat(keys::CarKey("Kit", ck::DefaultSpeed)), 115.0f);
    EXPECT_NEAR(r.P().GetFloat(keys::CarKey("Kit", ck::Speed)), 0.8f, 1e-5);
    EXPECT_EQ(r.P().PendingCount(), 0u);  // committed with the step
    EXPECT_EQ(r.Price(), "1150");
    // The acceleration total of the same car is left alone.
    EXPECT_FLOAT_EQ(r.P().GetFloat(keys::CarKey("Kit", ck::DefaultAccel)), 80.0f);
}

// One step takes the bar from 0.85 to 0.95, past 0.9, and the row closes. Calling UpdateCar again,
// whatever the button shows, prompts and takes nothing, so only the first 250 is gone.
TEST(CareerShop, ARowAboveNineTenthsIsMaxedAndAMissingBalanceDisplayIsSkipped) {
    Row r(false, 0.85f);
    r.P().SetInt(keys::Money, 100000);
    r.shop->GetGameObject().SetActive(true);
    EXPECT_TRUE(r.shop->SpeedBuyButton->interactable);
    r.shop->UpdateCar();
    EXPECT_FALSE(r.shop->SpeedBuyButton->interactable);
    EXPECT_EQ(r.Price(), "Max");
    r.shop->UpdateCar();
    EXPECT_TRUE(r.Prompted());
    EXPECT_EQ(r.P().GetInt(keys::Money), 100000 - 250);
    // A stored row is read back, not seeded again.
    r.shop->SpeedSliderValue = 0.1f;
    // Has to replace the 0.1 with the stored 0.95; seeding again would keep the 0.1.
    r.shop->ReceiveData();
    EXPECT_NEAR(r.shop->SpeedSliderValue, 0.95f, 1e-5);
    EXPECT_TRUE(r.shop->MaxedSpeed);
}

// Enabling a swatch has three outcomes: with nothing stored its toggle goes off, with its own
// index stored it goes on, and with another index stored it is left alone.
TEST(CareerShop, ASwatchPaintsStoresAndShowsItsChoice) {
    World world;
    auto body = std::make_shared<Material>("Body");
    auto swatch = [&](int index, const Color& c) {
        GameObject& o = world.CreateObject("Swatch" + std::to_string(index));
        o.SetActive(false);
        auto& s = o.AddComponent<SelectColor>();
        s.myCarName = "Kit";
        s.myColorIndex = index;
        s.myColor = c;
        s.myMat = body;
        s.myToggle = &o.AddComponent<Toggle>();
        return &s;
    };
    SelectColor* red = swatch(1, {1, 0, 0, 1});
    SelectColor* blue = swatch(2, {0, 0, 1, 1});
    // Set on without notifying listeners, so the off state checked below can only come from
    // enabling the swatch.
    red->myToggle->SetIsOnWithoutNotify(true);
    red->GetGameObject().SetActive(true);  // nothing stored: off
    EXPECT_FALSE(red->myToggle->IsOn());
    blue->GetGameObject().SetActive(true);
    blue->OnClick();
    EXPECT_EQ(world.Prefs().GetInt(keys::CarKey("Kit", ck::CareerColor)), 2);
    EXPECT_EQ(body->GetColor("_Color"), (Color{0, 0, 1, 1}));
    EXPECT_TRUE(blue->myToggle->IsOn());
    // Shown again: the stored one on, another left as it was.
    red->myToggle->SetIsOnWithoutNotify(true);
    red->GetGameObject().SetActive(false);
    red->GetGameObject().SetActive(true);
    EXPECT_TRUE(red->myToggle->IsOn());
    blue->myToggle->SetIsOnWithoutNotify(false);
    blue->GetGameObject().SetActive(false);
    blue->GetGameObject().SetActive(true);
    EXPECT_TRUE(blue->myToggle->IsOn());
}

}  // namespace career_shop_test
}  // namespace sl
