// The garage shop on the real open world: records current from the start, the car rules
// (locked, weekly, timer, signature), damaged stored indices, previews undone by Back, the
// ownership marks per car, and the signature chain through a real rewarded video and a restart.
// Browsing, buying with money and gold, refusing, equipping and the clean next visit are played
// by tests/garage/scripts/garage_shop.script (run, at every screen size, by the layout test).
#include <gtest/gtest.h>

#include "ads/OWReward.h"
#include "garage/CarRoster.h"
#include "garage/CustomizeCard.h"
#include "garage/GarageManager.h"
#include "garage/GetCustomizeData.h"
#include "garage/OWCarData.h"
#include "garage/SignatureCarTag.h"
#include "platform/Log.h"
#include "platform/ads/AdsSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSceneManager.h"
#include "profile/ProfileKeys.h"
#include "world/OpenWorldFixture.h"

namespace sl::testing {
namespace garage_shop_test {

namespace ck = keys::car;

class GarageShop : public OpenWorldFixture {
protected:
    // A returning player with a balance, in the garage entered from the main menu.
    void OpenGarage(const std::function<void(Preferences&)>& extra = {}) {
        Start([&](Preferences& p) {
            p.SetInt(keys::FirstRun, 1);
            p.SetInt(keys::GarageVisited, 1);
            p.SetString(keys::ExitAd, "No");
            p.SetInt(keys::Money, 500000);
            p.SetInt(keys::Gold, 500);
            if (extra) extra(p);
        });
        Seconds(0.5f);
        ASSERT_TRUE(Click("SelectGarage"));
        ASSERT_TRUE(Click("PlayButton"));
        Seconds(0.25f);
        ASSERT_TRUE(Live("GarageMainUI"));
    }
    void BackToGameAndReopen() {
        G().BackToGame();
        ASSERT_TRUE(Click("SelectGarage"));
        ASSERT_TRUE(Click("PlayButton"));
        Seconds(0.25f);
    }
    GarageManager& G() { return *Hub().GarageMainUI->GetComponent<GarageManager>(); }
    // The live object at the end of a path ("VinylsMain/Card3").
    GameObject* At(const std::string& parent, const std::string& name, bool required = true) {
        for (GameObject* o : W().Objects())
            if (!o->IsDestroyed() && o->IsLive() && o->GetName() == name)
                for (GameObject* p = o->GetParent(); p; p = p->GetParent())
                    if (p->GetName() == parent) return o;
        if (required) ADD_FAILURE() << "no live " << parent << "/" << name;
        return nullptr;
    }
    OWCarData& Record(const char* name) { return *GetCarRoster(W()).Find(name); }
    void ShowCar(const char* name) {
        for (size_t i = 0; i < G().CarData.size() && G().CarName != name; ++i) G().Next();
        ASSERT_EQ(G().CarName, name);
    }
};

TEST_F(GarageShop, EveryRecordIsCurrentBeforeAnyScreenCopiesOne) {
    // A car bought in an earlier run, whose object has not been shown in this one.
    Start([](Preferences& p) {
        p.SetString(keys::CarKey("Orca", ck::CarDsiplayName), "Orca GTR");
        p.SetInt(keys::CarKey("Orca", ck::Locked), 0);
        p.SetInt(keys::CarKey("Orca", ck::EngineV), 3);
    });
    EXPECT_FALSE(Record("Orca").locked);
    EXPECT_EQ(Record("Orca").EngineV, 3);
    // A fresh profile's records are all seeded, not only the driven car's.
    for (const auto& car : GetCarRoster(W()).Cars())
        if (car->CarName != "Orca") {
            EXPECT_TRUE(Prefs().HasKey(keys::CarKey(car->CarName, ck::TractionValue))) << car->CarName;
        }
}

// Bought and picked in a garage entered from the city, the new car is the one the player drives
// away in, leaving from the paint page.
TEST_F(GarageShop, TheCarBoughtAndPickedIsTheOneDrivenBackIntoTheCity) {
    Start([](Preferences& p) {
        p.SetInt(keys::FirstRun, 1);
        p.SetInt(keys::GarageVisited, 1);
        p.SetString(keys::ExitAd, "No");
        p.SetString(keys::AutoMission, "false");
        p.SetInt(keys::Money, 9000);
    });
    Seconds(0.5f);
    ASSERT_TRUE(Click("SelectStory"));
    ASSERT_TRUE(Click("PlayButton"));
    Seconds(4.0f);
    Hub().GoToGarage();
    Seconds(0.25f);
    ShowCar("Pico");
    G().BuyCar();
    G().SelectCar();
    EXPECT_EQ(Hub().SelectedIndex, 1);
    G().ToModifyMain();
    G().ToColors();
    G().BackToGame();
    EXPECT_FALSE(Live("ColorCamera"));
    Seconds(4.0f);
    VehicleController* driven = VehicleSceneManager::GetPlayerVehicle(W());
    ASSERT_NE(driven, nullptr);
    EXPECT_EQ(driven, G().AllCars[1].Get());
    EXPECT_TRUE(driven->GetGameObject().IsLive());
    EXPECT_TRUE(driven->CanControl());
    EXPECT_FALSE(G().AllCars[0]->GetGameObject().IsLive());
    EXPECT_EQ(Prefs().GetInt(keys::Money), 1000);
}

TEST_F(GarageShop, CarsWonElsewhereAreNeverSoldAndALockedCarCannotBeDriven) {
    OpenGarage();
    struct Case {
        const char* car;
        const char* shown;  // the button in the buy button's place
    };
    for (const Case c : {Case{"Sable", "FindButton"}, Case{"Kestrel", "TimeButton"}}) {
        SCOPED_TRACE(c.car);
        ShowCar(c.car);
        EXPECT_TRUE(Live(c.shown));
        EXPECT_FALSE(Live("BuyButton"));
        G().BuyCar();
        EXPECT_TRUE(Record(c.car).locked);
        EXPECT_EQ(Prefs().GetInt(keys::Money), 500000);
        G().SelectCar();
        EXPECT_EQ(G().SelectedIndex, 0);
        EXPECT_EQ(Prefs().GetInt(keys::SelectedIndex, -1), -1);
        EXPECT_EQ(Hub().SelectedIndex, 0);
    }
    // Modify is closed to a locked car.
    G().ToModifyMain();
    EXPECT_EQ(G().backButton, BackButton::atMain);
}

TEST_F(GarageShop, DamagedStoredIndicesReadAsDefaultsAndStayAsStored) {
    OpenGarage([](Preferences& p) {
        p.SetInt(keys::SelectedIndex, 99);
        p.SetString(keys::CarKey("Rook", ck::CarDsiplayName), "Rook Hatch");
        p.SetInt(keys::CarKey("Rook", ck::VinylIndex), 40);
        p.SetInt(keys::CarKey("Rook", ck::ColorIndex), -3);
    });
    EXPECT_EQ(G().CarToSelect, 0);
    EXPECT_EQ(G().CarName, "Rook");
    EXPECT_EQ(G().VinylIndex, Record("Rook").AuthoredIndex(int(keys::Cosmetic::Vinyl)));
    EXPECT_TRUE(W().GetLog().Contains("SelectedIndex"));
    G().ToModifyMain();
    G().ToVinyls();
    G().Back();
    Frames(2);
    EXPECT_EQ(Prefs().GetInt(keys::SelectedIndex), 99);
    EXPECT_EQ(Prefs().GetInt(keys::CarKey("Rook", ck::VinylIndex)), 40);
}

TEST_F(GarageShop, APreviewEndsWithBackAndAnItemBoughtForOneCarIsNotOwnedByAnother) {
    OpenGarage();
    OWCarData& rook = Record("Rook");
    const std::string stock = rook.Body->GetTexture("_Decal");
    G().ToModifyMain();
    G().ToVinyls();
    G().ChangeVinyl(3);
    EXPECT_EQ(rook.Body->GetTexture("_Decal"), G().AllVinyls[3]);
    G().Back();
    EXPECT_EQ(rook.Body->GetTexture("_Decal"), stock);
    EXPECT_EQ(stock, rook.Look.BaseVinyl);  // vinyl 0 is the car's own stock vinyl

    // Bought for the Rook, the vinyl card shows owned for it and not for the Pico.
    G().ToVinyls();
    CustomizeCard* card = At("VinylsMain", "Card3")->GetComponent<CustomizeCard>();
    card->SelectOrShow();
    card->Buy();
    EXPECT_TRUE(card->CardUnlocked);
    EXPECT_EQ(rook.vinylIndex, 3);
    EXPECT_EQ(Prefs().GetInt(keys::OwnershipMarkKey("Rook", keys::Cosmetic::Vinyl, 3)), 3);
    BackToGameAndReopen();
    ShowCar("Pico");
    G().BuyCar();
    G().ToModifyMain();
    G().ToVinyls();
    card = At("VinylsMain", "Card3")->GetComponent<CustomizeCard>();
    EXPECT_FALSE(card->CardUnlocked);
    EXPECT_TRUE(At("VinylsMain", "Card0")->GetComponent<CustomizeCard>()->CardUnlocked);  // equipped
}

// What a player sees of each preview on the turntable car, and the smoke page's puffs.
TEST_F(GarageShop, EveryKindOfItemShowsOnTheCar) {
    OpenGarage();
    GameObject& car = G().DisplayedCar()->GetGameObject();
    GetCustomizeData& dressing = *car.GetComponent<GetCustomizeData>();
    const CarLook& shop = GetCarRoster(W()).ShopLook();
    auto live = [&](const char* part) { return car.FindChild(part) && car.FindChild(part)->IsLive(); };
    G().ToModifyMain();
    EXPECT_FALSE(live("VinylHood"));
    G().ChangeVinyl(2);
    EXPECT_TRUE(live("VinylHood"));
    EXPECT_EQ(dressing.DecalMat->GetColor("_Color"), shop.VinylColors[2]);
    G().ChangeColor(3);
    EXPECT_EQ(Record("Rook").Body->GetColor("_Color"), shop.Colors[3]);
    G().ChangeNeon(1);
    EXPECT_EQ(dressing.ShadowMat->GetColor("_Color"), shop.NeonColors[1]);
    EXPECT_EQ(dressing.ShadowMesh->tint, shop.WhiteColor);
    G().ChangeWheels(3);
    for (int w = 0; w < 4; ++w) {
        EXPECT_TRUE(dressing.Wheel(w)[3]->IsLive());
        EXPECT_FALSE(dressing.Wheel(w)[0]->IsLive());
    }
    G().ToSmoke();
    EXPECT_TRUE(live("GarageSmoke"));
    G().ChangeSmoke(1);
    EXPECT_EQ(dressing.SmokeMaterial->GetColor("_EmissionColor"), shop.SmokeColors[1]);
    G().Back();
    EXPECT_FALSE(live("GarageSmoke"));
    // Back in the modify menu every preview is gone again.
    EXPECT_FALSE(live("VinylHood"));
    EXPECT_EQ(dressing.ShadowMesh->tint, shop.BlackColor);
    EXPECT_TRUE(dressing.Wheel(0)[size_t(Record("Rook").RimIndex)]->IsLive());
}

TEST_F(GarageShop, ProItemsAndProCarsAreRefusedWithoutEnoughGold) {
    OpenGarage([](Preferences& p) { p.SetInt(keys::Gold, 5); });
    G().ToModifyMain();
    G().ToRims();
    G().ShowRimTab(1);
    CustomizeCard* pro = At("ProRims", "Card4")->GetComponent<CustomizeCard>();
    ASSERT_TRUE(pro->isPro);
    pro->SelectOrShow();
    pro->Buy();
    EXPECT_FALSE(pro->CardUnlocked);
    EXPECT_TRUE(Live("RewardedMenu"));
    EXPECT_EQ(Prefs().GetInt(keys::Gold), 5);
    EXPECT_EQ(Prefs().GetInt(keys::Money), 500000);
    EXPECT_FALSE(Prefs().HasKey(keys::OwnershipMarkKey("Rook", keys::Cosmetic::Rim, 4)));
    G().BackToGame();
    EXPECT_FALSE(Live("RimMain"));
    EXPECT_FALSE(Live("RimCamera"));
}

TEST_F(GarageShop, AnUpgradeStepIsPaidWithExactlyThePriceAndReachesTheCarAtOnce) {
    OpenGarage([](Preferences& p) {
        p.SetInt(keys::Money, 4500 * 5);
        p.SetString(keys::CarKey("Rook", ck::CarDsiplayName), "Rook Hatch");
        p.SetInt(keys::CarKey("Rook", ck::ECUV), 5);
    });
    VehicleController& car = *G().DisplayedCar();
    const float torque = car.GetMaxEngineTorque();
    const float traction = car.GetTractionStrength();
    G().ToModifyMain();
    G().ToUpgrades();
    for (int step = 0; step < 5; ++step) G().UpgradeCar();
    EXPECT_EQ(Prefs().GetInt(keys::Money), 0);  // the last step with exactly the price
    EXPECT_FLOAT_EQ(car.GetMaxEngineTorque(), torque + 250);
    EXPECT_EQ(Prefs().GetInt(keys::CarKey("Rook", ck::EngineV)), 5);
    EXPECT_EQ(Get("MainLevelLabel")->GetComponent<Text>()->GetVisibleText(), "MAX");
    EXPECT_FALSE(G().upgradeButton->interactable);

    // Maxed ECU: refused whatever the button shows, nothing paid; suspension moves no value.
    Prefs().SetInt(keys::Money, 100000);
    G().ShowECUUpgradeDetails();
    G().UpgradeCar();
    EXPECT_EQ(Prefs().GetInt(keys::Money), 100000);
    EXPECT_FLOAT_EQ(car.GetTractionStrength(), traction);
    G().ShowSuspensionUpgradeDetails();
    G().UpgradeCar();
    EXPECT_EQ(Prefs().GetInt(keys::Money), 100000 - 4500);
    EXPECT_EQ(Record("Rook").SuspensionV, 1);
    EXPECT_FLOAT_EQ(car.GetTractionStrength(), traction);
    EXPECT_FLOAT_EQ(car.GetMaxEngineTorque(), torque + 250);
}

// Six videos through the real reward controller's grant: each step is stored at once, so a
// restart in the middle keeps it, and the sixth unlocks the car with confetti.
TEST_F(GarageShop, SignatureProgressSurvivesBrowsingAndARestart) {
    OpenGarage();
    OWReward* reward = W().FindComponent<OWReward>();
    ASSERT_NE(reward, nullptr);
    ASSERT_TRUE(reward->HasGrant(RewardKind::Signature));
    // Short videos: the loaded one is let go and a short one loaded in its place.
    for (const char* net : {"AdMob", "Yandex"}) GetAds(W()).Network(net).settings.rewardedLength = 0.25f;
    reward->LoadRewarded();
    Seconds(1.0f);

    ShowCar("Raijin");
    G().BuyCar();
    ASSERT_TRUE(Live("SignatureCarMenu"));
    EXPECT_FALSE(At("SignatureTag2", "WatchButton", false));  // only the next video is offered
    ASSERT_TRUE(Click("SignatureTag1/WatchButton"));
    for (int i = 0; i < 64 * 3 && UIQuery::FindClickables(W(), "AdCloseButton").empty(); ++i) Frames(1);
    ASSERT_TRUE(Click("AdCloseButton"));
    Frames(3);
    EXPECT_EQ(Record("Raijin").SignatureIndex, 1);
    G().Next();
    G().Previous();
    EXPECT_EQ(G().SignatureIndex, 1);

    Restart();
    EXPECT_EQ(Record("Raijin").SignatureIndex, 1);
    EXPECT_TRUE(Record("Raijin").locked);

    OpenGarage();
    ShowCar("Raijin");
    G().ShowSignatureMenu();
    auto tag = [&](int i) { return At("SignatureCarMenu", "SignatureTag" + std::to_string(i + 1))->GetComponent<SignatureCarTag>(); };
    EXPECT_FALSE(tag(0)->Offering());
    EXPECT_TRUE(tag(1)->Offering());
    EXPECT_TRUE(At("SignatureTag1", "CompleteButton", false));
    EXPECT_TRUE(At("SignatureTag3", "LockedButton", false));
    for (int k = 1; k < 6; ++k) G().SignatureAdded(k);
    G().SignatureAdded(2);  // a late video takes nothing back
    EXPECT_FALSE(Record("Raijin").locked);
    EXPECT_EQ(Record("Raijin").SignatureIndex, 6);
    EXPECT_TRUE(Live("Confetti"));
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(At("SignatureTag" + std::to_string(i + 1), "CompleteButton", false)) << i;
    EXPECT_TRUE(Live("SelectButton"));
    Frames(1);
    Restart();
    EXPECT_FALSE(Record("Raijin").locked);
}

}  // namespace garage_shop_test
}  // namespace sl::testing
