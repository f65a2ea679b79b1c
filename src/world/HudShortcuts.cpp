/*
 * Polls the pause and camera actions every frame and passes them to the hub; without a hub it does
 * nothing.
 */
#include "world/HudShortcuts.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "world/GameplayManager.h"

namespace sl {

void HudShortcuts::Update() {
    GameplayManager* hub = gameplayManager.Get();
    if (!hub) return;
    const Input& input = GetInput(GetWorld());
    if (input.GetActionDown(InputAction::Pause)) {
        const GameObject* menu = hub->PauseMenu.Get();
        if (menu && menu->IsLive())
            hub->ResumeGame();
        else if (Button* pause = hub->PauseButton.Get())
            pause->Click();
    }
    if (input.GetActionDown(InputAction::CameraChange)) {
        const GameObject* controls = hub->MobileControlsUI.Get();
        // Ignored while the driving controls are hidden, as the garage and menu views leave them,
        // and while the game is paused.
        if (controls && controls->IsLive() && !hub->GamePaused) hub->ToggleCamera();
    }
}

}  // namespace sl
