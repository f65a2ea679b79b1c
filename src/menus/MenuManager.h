#pragma once
// The main menu over the garage set: three choices (story, rank, garage) and one action
// button that acts on the chosen one. Rank and garage stay locked until the story unlocks them,
// and a prompt points a new player at the next step. Entering the menu (showing its object)
// sets up the screens, the locks and the prompts.
//
// Index of MenuManager.cpp:
//   [Entry]     OnEnable, CheckForMenus, UndercoverCheck, NormalStart, ShowMainScreen
//   [Locks]     locks and prompts from the profile
//   [Choosing]  SelectStory, SelectRank, SelectGarage, DeselectAll
//   [Acting]    PlayButton

#include <cstdint>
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

// Where the menu was opened from: decides what the story choice's Play does.
enum class PlayType : int { FromMenu = 0, FromWorld = 1 };

class MenuManager : public Component {
public:
    // The choices, by index.
    static constexpr int kStory = 0;
    static constexpr int kRank = 1;
    static constexpr int kGarage = 2;
    // The prompts, by index.
    static constexpr int kPromptGarage = 0;
    static constexpr int kPromptStory = 1;
    static constexpr int kPromptUndercover = 2;

    // ---- Scene fields ---------------------------------------------------------------------
    Ref<Button> StoryButton;
    Ref<Button> RankButton;
    Ref<Button> CustomizeButton;
    std::vector<ObjectRef> Selectors;        // highlight per choice
    std::vector<ObjectRef> SelectorRibbons;  // ribbon per choice
    ObjectRef GarageLocker;
    ObjectRef RankLocker;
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

    // ---- State ----------------------------------------------------------------------------
    int32_t SelectedButton = kStory;
    bool GarageLocked = true;
    bool RankLocked = true;
    int32_t SelectedIndex = 0;
    PlayType playType = PlayType::FromMenu;
    Ref<AdManager> FullScreenAd;             // found by name on entry; absent in a direct start

    // ---- Operations -----------------------------------------------------------------------
    void OnEnable() override;  // the menu entry
    void CheckForMenus();
    Sequence UndercoverCheck();
    void NormalStart();
    void ShowMainScreen();
    void SelectStory();
    void SelectRank();
    void SelectGarage();
    void DeselectAll();
    void PlayButton();

private:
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
