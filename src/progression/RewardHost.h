#pragma once
// What the rewarded videos' grants ask of the world: its notice, the double-reward offer and the
// repair. The world hub implements it; the grants never name the hub.

#include "platform/Handle.h"

namespace sl {

class Text;

class RewardHost {
public:
    virtual ~RewardHost() = default;

    // The world's short notice and its label, for grants that have none of their own.
    virtual ObjectRef MiniNotice() const = 0;
    virtual Ref<Text> MiniNoticeText() const = 0;
    // The double-reward offer is open: a doubled reward is paid only then.
    virtual bool DoubleRewardOffered() const = 0;
    virtual void DoubleRewardReceived() = 0;
    // Full health back for the delivery car (only while a delivery runs).
    virtual void RepairCar() = 0;
};

}  // namespace sl
