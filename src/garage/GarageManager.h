#pragma once
// The garage shop on the world's garage set (the panel GarageMainUI): the player turns through
// the roster on the turntable, buys locked cars with money or gold, picks the car to drive and
// fits paint, vinyls, rims, neons and tyre smoke; the upgrade tab sells performance steps
// (CarUpgrades.h). The world hub shows it after telling it how it was entered (backType);
// leaving goes back the same way: to the main menu, or to the city (the first exit from a
// world visit is a campaign step).
//
// The screen keeps a working copy of the displayed car (GetCarData) and refreshes the panels
// from it (DistributeData). Sub-screens, one level at a time (backButton):
//
//   level        panel              camera          title
//   atMain       MainGarageMenu     MainCamera      "GARAGE"
//   atModify     CustomizationMain  ModifyCamera    "MODIFY"
//   atColors     ColorsMain         ColorCamera     "COLORS"
//   atVinyls     VinylsMain         ColorCamera     "VINYLS"
//   atRims       RimMain            RimCamera       "WHEELS"
//   atNeons      NeonMain           NeonCamera      "NEONS"
//   atSmoke      SmokeMain          SmokeCamera     "SMOKE"
//   atUpgrades   UpgradesMain       ColorCamera     "UPGRADES"
//
// Rules beyond the plain shop:
// - A purchase (car, cosmetic or upgrade step) writes the money taken and the changed record
//   and commits them in one commit of the store, so a crash between the two can neither give a
//   car away nor take money for nothing.
// - A locked car cannot be selected; weekly and timer cars are never sold for money (they are
//   won in the weekly event and with timer cards): their buy button stays hidden.
// - Leaving from any level (BackToGame) turns that level's camera off, hides its panel, puts
//   the equipped look back on the displayed car and starts the next visit at the browse level.
// - Stored indices ("SelectedIndex", the records' cosmetic indices) are read through the index
//   checks: out of range reads the default with one log line and is never written back.
// - Signature-video progress is saved (and the record reloaded) after every video.
// - Every car is shown from a current record: the roster is loaded once when the world is
//   built, before any screen copies a record.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "garage/CarUpgrades.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Render.h"
#include "profile/ProfileKeys.h"

namespace sl {

class Animation;
class AudioManager;
class Button;
class CarCamera;
class CustomizeCard;
class GarageHost;
class GetCustomizeData;
class Image;
class OWCarData;
class OWCreditManager;
class SignatureCarTag;
class Text;
class VehicleController;

// The garage sub-screen now shown.
enum class BackButton : int {
    atMain = 0,
    atModify = 1,
    atColors = 2,
    atVinyls = 3,
    atRims = 4,
    atNeons = 5,
    atSmoke = 6,
    atUpgrades = 7
};

// How the garage was entered, so leaving returns there.
enum class BackType : int { FromWorld = 0, FromMenu = 1 };

class GarageManager : public Component {
public:
    // ---- Scene fields: the roster and the set ------------------------------------------------
    std::vector<Ref<VehicleController>> AllCars;      // roster order, the hub's PlayerCars
    std::vector<std::shared_ptr<OWCarData>> CarData;  // the roster's records, same order
    std::shared_ptr<OWCarData> SignatureCar;          // the record marked isSignature
    ObjectRef GarageSpawn;                            // the turntable spot
    std::vector<Color> AllColors;
    std::vector<std::string> AllVinyls;
    std::vector<std::string> AllNeons;
    std::vector<Color> SmokeColors;
    std::string StockShadow;                          // the no-neon shadow texture
    Color BlackColor = Color::Black();
    Color WhiteColor = Color::White();
    int32_t UpgradePrice = 4500;                      // every step of every upgrade

