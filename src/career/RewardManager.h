#pragma once
// The reward chain: five videos in a row, each paying more than the last. Only the current
// step's button is open ("ChainRewardIndex", 0 to 4); its video moves the chain to the next
// step, and after the fifth it starts again at the first. A stored step outside 0..4 (a damaged
// profile) reads as 0 and is stored back as 0.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class Button;
class OvraReward;
class Text;

class RewardManager : public Component {
public:
    static constexpr int32_t kSteps = 5;

    // ---- Scene fields ----------------------------------------------------------------------
    std::array<Ref<Button>, kSteps> RewardButtons;
    std::array<ObjectRef, kSteps> ButtonBlocker;
    std::array<int32_t, kSteps> reward{500, 1000, 1500, 2500, 5000};
    Ref<OvraReward> ovraReward;

    // ---- State -----------------------------------------------------------------------------
    int32_t RewardIndex = 0;

    void OnEnable() override { Recheck(); }
    void Recheck();
    void ShowRewarded();  // the open step's button
    void RewardAdded();   // the open step's video was watched
    static bool HasStep(int32_t index) { return index >= 0 && index < kSteps; }
    void CheckReferences(ReferenceCheck& check) const override;
};

}  // namespace sl
