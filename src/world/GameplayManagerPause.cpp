// The pause menu: it holds the game (time scale 0, every sound paused, so every timed wait
// stands still) until resumed or left for the main menu.
//
// Index:
//   [Pause]   PauseGame, ResumeGame
//   [Menu]    MuteUnMute, ExitGame

#include "audio/MusicPlayer.h"
#include "missions/OWMissionManager.h"
#include "platform/GameObject.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "platform/media/AudioSystem.h"
#include "platform/ui/Button.h"
#include "platform/SceneOps.h"
#include "world/GameplayManager.h"

#include "ads/OnClickAd.h"

namespace sl {

namespace {

void ShowMusicSwitch(GameplayManager& hub, bool muted) {
    Show(hub.MusicMuteOn, muted);
    Show(hub.MusicMuteOff, !muted);
}

}  // namespace

// ============================================================================================
// [Pause]
// ============================================================================================

void GameplayManager::PauseGame() {
    const MusicPlayer* music = musicPlayer.Get();
    ShowMusicSwitch(*this, music && music->isMuted);
    GetWorld().SetTimeScale(0.0f);
    GetAudio(GetWorld()).SetPaused(true);
    GamePaused = true;
    // The way to the menu is closed while the phone rings: the call has to be answered first.
    const OWMissionManager* calls = missionManager.Get();
    const bool ringing = calls && calls->CallActivated;
    Show(OnCallTag, ringing);
    if (Button* toMenu = MainMenuButton.Get()) toMenu->interactable = !ringing;
    Show(PauseMenu, true);
}

void GameplayManager::ResumeGame() {
    GetWorld().SetTimeScale(1.0f);
    GetAudio(GetWorld()).SetPaused(false);
    GamePaused = false;
    Show(PauseMenu, false);
}

// ============================================================================================
// [Menu]
// ============================================================================================

void GameplayManager::MuteUnMute() {
    MusicPlayer* music = musicPlayer.Get();
    if (!music) return;
    if (music->isMuted)
        music->UnMutePlayer();
    else
        music->MutePlayer();
    ShowMusicSwitch(*this, music->isMuted);
}

// Leaving by the exit button arms the exit ad for the next start.
void GameplayManager::ExitGame() { OnClickAd::ExitGame(GetWorld()); }

}  // namespace sl
