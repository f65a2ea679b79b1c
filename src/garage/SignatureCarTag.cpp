/*
 * Turns the car record into one of three states of the tag and remembers in offering_ whether its
 * video may be started, which WatchVideo checks on the tap.
 */
#include "garage/SignatureCarTag.h"

#include "ads/OWReward.h"
#include "garage/OWCarData.h"
#include "platform/GameObject.h"
#include "platform/SceneOps.h"
#include "platform/World.h"
#include "platform/ui/Button.h"

namespace sl {

void SignatureCarTag::OnEnable() { Refresh(); }

void SignatureCarTag::ShowOnly(const ObjectRef& face) {
    for (const ObjectRef* f : {&AvailableEffect, &WatchButton, &CompleteButton, &LockedButton})
        Show(*f, f->Get() == face.Get());
}

void SignatureCarTag::Refresh() {
    if (!CarData) return;
    SigLocked = CarData->locked;
    CurrentSigIndex = CarData->SignatureIndex;
    if (!SigLocked) {
        offering_ = false;
        ShowOnly(CompleteButton);
        return;
    }
    CompareTagIndex(CurrentSigIndex);
}

// With progress 2, tag 1 shows complete, tag 2 offers its video and tag 3 is locked.
void SignatureCarTag::CompareTagIndex(int TagIndex) {
    offering_ = myTagIndex == TagIndex;
    if (offering_) {
        ShowOnly(WatchButton);
        // Must follow ShowOnly, which has just hidden the effect along with the other faces.
        Show(AvailableEffect, true);
    } else {
        ShowOnly(myTagIndex < TagIndex ? CompleteButton : LockedButton);
    }
    if (GameObject* watch = WatchButton.Get())
        if (Button* b = watch->GetComponent<Button>()) b->interactable = offering_;
}

void SignatureCarTag::WatchVideo() {
    if (!offering_) return;
    // Looked up on first use when the scene left it unset, then kept.
    if (!rewardManager) rewardManager = GetWorld().FindComponent<OWReward>();
    if (OWReward* reward = rewardManager.Get()) reward->ShowSignatureAd(myTagIndex);
}

}  // namespace sl
