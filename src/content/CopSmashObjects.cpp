#include "content/CopSmashObjects.h"

#include "content/UiKit.h"
#include "missions/CopTakedownStatus.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "world/GameplayManager.h"

namespace sl::content {

void AddCopSmashObjects(World& world, GameObject& canvas, GameplayManager& hub) {
    const UiKit ui{world};
    GameObject& panel = ui.Panel("CopSmashStausBase", canvas,
                                 {.anchor = {0, 1}, .offset = {30, -350}, .size = {380, 90}, .active = false});
    panel.GetComponent<Image>()->raycastTarget = false;
    ui.Label("CopSmashStatusTitle", panel,
             {.term = "HudCopSmashStatus", .anchor = {0, 0.5f}, .offset = {16, 0}, .size = {200, 60}, .fontSize = 30,
              .align = TextAnchor::MiddleLeft});

    // Added before the panel is first shown, so its creation and first reset see the marks.
    auto& status = panel.AddComponent<CopTakedownStatus>();
    Image& first = ui.Picture("CopMark0", panel,
                              {.sprite = status.stockSprite, .anchor = {1, 0.5f}, .offset = {-96, 0}, .size = {66, 66},
                               .color = status.stockColor, .raycastTarget = false});
    Image& second = ui.Picture("CopMark1", panel,
                               {.sprite = status.stockSprite, .anchor = {1, 0.5f}, .offset = {-16, 0}, .size = {66, 66},
                                .color = status.stockColor, .raycastTarget = false});
    status.gameplayManager = &hub;
    status.cop1EliminatedImage = &first;
    status.cop2EliminatedImage = &second;
    status.miniNotification = hub.MiniNotification;
    status.notificationText = hub.MiniNotificationText;
    // Every police car of the world is placed for the mission, so every one is to take down.
    status.CopStatus.assign(hub.CopCars.size(), false);
    hub.CopSmashStausBase = &panel;
}

}  // namespace sl::content
