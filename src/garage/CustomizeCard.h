#pragma once
// One item of a garage cosmetic list (a paint, vinyl, rim set, neon or smoke colour). Shown, it
// takes the displayed car from the garage and colours its ribbon by ownership: owned when the
// car's ownership mark for the item holds the item's index, or when the item is the one
// equipped. Tapped: an owned item is equipped, any other is previewed and its buy button shown.

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Render.h"

namespace sl {

class GarageManager;
class Image;
class Text;

enum class ButtonType : int { Color = 0, Vinyl = 1, Rim = 2, Neon = 3, Smoke = 4 };

class CustomizeCard : public Component {
public:
    // ---- Scene fields ----------------------------------------------------------------------
    ButtonType buttonType = ButtonType::Color;
    int MyIndex = 0;
    int Price = 0;
    bool isPro = false;  // priced in gold
    ObjectRef BuyButton;
    std::vector<ObjectRef> OtherBuyButtons;
    Ref<Image> Ribbon;
    Ref<Text> RibbonText;
    Color DefaultColor = Color::White();
    Color PurchasedColor = Color::White();
    Ref<GarageManager> garageManager;

    // ---- State -----------------------------------------------------------------------------
    std::string CarName;
    int CarIndex = 0;
    bool CardUnlocked = false;

    void OnEnable() override;
    void CheckPurchase();
    void SelectOrShow();
    void Buy();
    void PurchaseSuccessful();
    void PurchaseFailed();
    void DisableBuyButtons();

private:
    void MarkOwned(bool owned);
};

}  // namespace sl