    // ---- Scene fields: panels and cameras ----------------------------------------------------
    ObjectRef DetailsMain;        // the displayed car's details
    ObjectRef CreditsArea;        // the balance panel
    ObjectRef MainGarageMenu;     // browse
    ObjectRef CustomizationMain;  // modify menu
    ObjectRef ColorsMain, VinylsMain, RimMain, BasicRims, ProRims, NeonMain, SmokeMain, UpgradesMain;
    ObjectRef SignatureCarMenu;   // the six signature tags
    std::vector<Ref<SignatureCarTag>> SignatureTags;
    ObjectRef RewardedMenu;       // the offer to earn money or gold with a video
    ObjectRef Confetti;           // shown when the signature car unlocks
    ObjectRef MainCamera, ModifyCamera, ColorCamera, RimCamera, NeonCamera, SmokeCamera;
    ObjectRef MainMenu;           // the main menu panel, for a return there
    Ref<CarCamera> RaceCamera;    // the city's car camera, parked while here

    // ---- Scene fields: the car page ----------------------------------------------------------
    Ref<Text> GarageTitle;        // the big title
    ObjectRef Banner;             // the small animated banner ("UNLOCKED", "EQUIPPED", ...)
    Ref<Text> BannerText;
    Ref<Animation> BannerAnim;    // "TextAnim"
    Ref<Text> CarNameLabel, ClassLabel, PriceLabel, BuyLabel, SelectLabel;
    Ref<Image> BuyIcon;           // sprites Money, Gold, FreeReward (the signature car)
    Ref<Image> SpeedBar, TurboBar, SuspensionBar;
    ObjectRef BuyButton, SelectButton, FindButton, TimeButton;
    ObjectRef LeaveButton;  // leaves the garage from any page below the browse level
    Ref<Button> ModifyButton;
    // The "equipped" tick of every item of each list, in list order.
    std::vector<ObjectRef> ColorToggles, VinylToggles, RimToggles, NeonToggles, SmokeToggles;

    // ---- Scene fields: the upgrade tab -------------------------------------------------------
    std::vector<Ref<Button>> UpgradesButtons;  // UpgradeType order
    std::string SelectedSprite = "TabSelected", DefaultSprite = "Button";
    Color SelectedColor = Color::White(), DefaultColor = Color::White();
    Ref<Text> UpgradeTitleLabel, MainLevelLabel, UpgradePriceLabel;
    Ref<Button> upgradeButton;
    std::vector<Ref<Image>> VImages;  // the five step pictures
    std::vector<std::string> EngineSprites, TurboSprites, NitroSprites, ECUSprites, SuspensionSprites;
    std::vector<Ref<Image>> VLevels;  // the step pips
    Color VUpdatedColor = Color::White(), VDefaultColor = Color::White();

    InterfaceRef<GarageHost> gameplayManager;  // the world around the garage
    Ref<OWCreditManager> creditManager;        // found by name when unset
    Ref<AudioManager> audioManager;            // found in the scene when unset

    // ---- State: the working copy of the displayed car ----------------------------------------
    int32_t SelectedIndex = 0;  // the driven car ("SelectedIndex")
    int32_t CarToSelect = 0;    // the car on display
    std::string PlayerName;
    BackButton backButton = BackButton::atMain;
    BackType backType = BackType::FromWorld;
    UpgradeType upgradeType = UpgradeType::Engine;
    std::string CarName, CarDisplayName, CarClass;
    int32_t CarPrice = 0, SignatureIndex = 0;
    bool islocked = false, isPro = false, isSignature = false, isWeekly = false, isTimerCar = false;
    int32_t ColorIndex = 0, VinylIndex = 0, RimIndex = 0, SmokeIndex = 0, NeonIndex = 0;
    int32_t EngineLvl = 1, TurboLvl = 1, NitroLvl = 1, ECULvl = 1, SuspensionLvl = 1;
    int32_t EngineV = 0, TurboV = 0, NitroV = 0, ECUV = 0, SuspensionV = 0;
    float SpeedValue = 0, TurboValue = 0, SuspensionValue = 0;
    Color StockColor = Color::White();
    std::shared_ptr<Material> CarBody, ShadowMat, SmokeMat;
    Ref<MeshRenderer> ShadowMesh;
    std::vector<ObjectRef> FL, FR, RL, RR;
    int32_t TotalMoney = 0, TotalGold = 0;

