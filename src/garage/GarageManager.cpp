// The garage screen: entry, the car page, the sub-screens and leaving.
//
// Index:
//   [Entry]      OnEnable, MainMenuChecked, UpdateCredits
//   [Copy]       GetCarData, DistributeData, EvaluateMods
//   [Cars]       Next, Previous, SelectCar, BuyCar
//   [Levels]     ToModifyMain, To..., ShowRimTab, Back
//   [Leave]      BackToGame
//   [Pieces]     titles and banners, cues, the one-commit purchase
// Cosmetics: GarageManagerLook.cpp. Upgrades and the signature car: GarageManagerUpgrades.cpp.

#include "garage/GarageManager.h"

#include <algorithm>
#include <string>

#include "audio/AudioManager.h"
#include "garage/GarageHost.h"
#include "garage/GetCustomizeData.h"
#include "garage/OWCarData.h"
#include "platform/GameObject.h"
#include "platform/IndexRead.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/SceneOps.h"
#include "platform/World.h"
#include "platform/media/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicles/CarCamera.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSceneManager.h"
#include "progression/OWCreditManager.h"
#include "progression/TimerReward.h"

namespace sl {

namespace {

void Fill(const Ref<Image>& bar, float v) {
    if (Image* i = bar.Get()) i->SetFillAmount(v);
}

void SetInteractable(const Ref<Button>& button, bool on) {
    if (Button* b = button.Get()) b->interactable = on;
}

}  // namespace

// ============================================================================================
// [Entry]
// ============================================================================================

void GarageManager::OnEnable() {
    // The stored choice is read against the roster's size, because it indexes both CarData and
    // AllCars from here on.
    SelectedIndex = StoredIndex(Prefs(), GetLog(), "GarageManager", keys::SelectedIndex, CarData.size(),
                                "roster cars");
    CarToSelect = SelectedIndex;
    PlayerName = Prefs().GetString(keys::PlayerName);

    // Every visit starts at the browse level, whatever the last one left.
    backButton = BackButton::atMain;
    // atMain is left out of the list: its panel is switched on further down, once the car's data
    // is in place.
    for (BackButton level : {BackButton::atModify, BackButton::atColors, BackButton::atRims, BackButton::atNeons,
                             BackButton::atSmoke, BackButton::atUpgrades, BackButton::atVinyls}) {
        Show(PanelOf(level), false);
        Show(CameraOf(level), false);
    }
    Show(SignatureCarMenu, false);
    Show(RewardedMenu, false);
    Show(Banner, false);
    Show(LeaveButton, false);
    SetText(GarageTitle, "GARAGE");

    // GetCarData has to come first, since DistributeData draws from the copied members and not
    // from the record.
    GetCarData();
    DistributeData();
    // The smoke preview belongs to the smoke page here (the menu view shows it on the car).
    if (GarageHost* hub = gameplayManager.Get()) hub->ShowCarSmoke(CarToSelect, false);
    Show(DetailsMain, true);
    Show(CreditsArea, true);
    Show(MainGarageMenu, true);
    // The integrity check runs before UpdateCredits, so the totals copied into this screen are the
    // ones left after it.
    if (OWCreditManager* credits = Credits()) credits->CheckCreditsIntegrity();
    UpdateCredits();
}

// Brings the details and credits back if they were hidden; when the details are already showing,
// nothing is touched.
void GarageManager::MainMenuChecked() {
    GameObject* details = DetailsMain.Get();
    if (details && details->IsActiveSelf()) return;
    Show(DetailsMain, true);
    Show(CreditsArea, true);
}

// TotalMoney and TotalGold are copies that keep their last values when there is no credit manager,
// so code that spends must also test Credits().
void GarageManager::UpdateCredits() {
    if (OWCreditManager* credits = Credits()) {
        credits->UpdateCredits();
        TotalMoney = credits->TotalMoney;
        TotalGold = credits->TotalGold;
    }
}

// The scene's own reference wins; the world lookup covers a scene where it is not set. The result
// can still be null.
OWCreditManager* GarageManager::Credits() {
    if (OWCreditManager* credits = creditManager.Get()) return credits;
    return OWCreditManager::Find(GetWorld());
}

// ============================================================================================
// [Copy]
// ============================================================================================

OWCarData* GarageManager::DisplayedRecord() const {
    // CarToSelect is checked here and not by the callers, who handle null instead. The pointer is
    // borrowed from the shared record in CarData, so changes made through it are seen by the other
    // screens that hold the record.
    if (CarToSelect < 0 || CarToSelect >= static_cast<int32_t>(CarData.size())) return nullptr;
    return CarData[static_cast<size_t>(CarToSelect)].get();
}

VehicleController* GarageManager::DisplayedCar() const {
    // AllCars runs parallel to CarData but is checked against its own size, so a roster car
    // without a scene car gives null here while its record is still found.
    if (CarToSelect < 0 || CarToSelect >= static_cast<int32_t>(AllCars.size())) return nullptr;
    return AllCars[static_cast<size_t>(CarToSelect)].Get();
}

GetCustomizeData* GarageManager::DisplayedDressing() const {
    VehicleController* car = DisplayedCar();
    return car ? car->GetGameObject().GetComponent<GetCustomizeData>() : nullptr;
}

// Takes a snapshot of the displayed car: mesh, wheel and smoke references from its dressing
// component, the rest from its record. Later changes to the record do not reach these members
// until this runs again.
void GarageManager::GetCarData() {
    if (GetCustomizeData* dressing = DisplayedDressing()) {
        ShadowMesh = dressing->ShadowMesh;
        FL = dressing->FL;
        FR = dressing->FR;
        RL = dressing->RL;
        RR = dressing->RR;
        SmokeMat = dressing->SmokeMaterial;
    } else {
        // Without a dressing component the references are emptied, so the parts of the car shown
        // before are not kept under the new car's name.
        ShadowMesh = {};
        FL.clear(), FR.clear(), RL.clear(), RR.clear();
        SmokeMat.reset();
    }
    const OWCarData* d = DisplayedRecord();
    // With no record the data members keep their earlier values.
    if (!d) return;
    ShadowMat = d->CarShadow;
    CarName = d->CarName;
    CarDisplayName = d->CarDsiplayName;
    CarClass = d->CarClass;
    CarPrice = d->CarPrice;
    islocked = d->locked;
    isPro = d->isPro;
    isSignature = d->isSignature;
    isWeekly = d->isWeekly;
    isTimerCar = d->isTimerCar;
    SignatureIndex = d->SignatureIndex;
    CarBody = d->Body;
    ColorIndex = d->ColorIndex;
    VinylIndex = d->vinylIndex;
    RimIndex = d->RimIndex;
    SmokeIndex = d->SmokeIndex;
    NeonIndex = d->NeonIndex;
    EngineLvl = d->EngineLvl, TurboLvl = d->TurboLvl, NitroLvl = d->NitroLvl, ECULvl = d->ECULvl,
    SuspensionLvl = d->SuspensionLvl;
    EngineV = d->EngineV, TurboV = d->TurboV, NitroV = d->NitroV, ECUV = d->ECUV, SuspensionV = d->SuspensionV;
    StockColor = d->StockColor;
    SpeedValue = d->SpeedValue;
    TurboValue = d->TurboValue;
    SuspensionValue = d->SuspensionValue;
}

// Draws the page from the members GetCarData filled: the buttons by lock state and kind of car,
// then labels, bars and upgrade details. For an unlocked car it also puts the equipped look on,
// which is how a preview is undone.
void GarageManager::DistributeData() {
    Localization& text = GetLocalization(GetWorld());
    auto icon = [this](const char* sprite) {
        if (Image* i = BuyIcon.Get()) i->sprite = sprite;
    };
    if (islocked) {
        Show(BuyButton, true);
        Show(SelectButton, false);
        SetInteractable(ModifyButton, false);
        Show(FindButton, false);
        Show(TimeButton, false);
        // Tested before isSignature, so a car with both marks gets the hint button and no offer. A
        // car that is weekly and timed shows the find button.
        if (isWeekly || isTimerCar) {
            // Won elsewhere, never sold: the way to it instead of a price.
            Show(BuyButton, false);
            Show(isWeekly ? FindButton : TimeButton, true);
        } else if (isSignature) {
            icon("FreeReward");
            SetText(BuyLabel, text.Translate("GarageGet"));
            SetText(PriceLabel, text.Translate("GarageWatchAds"));
        } else {
            icon(isPro ? "Gold" : "Money");
            SetText(BuyLabel, text.Translate("GarageBuy"));
            SetText(PriceLabel, std::to_string(CarPrice));
        }
    } else {
        Show(BuyButton, false);
        Show(FindButton, false);
        Show(TimeButton, false);
        Show(SelectButton, true);
        SetInteractable(ModifyButton, true);
        SetText(SelectLabel, text.Translate(CarToSelect == SelectedIndex ? "GarageSelected" : "GarageSelect"));
        using keys::Cosmetic;
        // The equipped marks and the look are set for unlocked cars only; a locked car keeps the
        // look it was given when it was shown.
        ShowToggles(ColorToggles, ColorIndex);
        ShowToggles(VinylToggles, VinylIndex);
        ShowToggles(NeonToggles, NeonIndex);
        ShowToggles(RimToggles, RimIndex);
        ShowToggles(SmokeToggles, SmokeIndex);
        for (Cosmetic kind : {Cosmetic::Color, Cosmetic::Vinyl, Cosmetic::Neon, Cosmetic::Rim, Cosmetic::Smoke})
            Preview(kind, EquippedIndex(kind));
    }
    SetText(CarNameLabel, CarDisplayName);
    // A car without a class gets an empty label instead of the bare word; class "A" gives the
    // translated word, a space and "A".
    SetText(ClassLabel, CarClass.empty() ? std::string() : text.Translate("GarageClass") + " " + CarClass);
    Fill(SpeedBar, SpeedValue);
    Fill(TurboBar, TurboValue);
    Fill(SuspensionBar, SuspensionValue);
    ShowUpgradeDetails(upgradeType);
}

// With index 2 and five toggles, the third is shown and the other four are hidden. An index
// outside the list hides them all.
void GarageManager::ShowToggles(std::vector<ObjectRef>& toggles, int32_t equipped) {
    for (size_t i = 0; i < toggles.size(); ++i) Show(toggles[i], static_cast<int32_t>(i) == equipped);
}

// Call this after the record changes, or to drop a preview: the members are read afresh and the
// page and look are drawn from them.
void GarageManager::EvaluateMods() {
    GetCarData();
    DistributeData();
}

// ============================================================================================
// [Cars]
// ============================================================================================

void GarageManager::ShowCarOnTurntable() {
    // Expects CarToSelect and the copied members to belong to the new car already, so GetCarData
    // comes before this.
    VehicleController* car = DisplayedCar();
    if (!car) return;
    // The engine and the controls are switched off before the car is activated, so it does not
    // come up running or take the player's input on the turntable.
    car->SetRunEngineAtStart(false);
    car->StopEngine();
    car->SetCanControl(false);
    // Showing the car dresses it from its record.
    car->GetGameObject().SetActive(true);
    // Runs after activation, so the equipped look goes onto a car that is already active and
    // dressed.
    DistributeData();
    if (GameObject* spot = GarageSpawn.Get())
        VehicleSceneManager::Transport(*car, spot->GetTransform().GetPosition(), spot->GetTransform().GetRotation());
}

void GarageManager::Next() {
    const int32_t count = static_cast<int32_t>(CarData.size());
    if (count == 0) return;
    // The old car is hidden before the index moves, because DisplayedCar follows CarToSelect and
    // would return the new car afterwards.
    if (VehicleController* car = DisplayedCar()) car->GetGameObject().SetActive(false);
    // Wraps at the end: with four cars, index 3 goes to 0.
    CarToSelect = CarToSelect + 1 >= count ? 0 : CarToSelect + 1;
    GetCarData();
    ShowCarOnTurntable();
}

void GarageManager::Previous() {
    const int32_t count = static_cast<int32_t>(CarData.size());
    if (count == 0) return;
    if (VehicleController* car = DisplayedCar()) car->GetGameObject().SetActive(false);
    // Wraps at the start: with four cars, index 0 goes to 3. The empty roster was turned away
    // above, so count - 1 is a valid index.
    CarToSelect = CarToSelect - 1 < 0 ? count - 1 : CarToSelect - 1;
    GetCarData();
    ShowCarOnTurntable();
}

void GarageManager::SelectCar() {
    const OWCarData* record = DisplayedRecord();
    if (!record) return;
    // The lock is read from the shared record, not from the islocked copy, which may be older.
    if (record->locked) {
        GetLog().Write("GarageManager: " + record->CarName + " is locked and cannot be selected");
        return;
    }
    // The choice is stored and committed before the member and the hub follow, so both take the
    // value that is already saved.
    Prefs().SetInt(keys::SelectedIndex, CarToSelect);
    Prefs().Save();
    SelectedIndex = CarToSelect;
    if (GarageHost* hub = gameplayManager.Get()) hub->SetSelectedIndex(SelectedIndex);
    // Redraws the page so that the button's label changes from select to selected.
    GetCarData();
    DistributeData();
}

// Sorts out the cars that are not sold for money or gold before looking at the price: weekly and
// timer cars are refused, a signature car opens its own menu. An owned car returns at once, so it
// cannot be paid for twice.
void GarageManager::BuyCar() {
    OWCarData* record = DisplayedRecord();
    if (!record || !record->locked) return;
    UpdateCredits();
    if (record->isWeekly || record->isTimerCar) {
        GetLog().Write("GarageManager: " + record->CarName + " is won elsewhere and not sold");
        return;
    }
    if (record->isSignature) {
        ShowSignatureMenu();
        return;
    }
    const bool gold = record->isPro;
    // Too little money or gold opens the rewarded menu and leaves the record locked.
    if (!CanPay(record->CarPrice, gold)) {
        Show(RewardedMenu, true);
        return;
    }
    // The lock is cleared before the commit because TakeAndCommit writes the record as it stands;
    // the unlock and the payment then share one Save.
    record->locked = false;
    TakeAndCommit(record->CarPrice, gold, *record);
    PlayCue("BuyClip");
    // The copied islocked still says locked until this runs; without it DistributeData would draw
    // the buy button again.
    GetCarData();
    UpdateCredits();
    DistributeData();
    ShowBanner("UNLOCKED");
    ShowTitle("UNLOCKED");
}

void GarageManager::ShowFindHint() { ShowBanner(GetLocalization(GetWorld()).Translate("GarageWeeklyHint")); }

// A timer reward found in the world opens its own screen; otherwise the player gets a text hint on
// the banner.
void GarageManager::ShowTimerHint() {
    if (TimerReward* timer = GetWorld().FindComponent<TimerReward>()) {
        timer->ShowTimerScreen();
        return;
    }
    ShowBanner(GetLocalization(GetWorld()).Translate("GarageTimerHint"));
}

// ============================================================================================
// [Levels]
// ============================================================================================

ObjectRef& GarageManager::CameraOf(BackButton level) {
    switch (level) {
        case BackButton::atMain: return MainCamera;
        case BackButton::atModify: return ModifyCamera;
        // These three levels share one camera, so moving between them changes the panel and not
        // the view.
        case BackButton::atColors:
        case BackButton::atVinyls:
        case BackButton::atUpgrades: return ColorCamera;
        case BackButton::atRims: return RimCamera;
        case BackButton::atNeons: return NeonCamera;
        case BackButton::atSmoke: break;
    }
    return SmokeCamera;
}

// Has to cover the same levels as CameraOf, since opening and leaving a level use the two
// together. Smoke is the fallback in both.
ObjectRef& GarageManager::PanelOf(BackButton level) {
    switch (level) {
        case BackButton::atMain: return MainGarageMenu;
        case BackButton::atModify: return CustomizationMain;
        case BackButton::atColors: return ColorsMain;
        case BackButton::atVinyls: return VinylsMain;
        case BackButton::atUpgrades: return UpgradesMain;
        case BackButton::atRims: return RimMain;
        case BackButton::atNeons: return NeonMain;
        case BackButton::atSmoke: break;
    }
    return SmokeMain;
}

void GarageManager::ToModifyMain() {
    const OWCarData* record = DisplayedRecord();
    // Checked on the record as well as through the disabled button, so a call from elsewhere
    // cannot open a locked car for changes.
    if (!record || record->locked) return;
    Show(MainCamera, false);
    Show(ModifyCamera, true);
    ShowTitle("MODIFY");
    Show(CustomizationMain, true);
    Show(MainGarageMenu, false);
    Show(LeaveButton, true);
    backButton = BackButton::atModify;
}

// Sub-screens open from the modify level alone. At any other level the call does nothing, so a
// second tap cannot stack two panels; callers with further work compare backButton afterwards to
// see whether it opened.
void GarageManager::OpenLevel(BackButton level, const char* title) {
    if (backButton != BackButton::atModify) return;
    Show(ModifyCamera, false);
    Show(CameraOf(level), true);
    ShowTitle(title);
    Show(CustomizationMain, false);
    Show(PanelOf(level), true);
    // Back and BackToGame find the camera and panel to hide from this value, so it must name the
    // level just shown.
    backButton = level;
}

void GarageManager::ToUpgrades() {
    OpenLevel(BackButton::atUpgrades, "UPGRADES");
    ShowUpgradeDetails(upgradeType);
}
void GarageManager::ToColors() { OpenLevel(BackButton::atColors, "COLORS"); }
void GarageManager::ToVinyls() { OpenLevel(BackButton::atVinyls, "VINYLS"); }
void GarageManager::ToNeons() { OpenLevel(BackButton::atNeons, "NEONS"); }

void GarageManager::ToRims() {
    OpenLevel(BackButton::atRims, "WHEELS");
    // The tab is reset only if the level really opened, as OpenLevel may have refused.
    if (backButton == BackButton::atRims) ShowRimTab(0);
}

void GarageManager::ToSmoke() {
    OpenLevel(BackButton::atSmoke, "SMOKE");
    // A refused call must not start the smoke, because only leaving the smoke level turns it off
    // again.
    if (backButton != BackButton::atSmoke) return;
    if (GarageHost* hub = gameplayManager.Get()) hub->ShowCarSmoke(CarToSelect, true);
}

// Tab 0 is the basic set; any other number shows the pro set, so exactly one of the two is chosen.
void GarageManager::ShowRimTab(int tabIndex) {
    Show(BasicRims, tabIndex == 0);
    Show(ProRims, tabIndex != 0);
}

// Goes up one level per call: a sub-screen returns to modify, modify returns to browse, and at
// browse nothing happens. BackToGame is what leaves the garage.
void GarageManager::Back() {
    switch (backButton) {
        case BackButton::atMain: return;
        case BackButton::atModify:
            ShowTitle("GARAGE");
            Show(MainCamera, true);
            Show(ModifyCamera, false);
            Show(CustomizationMain, false);
            Show(MainGarageMenu, true);
            Show(LeaveButton, false);
            backButton = BackButton::atMain;
            return;
        // Smoke has one extra thing to undo, the effect on the car, and then falls through to the
        // way back shared by the sub-screens.
        case BackButton::atSmoke:
            if (GarageHost* hub = gameplayManager.Get()) hub->ShowCarSmoke(CarToSelect, false);
            [[fallthrough]];
        default: {
            // The level being left picks which camera and panel to hide; backButton itself changes
            // last.
            const BackButton from = backButton;
            ShowTitle("MODIFY");
            Show(CameraOf(from), false);
            Show(ModifyCamera, true);
            Show(CustomizationMain, true);
            Show(PanelOf(from), false);
            // Previews end here: the equipped look goes back on.
            if (from != BackButton::atUpgrades) EvaluateMods();
            backButton = BackButton::atModify;
            return;
        }
    }
}

// ============================================================================================
// [Leave]
// ============================================================================================

void GarageManager::BackToGame() {
    // Whatever level the player leaves from: its camera off, its panel hidden, previews undone,
    // so the next visit starts clean at the browse level.
    if (backButton != BackButton::atMain) {
        // The effect is stopped while CarToSelect still names the car it was started on.
        if (backButton == BackButton::atSmoke)
            if (GarageHost* hub = gameplayManager.Get()) hub->ShowCarSmoke(CarToSelect, false);
        Show(CameraOf(backButton), false);
        Show(PanelOf(backButton), false);
        Show(ModifyCamera, false);
        Show(CustomizationMain, false);
        // Must run before CarToSelect is reset below, so the equipped look goes back on the car
        // that was being previewed and not on the driven one.
        EvaluateMods();
        backButton = BackButton::atMain;
    }
    Show(LeaveButton, false);
    Show(SignatureCarMenu, false);
    Show(RewardedMenu, false);

    // The next entry starts on the driven car, which is the one left standing in the set.
    for (size_t i = 0; i < AllCars.size(); ++i)
        if (VehicleController* car = AllCars[i].Get())
            car->GetGameObject().SetActive(static_cast<int32_t>(i) == SelectedIndex);
    // After browsing to car 3 with car 1 selected, car 3 has been switched off, car 1 is on, and
    // the index now agrees with it.
    CarToSelect = SelectedIndex;

    // May be null; the panels and cameras are still put away then, and only the calls to the hub
    // are skipped.
    GarageHost* hub = gameplayManager.Get();
    // From the menu the main menu takes over and the car stays on view; from the world the hub
    // decides where the player goes next.
    if (backType == BackType::FromMenu) {
        Show(MainCamera, false);
        Show(DetailsMain, false);
        Show(CreditsArea, false);
        Show(MainGarageMenu, false);
        Show(MainMenu, true);
        // The menu view shows the driven car with its garage effects.
        if (hub) hub->ShowCarSmoke(SelectedIndex, true);
    } else {
        if (hub) {
            // The mark is written only when a hub is there to finish the step, so a first visit
            // without one does not use it up. Later visits find the key and simply go back.
            if (Prefs().HasKey(keys::GarageVisited)) {
                hub->BackFromGarage();
            } else {
                // The first visit from the world is a campaign step of its own.
                Prefs().SetInt(keys::GarageVisited, 1);
                // The campaign step is reported before the city is entered, so it is already done
                // when the game starts.
                hub->MissionDone();
                hub->StartGameNormally();
            }
        }
        Show(MainCamera, false);
        // The city's spawn switches the car camera on again once the car is placed.
        if (CarCamera* cam = RaceCamera.Get()) {
            // The mode is set while switching the camera off, so it is in chase view when it is
            // next enabled.
            cam->ChangeCamera(static_cast<int>(CarCameraMode::Chase));
            cam->SetEnabled(false);
        }
        Show(DetailsMain, false);
        Show(CreditsArea, false);
        Show(MainGarageMenu, false);
    }
    // Comes last, once the shared objects are in their leaving state. Activating the object again
    // runs OnEnable, which sets up the next visit.
    GetGameObject().SetActive(false);
}

// ============================================================================================
// [Pieces]
// ============================================================================================

void GarageManager::ShowTitle(const std::string& title) {
    // The title stays on the page, while the banner repeats it with an animation.
    SetText(GarageTitle, title);
    ShowBanner(title);
}

// Changes the banner alone, so hints such as the weekly one leave the page title as it was.
void GarageManager::ShowBanner(const std::string& text) {
    SetText(BannerText, text);
    Show(Banner, true);
    if (Animation* anim = BannerAnim.Get()) anim->Play("TextAnim");
}

void GarageManager::PlayCue(const char* cue) {
    // The manager is looked up on first use and then kept. If none is found, the cue is dropped
    // and the next one looks again.
    if (!audioManager) audioManager = GetWorld().FindComponent<AudioManager>();
    if (AudioManager* audio = audioManager.Get()) audio->Play(cue);
}

// Refreshes the totals first, because the copies may be older than the balance. The price itself
// is enough: 5000 buys a car at 5000.
bool GarageManager::CanPay(int cost, bool gold) {
    UpdateCredits();
    // Without this test, totals left over from an earlier refresh could approve a sale that
    // nothing would be taken for.
    if (!Credits()) {
        GetLog().WriteOnce("GarageManager.NoCredits", "GarageManager: no balance (CreditManager); nothing is sold");
        return false;
    }
    return (gold ? TotalGold : TotalMoney) >= cost;
}

// Expects the caller to have passed CanPay with the same cost and currency, and to have made the
// change on the record already, as BuyCar does with the lock. It checks neither.
void GarageManager::TakeAndCommit(int cost, bool gold, OWCarData& record) {
    OWCreditManager* credits = Credits();
    // The record's keys are written first and left pending; the balance's own write joins
    // them, and the one Save below commits both in a single transaction.
    record.WriteCarData(Prefs());
    if (credits) {
        if (gold)
            credits->MinusGold(cost);
        else
            credits->MinusMoney(cost);
    }
    Prefs().Save();
    // Loaded again after the commit, so the shared record is brought in line with what was stored.
    record.LoadCarData(GetWorld());
}

}  // namespace sl
