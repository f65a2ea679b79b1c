// The garage's upgrade tab and the signature car's video chain.
//
// Index:
//   [Upgrades]   ShowEngineUpgradeDetails and its sisters, UpgradeCar
//   [Signature]  ShowSignatureMenu, GetSignatureCarData, SignatureAdded

#include <algorithm>
#include <string>

#include "garage/CarUpgrades.h"
#include "garage/GarageManager.h"
#include "garage/GetCustomizeData.h"
#include "garage/OWCarData.h"
#include "garage/SignatureCarTag.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SceneOps.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace sl {

// ============================================================================================
// [Upgrades]
// ============================================================================================

void GarageManager::ShowEngineUpgradeDetails() { ShowUpgradeDetails(UpgradeType::Engine); }
void GarageManager::ShowTurboUpgradeDetails() { ShowUpgradeDetails(UpgradeType::Turbo); }
void GarageManager::ShowNitroUpgradeDetails() { ShowUpgradeDetails(UpgradeType::Nitro); }
void GarageManager::ShowECUUpgradeDetails() { ShowUpgradeDetails(UpgradeType::ECU); }
void GarageManager::ShowSuspensionUpgradeDetails() { ShowUpgradeDetails(UpgradeType::Suspension); }

// Draws the tab from the working copy (EngineV, EngineLvl and their sisters), not from the record,
// so GetCarData must have run since the record last changed. The type's number indexes the
// buttons, sprite lists, steps and levels alike; all of them must keep UpgradeType order, and the
// number must stay below kUpgradeTypeCount.
void GarageManager::ShowUpgradeDetails(UpgradeType type) {
    const int index = static_cast<int>(type);
    for (size_t i = 0; i < UpgradesButtons.size(); ++i) {
        Button* tab = UpgradesButtons[i].Get();
        Image* face = tab ? tab->GetGameObject().GetComponent<Image>() : nullptr;
        if (!face) continue;
        const bool chosen = static_cast<int>(i) == index;
        face->sprite = chosen ? SelectedSprite : DefaultSprite;
        face->color = chosen ? SelectedColor : DefaultColor;
    }
    if (Text* title = UpgradeTitleLabel.Get()) title->SetText(UpgradeTitle(type));
    const std::vector<std::string>* sprites[kUpgradeTypeCount] = {&EngineSprites, &TurboSprites, &NitroSprites,
                                                                  &ECUSprites, &SuspensionSprites};
    const std::vector<std::string>& list = *sprites[index];
    // The shorter of the two lists ends the loop: with five pictures and three sprites only
    // pictures 0 to 2 change.
    for (size_t i = 0; i < VImages.size() && i < list.size(); ++i)
        if (Image* image = VImages[i].Get()) image->sprite = list[i];
    // UpgradeCar has no parameter and buys a step of the type kept here.
    upgradeType = type;

    const int32_t steps[kUpgradeTypeCount] = {EngineV, TurboV, NitroV, ECUV, SuspensionV};
    const int32_t levels[kUpgradeTypeCount] = {EngineLvl, TurboLvl, NitroLvl, ECULvl, SuspensionLvl};
    // Steps bought start at 0 and decide both the maximum and the pips; the level is only printed.
    // With 2 steps done, pips 0, 1 and 2 are lit.
    const int32_t done = steps[index];
    const bool maxed = done >= kMaxUpgradeSteps;
    if (Button* buy = upgradeButton.Get()) buy->interactable = !maxed;
    if (Text* level = MainLevelLabel.Get()) level->SetText(maxed ? "MAX" : "LVL " + std::to_string(levels[index]));
    if (Text* price = UpgradePriceLabel.Get()) price->SetText(maxed ? "-" : std::to_string(UpgradePrice));
    // Pip i is lit up to and including the steps bought: level 1 shows one lit pip.
    for (size_t i = 0; i < VLevels.size(); ++i)
        if (Image* pip = VLevels[i].Get()) pip->color = static_cast<int32_t>(i) <= done ? VUpdatedColor : VDefaultColor;
}

