/*
 * Keeps one step of a reward chain open and moves it on when a video has been watched. The stored
 * step is the authority: Recheck reads it and sets the buttons from it, and RewardAdded writes the
 * next step and calls Recheck again.
 */
#include "career/RewardManager.h"

#include "career/OvraReward.h"
#include "platform/IndexRead.h"
#include "platform/Preferences.h"
#include "platform/ReferenceCheck.h"
#include "platform/SceneOps.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "profile/ProfileKeys.h"

namespace sl {

void RewardManager::Recheck() {
    for (int32_t i = 0; i < kSteps; ++i) {
        // Closing every step first leaves no earlier step open when the chain has moved.
        if (Button* b = RewardButtons[static_cast<size_t>(i)].Get()) b->interactable = false;
        Show(ButtonBlocker[static_cast<size_t>(i)], true);
    }
    Preferences& prefs = Prefs();
    const bool stored = prefs.HasKey(keys::ChainRewardIndex);
    RewardIndex = StoredIndex(prefs, GetLog(), "RewardManager", keys::ChainRewardIndex, kSteps, "chain steps");
    // A fresh profile and a damaged step both start the chain over, and say so in the store.
    if (!stored || prefs.GetInt(keys::ChainRewardIndex) != RewardIndex) {
        prefs.SetInt(keys::ChainRewardIndex, RewardIndex);
        prefs.Save();
    }
    // No range test is needed here, because StoredIndex has already brought the step into 0 to 4.
    if (Button* b = RewardButtons[static_cast<size_t>(RewardIndex)].Get()) b->interactable = true;
    Show(ButtonBlocker[static_cast<size_t>(RewardIndex)], false);
}

void RewardManager::ShowRewarded() {
    if (OvraReward* videos = ovraReward.Get()) videos->ShowChainRewarded(RewardIndex);
}

void RewardManager::RewardAdded() {
    if (!HasStep(RewardIndex)) return;
    // Step 4 wraps to (4 + 1) % 5 = 0. The store is written before Recheck, which takes
    // RewardIndex from it.
    Prefs().SetInt(keys::ChainRewardIndex, (RewardIndex + 1) % kSteps);
    Prefs().Save();
    Recheck();
}

void RewardManager::CheckReferences(ReferenceCheck& check) const {
    for (const Ref<Button>& b : RewardButtons) check.Require(b, "RewardButtons");
    check.Require(ovraReward, "ovraReward");
}

}  // namespace sl
