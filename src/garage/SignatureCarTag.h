#pragma once
// One of the six tags of the signature car's panel: one rewarded video each, watched in order.
// Shown, a tag reads the signature record: all six show complete once the car is owned;
// otherwise the tag whose index is the record's progress offers its video, the ones below show
// complete and the ones above locked. Only the offering tag's watch button responds.

#include <memory>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class Button;
class OWCarData;
class OWReward;

class SignatureCarTag : public Component {
public:
    static constexpr int kTagCount = 6;

    // ---- Scene fields ----------------------------------------------------------------------
    int myTagIndex = 0;  // 0..5
    std::shared_ptr<OWCarData> CarData;  // the signature car's record
    ObjectRef CornerTag, AvailableEffect, WatchButton, CompleteButton, LockedButton;
    Ref<OWReward> rewardManager;

    // ---- State -----------------------------------------------------------------------------
    int CurrentSigIndex = 0;
    bool SigLocked = true;

    void OnEnable() override;
    // Re-reads the record and shows this tag's state.
    void Refresh();
    void CompareTagIndex(int TagIndex);
    // The watch button: one signature video for this tag.
    void WatchVideo();

    bool Offering() const { return offering_; }

private:
    void ShowOnly(const ObjectRef& face);
    bool offering_ = false;
};

}  // namespace sl
