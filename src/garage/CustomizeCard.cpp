/*
 * Ties one shop item to the garage's displayed car. The card asks the garage which car is shown
 * and what is equipped, works out ownership from the stored mark, and sends equip, preview and buy
 * requests back with its kind and index. The purchase callbacks then settle the ribbon and the
 * buttons.
 */
#include "garage/CustomizeCard.h"

#include "garage/GarageManager.h"
#include "platform/GameObject.h"
#include "platform/Preferences.h"
#include "platform/SceneOps.h"
#include "platform/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "profile/ProfileKeys.h"

namespace sl {

namespace {
// The cast needs ButtonType and keys::Cosmetic to keep the same numbering.
keys::Cosmetic Kind(ButtonType t) { return static_cast<keys::Cosmetic>(static_cast<int>(t)); }
}  // namespace

void CustomizeCard::OnEnable() {
    if (GarageManager* garage = garageManager.Get()) {
        CarName = garage->CarName;
        CarIndex = garage->CarToSelect;
    }
    // CheckPurchase leaves the state alone when there is no mark, so the last car's ownership has
    // to be cleared first.
    MarkOwned(false);
    CheckPurchase();
    DisableBuyButtons();
}

void CustomizeCard::MarkOwned(bool owned) {
    CardUnlocked = owned;
    if (Image* ribbon = Ribbon.Get()) ribbon->color = owned ? PurchasedColor : DefaultColor;
    if (Text* text = RibbonText.Get()) text->color = owned ? DefaultColor : Color::White();
}

void CustomizeCard::CheckPurchase() {
    const std::string mark = keys::OwnershipMarkKey(CarName, Kind(buttonType), MyIndex);
    // The mark's value must match too, so a key holding another index counts as not owned.
    if (Prefs().HasKey(mark)) MarkOwned(Prefs().GetInt(mark, -1) == MyIndex);
    GarageManager* garage = garageManager.Get();
    if (garage && garage->EquippedIndex(Kind(buttonType)) == MyIndex) {
        // The equipped item is always owned.
        MarkOwned(true);
        // Written without a Save, so the mark waits for a later commit.
        Prefs().SetInt(mark, MyIndex);
    }
}

void CustomizeCard::SelectOrShow() {
    DisableBuyButtons();
    GarageManager* garage = garageManager.Get();
    if (!garage) return;
    if (CardUnlocked) {
        garage->Equip(Kind(buttonType), MyIndex);
    } else {
        Show(BuyButton, true);
        garage->Preview(Kind(buttonType), MyIndex);
    }
}

void CustomizeCard::Buy() {
    if (GarageManager* garage = garageManager.Get()) garage->BuyItem(Kind(buttonType), MyIndex, this, Price, isPro);
}

void CustomizeCard::PurchaseSuccessful() {
    DisableBuyButtons();
    Show(BuyButton, false);
    MarkOwned(true);
}

void CustomizeCard::PurchaseFailed() {
    DisableBuyButtons();
    Show(BuyButton, false);
    MarkOwned(false);
}

void CustomizeCard::DisableBuyButtons() {
    for (ObjectRef& other : OtherBuyButtons) Show(other, false);
}

}  // namespace sl
