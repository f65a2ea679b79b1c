#pragma once
// The main menu over the garage set: four choices (story, rank, garage, career) and one action
// button that acts on the chosen one. Rank and garage stay locked until the story unlocks them,
// the career until the first campaign race is won, and a prompt points a new player at the next
// step. Entering the menu (showing its object)
// sets up the screens, the locks and the prompts.
//
// Index of MenuManager.cpp:
//   [Entry]     OnEnable, CheckForMenus, UndercoverCheck, NormalStart, ShowMainScreen
//   [Locks]     locks and prompts from the profile
//   [Choosing]  SelectStory, SelectRank, SelectGarage, SelectCareer, DeselectAll
//   [Acting]    PlayButton
//   [Screens]   ShowSettingsMenu, ShowCreditsScreen, ShowControlsMenu, the mute indicators
//   [Quality]   the quality drop-down and its label, LangChange
//   [Event car] EventDisplay, HideEventCar

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Render.h"

namespace sl {

class AdManager;
class Animation;
class Button;
class Text;
class VehicleController;
class MenuHost;
class MusicPlayer;

// Where the menu was opened from: decides what the story choice's Play does.
enum class PlayType : int { FromMenu = 0, FromWorld = 1 };

class MenuManager : public Component {
public:
    // The choices, by index.
    static constexpr int kStory = 0;
    static constexpr int kRank = 1;
    static constexpr int kGarage = 2;
    static constexpr int kCareer = 3;
    // The prompts, by index.
    static constexpr int kPromptGarage = 0;
    static constexpr int kPromptStory = 1;
    static constexpr int kPromptUndercover = 2;
    static constexpr int kPromptCareer = 3;

    // ---- Scene fields ---------------------------------------------------------------------
    Ref<Button> StoryButton;
    Ref<Button> RankButton;
    Ref<Button> CustomizeButton;
    Ref<Button> CareerButton;
    std::vector<ObjectRef> Selectors;        // highlight per choice
    std::vector<ObjectRef> SelectorRibbons;  // ribbon per choice
    ObjectRef GarageLocker;
    ObjectRef RankLocker;
    ObjectRef CareerLocker;
    // Opens the career screens (the scene sets it: the menu knows nothing of them).
    std::function<void()> OpenCareer;
    std::vector<ObjectRef> Prompts;
    ObjectRef PromptsMain;
    Ref<Button> BottomButton;                // the action button; its image takes the colour
    Ref<Text> ButtonLabel;
    std::string Playstring = "PlayButton";   // terms of the action label
    std::string GarageString = "MenuGarage";
    Color PlayColor{0.95f, 0.55f, 0.1f, 1.0f};
    Color GarageColor{0.15f, 0.55f, 0.95f, 1.0f};
    ObjectRef MainScreen;
    ObjectRef SettingsScreen;
    ObjectRef ControlsScreen;
    ObjectRef CreditsScreen;
    std::vector<Ref<VehicleController>> PlayerCars;
    Ref<VehicleController> EventCar;
    ObjectRef EventBackground;
    ObjectRef GarageSpawn;
    ObjectRef UndercoverUnlock;
    Ref<Animation> UndercoverUnlockAnim;
    ObjectRef UndercoverBadge;
    ObjectRef Notification;                  // "finish the running mission first"
    InterfaceRef<MenuHost> gameplayManager;  // the world the menu opens over
    // Settings (the screen's own pieces are LanguageSettings, OptionsMenu and the toggles).
    ObjectRef QualityDropDown;               // the list of quality levels, one button each
    Ref<Text> QualityText;
    std::vector<std::string> QualityString;  // term per engine quality level
    ObjectRef MusicMuteOn;
    ObjectRef MusicMuteOff;
    Ref<MusicPlayer> musicPlayer;

    // ---- State ----------------------------------------------------------------------------
    int32_t SelectedButton = kStory;
    bool GarageLocked = true;
    bool RankLocked = true;
    bool CareerLocked = true;
    int32_t SelectedIndex = 0;
    PlayType playType = PlayType::FromMenu;
    Ref<AdManager> FullScreenAd;             // found by name on entry; absent in a direct start
    int CurrentQualityLevel = -1;            // the level the label shows

    // ---- Operations -----------------------------------------------------------------------
    void OnEnable() override;  // the menu entry
    void CheckForMenus();
    Sequence UndercoverCheck();
    void NormalStart();
    void ShowMainScreen();
    void SelectStory();
    void SelectRank();
    void SelectGarage();
    void SelectCareer();  // locked: shows the career prompt instead
    void DeselectAll();
    void PlayButton();
    void Update() override;  // keeps the quality label on the engine's level

    void ShowSettingsMenu();
    void ShowCreditsScreen();
    void ShowControlsMenu();
    void ShowQualityDropDown();
    void HideQualityDropDown();
    void SetQuality(int Qlvl);
    void LangChange();
    void MuteUnMute();
    void EventDisplay();
    void HideEventCar();

    // The quality label from the engine's level (also kept current by Update).
    void ShowQualityName();

private:
    void ShowCar(VehicleController& car);
    // The screens back to the main one: other screens hidden, action button hidden, nothing
    // chosen, prompts hidden.
    void ResetScreens();
    // Locks and prompts from "GarageVisited", "MapEnabled" and "UndercoverAvailable". From the
    // settings screen the story prompt stands in for the garage prompt until the map opens.
    void ApplyLocks(bool showBadge, bool fromSettings);
    void Choose(int index);
    void ShowPrompt(int index);
    void StartDailyScreens();
};

}  // namespace sl