// Sells one step of the type last shown in the tab. Every refusal returns before the record is
// touched, and the step count is read from the record itself, not from the working copy.
void GarageManager::UpgradeCar() {
    OWCarData* d = DisplayedRecord();
    if (!d || d->locked) return;
    // Refused at five steps whatever the button shows, before any money moves.
    if (UpgradeSteps(*d, upgradeType) >= kMaxUpgradeSteps) {
        GetLog().Write(std::string("GarageManager: ") + d->CarName + " " + UpgradeTitle(upgradeType) +
                       " is at its last step");
        ShowUpgradeDetails(upgradeType);
        return;
    }
    // False asks for money, not gold.
    if (!CanPay(UpgradePrice, false)) {
        Show(RewardedMenu, true);
        return;
    }
    // The step goes into the record before the payment because TakeAndCommit writes the record as
    // it stands: in the other order the store would get the money taken with the old step count.
    ApplyUpgradeStep(*d, upgradeType);
    TakeAndCommit(UpgradePrice, false, *d);
    // The copy is taken after TakeAndCommit has reloaded the record, and DistributeData then draws
    // the panels from that copy.
    GetCarData();
    DistributeData();
    if (ChangesController(upgradeType))
        if (GetCustomizeData* dressing = DisplayedDressing()) dressing->ApplyValueToCarController();
    UpdateCredits();
    PlayCue("BuyClip");
    ShowBanner("UPGRADED");
}

// ============================================================================================
// [Signature]
// ============================================================================================

void GarageManager::ShowSignatureMenu() {
    Show(SignatureCarMenu, true);
    GetSignatureCarData();
}

// With no signature record the tags are left as they are.
void GarageManager::GetSignatureCarData() {
    if (!SignatureCar) return;
    for (const Ref<SignatureCarTag>& ref : SignatureTags)
        if (SignatureCarTag* tag = ref.Get()) tag->Refresh();
}

// Turns a paid video into progress. The menu is hidden first and stays hidden on both refusals;
// after a success it opens again with its tags refreshed.
void GarageManager::SignatureAdded(int CardIndex) {
    Show(SignatureCarMenu, false);
    if (!SignatureCar) {
        GetLog().Write("GarageManager: a signature video paid, but the roster has no signature car");
        return;
    }
    OWCarData& car = *SignatureCar;
    if (CardIndex < 0 || CardIndex >= SignatureCarTag::kTagCount) {
        GetLog().Write("GarageManager: signature tag " + std::to_string(CardIndex) + " does not exist; nothing added");
        return;
    }
    // A late or repeated video never takes progress back.
    const int32_t reached = std::max(car.SignatureIndex, static_cast<int32_t>(CardIndex + 1));
    // CardIndex counts from 0 and SignatureIndex is the number of tags done. Tag 2 at progress 1
    // gives max(1, 3) = 3, while tag 0 at progress 4 stays at 4. The minimum also brings stored
    // progress above kTagCount back down to it.
    car.SignatureIndex = std::min(reached, static_cast<int32_t>(SignatureCarTag::kTagCount));
    bool unlocked = false;
    // Testing locked as well makes the unlock a one-time event: repeating the last video on an
    // open car brings no second confetti.
    if (car.SignatureIndex >= SignatureCarTag::kTagCount && car.locked) {
        car.locked = false;
        unlocked = true;
    }
    // Saved after every video, so browsing away or quitting never loses a step.
    car.SaveCarData(Prefs());
    // Must follow the save, since the reload would otherwise replace the new progress with the
    // stored one.
    car.LoadCarData(GetWorld());
    // The working copy belongs to the car on display, so it takes the progress only when that car
    // is this very record.
    if (DisplayedRecord() == &car) {
        SignatureIndex = car.SignatureIndex;
        EvaluateMods();
    }
    if (unlocked) {
        Show(Confetti, true);
        ShowBanner("UNLOCKED");
        PlayCue("BuyClip");
    }
    ShowSignatureMenu();
}

}  // namespace sl
