/*
 * Sets the hub's gate once, at Awake, so a "Welcome" key stored later shows only when the
 * component next wakes.
 */
#include "career/WelcomeScreenNew.h"

#include "platform/Preferences.h"
#include "platform/ReferenceCheck.h"
#include "platform/SceneOps.h"
#include "platform/World.h"
#include "platform/ui/CanvasGroup.h"
#include "profile/ProfileKeys.h"

namespace sl {

void WelcomeScreenNew::Awake() {
    const bool open = Prefs().HasKey(keys::Welcome);
    Show(myScreen, !open);
    for (const Ref<CanvasGroup>& list : MissionList)
        if (CanvasGroup* group = list.Get()) {
            group->interactable = open;
            // Locked lines are dimmed to 0.35 instead of hidden, so the player still sees what is
            // to come.
            group->SetAlpha(open ? 1.0f : 0.35f);
        }
    for (const ObjectRef& arrow : Arrows) Show(arrow, open);
    Show(BackButton, open);
}

void WelcomeScreenNew::CheckReferences(ReferenceCheck& check) const {
    check.Require(myScreen, "myScreen");
    check.Require(!MissionList.empty(), "MissionList");
}

}  // namespace sl
