// The garage's cosmetics: previews on the displayed car, equipping an owned item, buying one.
//
// An item's index is its index in the shop's lists (AllColors, AllVinyls, AllNeons, the rim
// variants, SmokeColors) and in the record and the ownership marks; the displayed car's dressing
// (GetCustomizeData, built from the same lists) puts an item on. Vinyl 0 is every car's own stock
// vinyl. An index outside its list is never used: a preview shows item 0 instead (one log
// line), an equip or purchase of it is refused.

#include <string>

#include "garage/CustomizeCard.h"
#include "garage/GarageManager.h"
#include "garage/GetCustomizeData.h"
#include "garage/OWCarData.h"
#include "platform/GameObject.h"
#include "platform/IndexRead.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/SceneOps.h"
#include "platform/World.h"

namespace sl {

namespace {
using keys::Cosmetic;

const char* KindName(Cosmetic kind) {
    switch (kind) {
        case Cosmetic::Color: return "paint";
        case Cosmetic::Vinyl: return "vinyl";
        case Cosmetic::Rim: return "rim";
        case Cosmetic::Neon: return "neon";
        case Cosmetic::Smoke: break;
    }
    return "smoke";
}
}  // namespace

size_t GarageManager::ItemCount(Cosmetic kind) const {
    switch (kind) {
        case Cosmetic::Color: return AllColors.size();
        case Cosmetic::Vinyl: return AllVinyls.size();
        case Cosmetic::Rim: return FL.size();
        case Cosmetic::Neon: return AllNeons.size();
        case Cosmetic::Smoke: break;
    }
    return SmokeColors.size();
}

int32_t GarageManager::EquippedIndex(Cosmetic kind) const {
    switch (kind) {
        case Cosmetic::Color: return ColorIndex;
        case Cosmetic::Vinyl: return VinylIndex;
        case Cosmetic::Rim: return RimIndex;
        case Cosmetic::Neon: return NeonIndex;
        case Cosmetic::Smoke: break;
    }
    return SmokeIndex;
}

void GarageManager::SetRecordIndex(Cosmetic kind, int i) {
    OWCarData* d = DisplayedRecord();
    if (!d) return;
    switch (kind) {
        case Cosmetic::Color: d->ColorIndex = i; break;
        case Cosmetic::Vinyl: d->vinylIndex = i; break;
        case Cosmetic::Rim: d->RimIndex = i; break;
        case Cosmetic::Neon: d->NeonIndex = i; break;
        case Cosmetic::Smoke: d->SmokeIndex = i; break;
    }
}

void GarageManager::Preview(Cosmetic kind, int index) {
    const size_t count = ItemCount(kind);
    if (count == 0) return;
    const int i = CheckedIndex(GetLog(), "GarageManager " + CarName, KindName(kind), index, count, "items");
    // The car's own dressing puts the item on from the same lists, with the parts that show it.
    GetCustomizeData* dressing = DisplayedDressing();
    if (!dressing) {
        GetLog().WriteOnce("GarageManager.NoDressing." + CarName,
                           "GarageManager: " + CarName + " has no dressing; previews show nothing");
        return;
    }
    switch (kind) {
        case Cosmetic::Color: dressing->ApplyPaint(i); break;
        case Cosmetic::Vinyl: dressing->ApplyVinyl(i); break;
        case Cosmetic::Rim: dressing->ApplyRims(i); break;
        case Cosmetic::Neon: dressing->ApplyNeon(i); break;
        case Cosmetic::Smoke: dressing->ApplySmoke(i); break;
    }
}

void GarageManager::Equip(Cosmetic kind, int i) {
    OWCarData* d = DisplayedRecord();
    if (!d || d->locked) return;
    if (i < 0 || size_t(i) >= ItemCount(kind)) {
        GetLog().Write("GarageManager: " + CarName + " has no " + KindName(kind) + " " + std::to_string(i));
        return;
    }
    Preview(kind, i);
    SetRecordIndex(kind, i);
    // The mark and the record go to the store in the record's one flush.
    Prefs().SetInt(keys::OwnershipMarkKey(d->CarName, kind, i), i);
    d->SaveCarData(Prefs());
    d->LoadCarData(GetWorld());
    GetCarData();
    DistributeData();
}

void GarageManager::BuyItem(Cosmetic kind, int i, CustomizeCard* card, int cost, bool pro) {
    OWCarData* d = DisplayedRecord();
    if (!d || d->locked) return;
    if (i < 0 || size_t(i) >= ItemCount(kind)) {
        GetLog().Write("GarageManager: " + CarName + " has no " + KindName(kind) + " " + std::to_string(i));
        return;
    }
    if (!CanPay(cost, pro)) {
        if (card) card->PurchaseFailed();
        Show(RewardedMenu, true);
        return;
    }
    Preview(kind, i);
    SetRecordIndex(kind, i);
    Prefs().SetInt(keys::OwnershipMarkKey(d->CarName, kind, i), i);
    TakeAndCommit(cost, pro, *d);
    if (card) card->PurchaseSuccessful();
    PlayCue("BuyClip");
    Equip(kind, i);
    UpdateCredits();
    ShowBanner("EQUIPPED");
}

void GarageManager::ChangeColor(int i) { Preview(Cosmetic::Color, i); }
void GarageManager::ChangeVinyl(int i) { Preview(Cosmetic::Vinyl, i); }
void GarageManager::ChangeWheels(int i) { Preview(Cosmetic::Rim, i); }
void GarageManager::ChangeNeon(int i) { Preview(Cosmetic::Neon, i); }
void GarageManager::ChangeSmoke(int i) { Preview(Cosmetic::Smoke, i); }
void GarageManager::SelectColor(int i) { Equip(Cosmetic::Color, i); }
void GarageManager::SelectVinyl(int i) { Equip(Cosmetic::Vinyl, i); }
void GarageManager::SelectRim(int i) { Equip(Cosmetic::Rim, i); }
void GarageManager::SelectNeon(int i) { Equip(Cosmetic::Neon, i); }
void GarageManager::SelectSmoke(int i) { Equip(Cosmetic::Smoke, i); }
void GarageManager::BuyColor(int i, CustomizeCard* card, int cost, bool Pro) { BuyItem(Cosmetic::Color, i, card, cost, Pro); }
void GarageManager::BuyVinyl(int i, CustomizeCard* card, int cost, bool Pro) { BuyItem(Cosmetic::Vinyl, i, card, cost, Pro); }
void GarageManager::BuyRim(int i, CustomizeCard* card, int cost, bool Pro) { BuyItem(Cosmetic::Rim, i, card, cost, Pro); }
void GarageManager::BuyNeon(int i, CustomizeCard* card, int cost, bool Pro) { BuyItem(Cosmetic::Neon, i, card, cost, Pro); }
void GarageManager::BuySmoke(int i, CustomizeCard* card, int cost, bool Pro) { BuyItem(Cosmetic::Smoke, i, card, cost, Pro); }

}  // namespace sl
