/*
 * Runs the police race screen, where one race at a time is open, waiting or blocked by a bust.
 * OnEnable restores that state from the preferences, and Update watches the timer while a wait
 * runs. WaitCompleted and GetBail lead back to an open race and save the change; the rewarded
 * videos call them too. CopSmashIndex counts from 0 and picks the button, label and reward alike.
 * Playing stores the choice for the race and loads it through "Loading".
 */
#include "career/CopSmashManager.h"

#include "career/CareerEvents.h"
#include "career/CopSmashTimer.h"
#include "career/GameManager.h"
#include "platform/GameObject.h"
#include "platform/IndexRead.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/SceneOps.h"
#include "platform/Scenes.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "profile/ProfileKeys.h"

namespace sl {

namespace {

constexpr const char* kAvailable = "CopRaceAvailable";
constexpr const char* kUnavailable = "CopRaceUnavailable";

}  // namespace

// Brings a stored index into range: with five races 4 stays 4, while 5 or -1 gives 0. With no
// races it is also 0, so users of the index still check it against their own list.
int32_t CopSmashManager::OpenRace(int32_t stored, size_t races) {
    return stored >= 0 && static_cast<size_t>(stored) < races ? stored : 0;
}

void CopSmashManager::OnEnable() {
    World& world = GetWorld();
    Preferences& prefs = Prefs();
    CopTimer = CopSmashTimer::Find(world);
    if (Text* name = PlayerName.Get()) name->SetPlainText(prefs.GetString(keys::PlayerName));
    PlayerPicIndex = StoredIndex(prefs, GetLog(), "CopSmashManager", keys::ProfilePic, PlayerImages.size(), "PlayerImages");
    if (Image* pic = PlayerPic.Get(); pic && InRange(PlayerPicIndex, PlayerImages.size()))
        pic->sprite = PlayerImages[static_cast<size_t>(PlayerPicIndex)];
    if (Text* rank = RanklLabel.Get())
        rank->SetText(GetLocalization(world).Translate("CopRaceLevel") + " " +
                      std::to_string(prefs.GetInt(keys::CurrentRank)));

    CopSmashIndex = 0;
    if (prefs.HasKey(keys::CopIndex)) {
        const int32_t stored = prefs.GetInt(keys::CopIndex);
        CopSmashIndex = OpenRace(stored, RaceButtons.size());
        // Past the last race the row starts over; the stored index follows.
        if (CopSmashIndex != stored) {
            GetLog().Write("CopSmashManager: CopIndex " + std::to_string(stored) + " is past the " +
                           std::to_string(RaceButtons.size()) + " races; race 1 opens");
            prefs.SetInt(keys::CopIndex, CopSmashIndex);
            prefs.Save();
        }
    }
    // Only the exact words count, "True" for a wait and "Yes" for a bust. Clearing either one
    // writes "No".
    isWaiting = prefs.HasKey(keys::StartCopTime) && prefs.GetString(keys::StartCopTime) == "True";
    isBusted = prefs.GetString(keys::Busted) == "Yes";

    if (isBusted) {
        Show(BustedBase, true);
        Show(BustedButton, true);
        AllUnavailable(kUnavailable);
    } else if (!isWaiting) {
        Show(BustedBase, false);
        Show(BustedButton, false);
        OpenRaceAvailable();
    }
    if (!isWaiting) {
        Show(SkipBase, false);
        Show(SkipButton, false);
    }
    if (isWaiting) {
        StartWaitTime();
        // A wait already running (the player left the screen and came back) runs on, and one
        // that ended meanwhile opens the race at the next frame; only a new wait starts the clock.
        if (CopSmashTimer* timer = CopTimer.Get(); timer && !timer->Activated && !timer->WaitUnclaimed)
            timer->ActivateCopTime();
    }
}

// Polls the timer for the countdown text. A missing timer ends the wait just as a finished one
// does, so the player is not left stuck.
void CopSmashManager::Update() {
    if (!isWaiting) return;
    CopSmashTimer* timer = CopTimer.Get();
    if (timer) SetLabel(static_cast<size_t>(CopSmashIndex), timer->TimerTxt);
    if (!timer || !timer->Activated) {
        isWaiting = false;
        WaitCompleted();
    }
}

void CopSmashManager::SetLabel(size_t race, const std::string& text) {
    if (race < ButtonLabels.size())
        if (Text* label = ButtonLabels[race].Get()) label->SetText(text);
}

// Locks every race and gives all the labels the same text. The other states start from here and
// then change only the open race.
void CopSmashManager::AllUnavailable(const char* term) {
    const std::string text = GetLocalization(GetWorld()).Translate(term);
    for (size_t i = 0; i < RaceButtons.size(); ++i) {
        if (Button* b = RaceButtons[i].Get()) {
            b->interactable = false;
            if (Image* face = b->GetComponent<Image>()) face->color = LockedColor;
        }
        SetLabel(i, text);
    }
}

// Locks the whole row first, so no button keeps the colour or state of an earlier race.
void CopSmashManager::OpenRaceAvailable() {
    AllUnavailable(kUnavailable);
    const size_t open = static_cast<size_t>(CopSmashIndex);
    if (open < RaceButtons.size())
        if (Button* b = RaceButtons[open].Get()) {
            b->interactable = true;
            if (Image* face = b->GetComponent<Image>()) face->color = ReadyColor;
        }
    SetLabel(open, GetLocalization(GetWorld()).Translate(kAvailable));
}

// The current race gets the waiting colour but stays locked; Update writes the countdown over its
// label.
void CopSmashManager::StartWaitTime() {
    AllUnavailable(kUnavailable);
    const size_t open = static_cast<size_t>(CopSmashIndex);
    if (open < RaceButtons.size())
        if (Button* b = RaceButtons[open].Get())
            if (Image* face = b->GetComponent<Image>()) face->color = WatingColor;
    Show(SkipBase, true);
    Show(SkipButton, true);
}

// Reached when the timer ends or when a skip video pays. Claiming the timer and storing "No" keep
// the same wait from coming back when the screen is next enabled.
void CopSmashManager::WaitCompleted() {
    if (CopSmashTimer* timer = CopTimer.Get()) {
        timer->TimeLeft = 0.5f;
        timer->Claim();
    }
    // Also stops Update from completing the wait a second time after a skip.
    isWaiting = false;
    OpenRaceAvailable();
    Show(SkipBase, false);
    Show(SkipButton, false);
    Prefs().SetString(keys::StartCopTime, "No");
    Prefs().Save();
    GetLog().Write("CopSmashManager: race " + std::to_string(CopSmashIndex + 1) + " open");
}

// The preference is saved before the screen changes, so a paid bail holds if the player leaves at
// once.
void CopSmashManager::GetBail() {
    Prefs().SetString(keys::Busted, "No");
    Prefs().Save();
    isBusted = false;
    if (CopSmashTimer* timer = CopTimer.Get()) timer->GotBailed();
    Show(BustedBase, false);
    Show(BustedButton, false);
    OpenRaceAvailable();
    GetLog().Write("CopSmashManager: bail paid");
}

void CopSmashManager::PlayOpenRace() {
    const size_t open = static_cast<size_t>(CopSmashIndex);
    // A race without an entry in MissionReward is still played, for a reward of 0.
    PlayCopSmash(open < MissionReward.size() ? MissionReward[open] : 0);
}

void CopSmashManager::PlayCopSmash(int32_t reward) {
    World& world = GetWorld();
    // The race setup and the index must be in place before the scene load below. Whether the race
    // is favoured changes only the log line here; it starts either way.
    const bool favoured = PrepareTimeTrial(world, reward, isCop);
    GetGameManager(world).CopSmashIndex = CopSmashIndex;
    GetLog().Write("CopSmashManager: police race " + std::to_string(CopSmashIndex + 1) + (favoured ? " (favoured)" : ""));
    world.Scenes().Load("Loading");
}

void CopSmashManager::BackToHub() {
    // "Loading" reads its target from this object, so the level is set before the load.
    GetLoadingLevel(GetWorld()).Level = "Underground";
    GetWorld().Scenes().Load("Loading");
}

}  // namespace sl
