// The main menu's entry, locks, choices and action button.
//
// Index:
//   [Entry]     OnEnable, CheckForMenus, UndercoverCheck, NormalStart, ShowMainScreen
//   [Locks]     ApplyLocks, ShowPrompt
//   [Choosing]  SelectStory, SelectRank, SelectGarage, SelectCareer, DeselectAll
//   [Acting]    PlayButton
//   [Screens]   ShowSettingsMenu, ShowCreditsScreen, ShowControlsMenu, MuteUnMute
//   [Quality]   ShowQualityDropDown, HideQualityDropDown, SetQuality, LangChange
//   [Event car] EventDisplay, HideEventCar

#include "menus/MenuManager.h"

#include "ads/AdManager.h"
#include "audio/MusicPlayer.h"
#include "platform/IndexRead.h"
#include "platform/Services.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSceneManager.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/Preferences.h"
#include "platform/SceneOps.h"
#include "platform/World.h"
#include "platform/media/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/Text.h"
#include "progression/DailyClaim.h"
#include "menus/MenuHost.h"
#include "profile/ProfileKeys.h"

namespace sl {

namespace {

void ShowAll(const std::vector<ObjectRef>& list, bool on) {
    for (const ObjectRef& o : list) Show(o, on);
}

// An index outside the list is ignored, so a scene may fill in fewer prompts, highlights or
// ribbons than there are choices.
void ShowAt(const std::vector<ObjectRef>& list, int index, bool on) {
    if (index >= 0 && index < static_cast<int>(list.size())) Show(list[static_cast<size_t>(index)], on);
}

constexpr float kUndercoverCheckDelay = 1.2f;

}  // namespace

// ============================================================================================
// [Entry]
// ============================================================================================

void MenuManager::OnEnable() {
    Show(MainScreen, true);
    FullScreenAd = AdManager::Find(GetWorld());
    // Comes before ApplyLocks because it may store UndercoverAvailable, which opens the rank
    // choice in this same entry. ResetScreens also has to run first: it hides the prompts that
    // ApplyLocks then shows.
    CheckForMenus();
    ResetScreens();
    ApplyLocks(/*showBadge=*/true, /*fromSettings=*/false);
}

void MenuManager::CheckForMenus() {
    if (!Prefs().HasKey(keys::MapEnabled)) {
        StartDailyScreens();
        return;
    }
    // Once the map is open, undercover is available too. The unlock notice waits for the sequence,
    // and the daily screens wait behind it.
    Prefs().SetInt(keys::UndercoverAvailable, 1);
    StartSequence(UndercoverCheck());
}

Sequence MenuManager::UndercoverCheck() {
    co_await WaitSeconds(kUndercoverCheckDelay);
    if (!Prefs().HasKey(keys::UndercoverCheck2)) {
        Show(UndercoverUnlock, true);
        // Stored as soon as the notice is up, not after the animation, so a menu closed halfway
        // does not show it again on the next entry.
        Prefs().SetInt(keys::UndercoverCheck2, 1);
        if (Animation* anim = UndercoverUnlockAnim.Get()) {
            anim->Play("UndercoverUnlock");
            // Holds the daily screens back until the animation has played through; without an
            // animation they follow at once.
            co_await WaitSeconds(anim->GetLength("UndercoverUnlock"));
        }
    }
    StartDailyScreens();
}

// The daily claim (on the menu's own object) opens from here and offers the timer cards when
// closed; the menu itself needs nothing back from them.
void MenuManager::StartDailyScreens() {
    // The sequence is started on the DailyClaim component, so it belongs to that component and not
    // to the menu. A menu object without one simply has no daily screens.
    if (DailyClaim* daily = GetComponent<DailyClaim>()) daily->StartSequence(daily->DisplayDailyScreen());
}

void MenuManager::NormalStart() {
    ResetScreens();
    // With showBadge false the undercover badge is left as it stands; ApplyLocks does not hide it.
    ApplyLocks(/*showBadge=*/false, /*fromSettings=*/false);
}

void MenuManager::ShowMainScreen() {
    Show(MainScreen, true);
    Show(SettingsScreen, false);
    Show(ControlsScreen, false);
    Show(CreditsScreen, false);
    HideQualityDropDown();
    ShowQualityName();
    DeselectAll();
    // The only entry with fromSettings true. The prompts are not cleared here as in ResetScreens,
    // so ApplyLocks takes the garage prompt away itself.
    ApplyLocks(/*showBadge=*/true, /*fromSettings=*/true);
}

void MenuManager::ResetScreens() {
    HideQualityDropDown();
    ShowQualityName();
    Show(SettingsScreen, false);
    Show(ControlsScreen, false);
    Show(CreditsScreen, false);
    DeselectAll();
    ShowAll(Prompts, false);
}

// ============================================================================================
// [Locks]
// ============================================================================================

void MenuManager::ShowPrompt(int index) {
    Show(PromptsMain, true);
    ShowAt(Prompts, index, true);
}

void MenuManager::ApplyLocks(bool showBadge, bool fromSettings) {
    const Preferences& prefs = Prefs();
    // The locks below ask whether a key exists, not what it holds: MapEnabled stored as 0 would
    // still count as open.
    const bool mapEnabled = prefs.HasKey(keys::MapEnabled);

    GarageLocked = !prefs.HasKey(keys::GarageVisited);
    Show(GarageLocker, GarageLocked);
    // A new player, with no keys stored, gets the garage prompt on entry and the story prompt when
    // coming back from the settings. With the garage visited but the map still closed, it is the
    // story prompt both ways. Once the map is open this branch is not taken, and a visited garage
    // leaves no prompt.
    if (fromSettings && !mapEnabled) {
        ShowAt(Prompts, kPromptGarage, false);
        ShowPrompt(kPromptStory);
    } else if (!GarageLocked) {
        ShowAll(Prompts, false);
        Show(PromptsMain, false);
        if (!mapEnabled) ShowPrompt(kPromptStory);
    } else {
        ShowPrompt(kPromptGarage);
    }

    RankLocked = !prefs.HasKey(keys::UndercoverAvailable);
    Show(RankLocker, RankLocked);
    // Runs after the garage step on purpose of order: an open rank hides PromptsMain again,
    // whatever prompt was just shown. A locked rank with the map open points to undercover
    // instead.
    if (!RankLocked) {
        Show(PromptsMain, false);
        if (showBadge) Show(UndercoverBadge, true);
    } else if (mapEnabled) {
        ShowPrompt(kPromptUndercover);
    }

    // The career opens once the first campaign mission, a street race, is behind the player.
    CareerLocked = prefs.GetInt(keys::OWMissioIndex) < 1 && !prefs.HasKey(keys::StoryMode);
    // A mission index of 0 without a StoryMode key keeps the career locked; an index of 1, or the
    // key alone, opens it.
    Show(CareerLocker, CareerLocked);
}

// ============================================================================================
// [Choosing]
// ============================================================================================

void MenuManager::Choose(int index) {
    // Everything is cleared before one entry is shown, so at most one choice is highlighted
    // whichever was chosen before.
    ShowAll(Selectors, false);
    ShowAll(SelectorRibbons, false);
    ShowAt(Selectors, index, true);
    ShowAt(SelectorRibbons, index, true);
    // PlayButton acts on this value later, so the lock tests in the Select methods come before
    // Choose and a locked choice never gets here through them.
    SelectedButton = index;

    const bool garage = index == kGarage;
    if (Button* action = BottomButton.Get()) {
        // The colour is set before the button is shown, so it does not appear in the previous
        // choice's colour.
        if (auto* image = action->GetComponent<Image>()) image->color = garage ? GarageColor : PlayColor;
        action->GetGameObject().SetActive(true);
    }
    if (Text* label = ButtonLabel.Get()) {
        const std::string& term = garage ? GarageString : Playstring;
        // A localized label follows later changes of language too.
        if (auto* localized = label->GetComponent<LocalizedText>())
            localized->SetTerm(term);
        else
            label->SetText(GetLocalization(GetWorld()).Translate(term));
    }
}

void MenuManager::SelectStory() { Choose(kStory); }

void MenuManager::SelectRank() {
    // A click on the locked choice changes nothing: the earlier choice stays highlighted and the
    // action button keeps acting on it.
    if (!RankLocked) Choose(kRank);
}

void MenuManager::SelectGarage() {
    if (!GarageLocked) Choose(kGarage);
}

void MenuManager::SelectCareer() {
    if (!CareerLocked) {
        Choose(kCareer);
        return;
    }
    // Unlike the locked rank and garage, a locked career drops the earlier choice, and the other
    // prompts are hidden so that the career prompt stands alone.
    DeselectAll();
    ShowAll(Prompts, false);
    ShowPrompt(kPromptCareer);
}

void MenuManager::DeselectAll() {
    ShowAll(Selectors, false);
    ShowAll(SelectorRibbons, false);
    // SelectedButton keeps its last value. Hiding the action button is what stops the old choice
    // from being acted on, so the two have to go together.
    if (Button* action = BottomButton.Get()) action->GetGameObject().SetActive(false);
}

// ============================================================================================
// [Acting]
// ============================================================================================

void MenuManager::PlayButton() {
    MenuHost* hub = gameplayManager.Get();
    switch (SelectedButton) {
        case kStory:
            if (!hub) return;
            // Opened from the world, the story choice returns to the city; opened any other way,
            // it takes the play button's road in.
            if (playType == PlayType::FromWorld)
                hub->BackFromMenu();
            else
                hub->PlayButton();
            break;
        case kRank:
            if (RankLocked || !hub) return;
            // The early return leaves the highlight and the action button in place, so the player
            // can press again once the mission is over.
            if (hub->MissionBusy()) {
                Show(Notification, true);
                return;
            }
            hub->HideRacePoints();
            hub->PlayUndercover();
            break;
        case kGarage:
            if (GarageLocked || !hub) return;
            DeselectAll();
            hub->GoToGarageFromMenu();
            break;
        case kCareer:
            // Needs the callback but not the hub: without a hub no mission can be reported as
            // running, and the career opens directly.
            if (CareerLocked || !OpenCareer) return;
            if (hub && hub->MissionBusy()) {
                Show(Notification, true);
                return;
            }
            // The menu is put back in order before the callback runs, so nothing is left to tidy
            // up once the career screens are open.
            DeselectAll();
            OpenCareer();
            break;
        default:
            return;
    }
    // Reached only when a choice went through. Story and rank still have the button showing here;
    // garage and career have already hidden it in DeselectAll.
    if (Button* action = BottomButton.Get()) action->GetGameObject().SetActive(false);
}

// ============================================================================================
// [Screens]
// ============================================================================================

void MenuManager::ShowSettingsMenu() {
    Show(MainScreen, false);
    Show(ControlsScreen, false);
    Show(CreditsScreen, false);
    const MusicPlayer* music = musicPlayer.Get();
    // Read afresh each time the settings open, so the indicators match the player even if it was
    // muted elsewhere. Without a music player the state counts as not muted.
    const bool muted = music && music->isMuted;
    Show(MusicMuteOn, muted);
    Show(MusicMuteOff, !muted);
    DeselectAll();
    Show(SettingsScreen, true);
}

void MenuManager::ShowCreditsScreen() {
    Show(SettingsScreen, false);
    Show(CreditsScreen, true);
}

void MenuManager::ShowControlsMenu() {
    Show(SettingsScreen, false);
    Show(CreditsScreen, false);
    Show(ControlsScreen, true);
}

// Called before the music player's own toggle flips: the indicator shows what it becomes.
void MenuManager::MuteUnMute() {
    const MusicPlayer* music = musicPlayer.Get();
    const bool mutedNow = music && music->isMuted;
    // Muted now means the coming flip turns the music on, so MusicMuteOff shows. Called after the
    // flip, both indicators would be the wrong way round.
    Show(MusicMuteOff, mutedNow);
    Show(MusicMuteOn, !mutedNow);
}

// ============================================================================================
// [Quality]
// ============================================================================================

void MenuManager::ShowQualityDropDown() { Show(QualityDropDown, true); }

void MenuManager::HideQualityDropDown() { Show(QualityDropDown, false); }

void MenuManager::SetQuality(int Qlvl) {
    GetServices(GetWorld()).SetQualityLevel(Qlvl, /*applyExpensiveChanges=*/true);
    // Reads the level back from the services instead of using Qlvl, so the label names the level
    // actually in force.
    ShowQualityName();
    HideQualityDropDown();
}

void MenuManager::LangChange() {
    CurrentQualityLevel = -1;
    // Called directly because a change of language leaves the level alone, and Update re-labels
    // only when the level differs.
    ShowQualityName();
}

void MenuManager::Update() {
    // Catches level changes made outside SetQuality, at the cost of one comparison a frame.
    if (GetServices(GetWorld()).GetQualityLevel() != CurrentQualityLevel) ShowQualityName();
}

void MenuManager::ShowQualityName() {
    const int level = GetServices(GetWorld()).GetQualityLevel();
    // Recorded before the early return below; otherwise a menu without a label or terms would come
    // back here from Update every frame.
    CurrentQualityLevel = level;
    Text* label = QualityText.Get();
    if (!label || QualityString.empty()) return;
    const int index = CheckedIndex(GetLog(), "MenuManager", "quality level", level, QualityString.size(), "QualityString");
    const std::string& term = QualityString[static_cast<size_t>(index)];
    if (auto* localized = label->GetComponent<LocalizedText>())
        localized->SetTerm(term);
    else
        label->SetText(GetLocalization(GetWorld()).Translate(term));
}

// ============================================================================================
// [Event car]
// ============================================================================================

// On the turntable: engine off, out of the player's hands, at rest, with its garage effects.
void MenuManager::ShowCar(VehicleController& car) {
    GameObject& obj = car.GetGameObject();
    // Set before the object is activated, so the engine flag is already off when the car comes to
    // life.
    car.SetRunEngineAtStart(false);
    car.StopEngine();
    car.SetCanControl(false);
    obj.SetActive(true);
    if (GameObject* spawn = GarageSpawn.Get())
        VehicleSceneManager::Transport(car, spawn->GetTransform().GetPosition(), spawn->GetTransform().GetRotation());
    // The message is sent only if some component handles it. It goes to the whole object, so the
    // loop stops at the first handler and the car gets it once.
    for (const auto& c : obj.Components())
        if (c->HandlesMessage("ShowGarageEffects")) {
            GetWorld().SendMessage(&obj, "ShowGarageEffects");
            break;
        }
}

void MenuManager::EventDisplay() {
    if (Prefs().HasKey(keys::HalloweenCarShown)) {
        NormalStart();
        return;
    }
    VehicleController* event = EventCar.Get();
    if (!event) return;
    // Kept in the member because HideEventCar uses the same index to bring back the car hidden
    // here.
    SelectedIndex = StoredIndex(Prefs(), GetLog(), "MenuManager", keys::SelectedIndex, PlayerCars.size(), "PlayerCars");
    if (!PlayerCars.empty())
        if (VehicleController* driven = PlayerCars[static_cast<size_t>(SelectedIndex)].Get())
            driven->GetGameObject().SetActive(false);
    Show(MainScreen, false);
    Show(EventBackground, true);
    ShowCar(*event);
}

void MenuManager::HideEventCar() {
    Show(EventCar, false);
    Show(EventBackground, false);
    // ShowCar also reactivates the car, which EventDisplay switched off, and sets it on the
    // turntable again.
    if (!PlayerCars.empty())
        if (VehicleController* driven = PlayerCars[static_cast<size_t>(SelectedIndex)].Get()) ShowCar(*driven);
    // NormalStart resets the other screens but does not show the main one, so that is done here.
    Show(MainScreen, true);
    NormalStart();
}

}  // namespace sl
