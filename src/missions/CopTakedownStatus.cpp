/*
 * Keeps the takedown tally for a group of police cars and shows it through marks and a short
 * notice. Each report goes to UpdateCopEliminated, which updates the display and the tally first
 * and only then tells the hub. The cop smash reads CopStatus by the same index as its CopCars to
 * skip cars already down. ResetStatus has to run before another round, or the finished state
 * carries over.
 */
#include "missions/CopTakedownStatus.h"

#include <algorithm>
#include <string>

#include "missions/MissionHost.h"
#include "missions/MissionSteps.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ReferenceCheck.h"
#include "platform/SceneOps.h"
#include "platform/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace sl {

CopTakedownStatus* CopTakedownStatus::Instance(World& world) {
    return world.GetSingleton<CopTakedownStatus>();
}

void CopTakedownStatus::Awake() {
    World& world = GetWorld();
    // The first instance stays the shared one; a later one destroys its own object and never
    // registers.
    if (CopTakedownStatus* shared = Instance(world); shared && shared != this) {
        world.Destroy(&GetGameObject());
        return;
    }
    world.SetSingleton(this);
}

void CopTakedownStatus::CheckReferences(ReferenceCheck& check) const {
    check.Require(gameplayManager, "gameplayManager");
    check.Require(miniNotification, "miniNotification");
    check.Require(notificationText, "notificationText");
}

// Only indexes 0 and 1 have a mark; for others the callers skip the picture and carry on.
Image* CopTakedownStatus::Mark(int copIndex) const {
    if (copIndex == 0) return cop1EliminatedImage.Get();
    if (copIndex == 1) return cop2EliminatedImage.Get();
    return nullptr;
}

void CopTakedownStatus::ResetStatus() {
    for (int i : {0, 1})
        if (Image* mark = Mark(i)) {
            mark->sprite = stockSprite;
            mark->color = stockColor;
        }
    allCopsEliminated = false;
    // Clears the flags but keeps the length, which sets how many cars must go down.
    std::fill(CopStatus.begin(), CopStatus.end(), false);
    eliminatedCopCount = 0;
    counted_.clear();
    if (Text* t = notificationText.Get()) t->SetText("");
}

void CopTakedownStatus::UpdateCopEliminated(int copIndex) {
    World& world = GetWorld();
    if (Image* mark = Mark(copIndex)) {
        mark->sprite = eliminatedSprite;
        mark->color = eliminatedColor;
    }
    // Checked on both sides because the index comes from the caller; one outside the list is
    // logged and sets no flag.
    if (copIndex >= 0 && copIndex < static_cast<int>(CopStatus.size()))
        CopStatus[static_cast<size_t>(copIndex)] = true;
    else
        world.GetLog().Write("CopTakedownStatus: police car " + std::to_string(copIndex) + " is outside the " +
                             std::to_string(CopStatus.size()) + " to take down");

    if (Text* t = notificationText.Get()) t->SetText(Translate(world, "CopTakedownStatus") + kNoticeAmount + "</color>");
    if (GameObject* notice = miniNotification.Get()) {
        // Shown again, so a second takedown within the first's notice starts its own.
        notice->SetActive(false);
        notice->SetActive(true);
    }

    // Taken before the recount, so the finish below fires only on the change from not all to all.
    // A repeated report after the last car brings no second reward.
    const bool wasAll = allCopsEliminated;
    // Counts each index once: with two slots, reports 0, 0, 1 give counts 1, 1, 2, and the third
    // completes the set.
    if (std::find(counted_.begin(), counted_.end(), copIndex) == counted_.end()) {
        counted_.push_back(copIndex);
        ++eliminatedCopCount;
    }
    allCopsEliminated = std::all_of(CopStatus.begin(), CopStatus.end(), [](bool down) { return down; });

    MissionHost* host = gameplayManager.Get();
    // The hub hears of every report, repeats included, and of the single takedown before the
    // finish.
    if (host) host->CopTakedown(copIndex);
    if (allCopsEliminated && !wasAll) {
        world.GetLog().Write("All Cops Takedown");
        if (host) host->TakedownFinished(kTakedownReward);
    }
}

}  // namespace sl