    // ---- Entry and refresh ---------------------------------------------------------------------
    void OnEnable() override;  // entering
    // The hub's entry check: the details and balance panels back if the details are hidden.
    void MainMenuChecked();
    void GetCarData();
    void DistributeData();
    void EvaluateMods();
    void UpdateCredits();

    // ---- The car page --------------------------------------------------------------------------
    void Next();
    void Previous();
    void SelectCar();
    void BuyCar();
    // The find button of a weekly car and the timer button of a timer car: where it is won.
    void ShowFindHint();
    void ShowTimerHint();
    // Leaves to where the garage was entered from, from any level.
    void BackToGame();
    // One level back.
    void Back();

    // ---- Sub-screens ---------------------------------------------------------------------------
    void ToModifyMain();
    void ToUpgrades();
    void ToColors();
    void ToVinyls();
    void ToRims();
    void ToNeons();
    void ToSmoke();
    void ShowRimTab(int tabIndex);

    // ---- Cosmetics: preview, equip an owned item, buy ------------------------------------------
    void ChangeColor(int i);
    void ChangeVinyl(int i);
    void ChangeWheels(int i);
    void ChangeNeon(int i);
    void ChangeSmoke(int i);
    void SelectColor(int i);
    void SelectVinyl(int i);
    void SelectRim(int i);
    void SelectNeon(int i);
    void SelectSmoke(int i);
    void BuyColor(int myIndex, CustomizeCard* card, int cost, bool Pro);
    void BuyVinyl(int myIndex, CustomizeCard* card, int cost, bool Pro);
    void BuyRim(int myIndex, CustomizeCard* card, int cost, bool Pro);
    void BuyNeon(int myIndex, CustomizeCard* card, int cost, bool Pro);
    void BuySmoke(int myIndex, CustomizeCard* card, int cost, bool Pro);
    // By kind, for the cards.
    void Preview(keys::Cosmetic kind, int i);
    void Equip(keys::Cosmetic kind, int i);
    void BuyItem(keys::Cosmetic kind, int i, CustomizeCard* card, int cost, bool pro);
    int32_t EquippedIndex(keys::Cosmetic kind) const;
    size_t ItemCount(keys::Cosmetic kind) const;

    // ---- Upgrades ------------------------------------------------------------------------------
    void ShowEngineUpgradeDetails();
    void ShowTurboUpgradeDetails();
    void ShowNitroUpgradeDetails();
    void ShowECUUpgradeDetails();
    void ShowSuspensionUpgradeDetails();
    void ShowUpgradeDetails(UpgradeType type);
    void UpgradeCar();

    // ---- The signature car ---------------------------------------------------------------------
    void ShowSignatureMenu();
    void GetSignatureCarData();
    // A signature video paid for tag CardIndex (the reward controller, at the end of the frame).
    void SignatureAdded(int CardIndex);

    // The displayed car's record and car object; null outside the roster.
    OWCarData* DisplayedRecord() const;
    VehicleController* DisplayedCar() const;

private:
    OWCreditManager* Credits();
    GetCustomizeData* DisplayedDressing() const;
    void ShowTitle(const std::string& title);
    void ShowBanner(const std::string& text);
    void PlayCue(const char* cue);
    void ShowCarOnTurntable();
    // Sets the displayed record's equipped index of a kind.
    void SetRecordIndex(keys::Cosmetic kind, int i);
    // The balance refreshed; true when it covers cost (and there is a balance at all).
    bool CanPay(int cost, bool gold);
    // Money or gold taken and the record written, in one commit of the store; then reloaded.
    void TakeAndCommit(int cost, bool gold, OWCarData& record);
    ObjectRef& CameraOf(BackButton level);
    ObjectRef& PanelOf(BackButton level);
    void OpenLevel(BackButton level, const char* title);
    void ShowToggles(std::vector<ObjectRef>& toggles, int32_t equipped);
};

}  // namespace sl
