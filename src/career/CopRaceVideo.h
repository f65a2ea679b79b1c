#pragma once
// The police race screen's two rewarded videos: the bail after a lost police race and the skip
// of the wait after a won one. A video pays only when watched to its end, and then only a
// pending flag is set; the next frame grants it once (the screen's GetBail or WaitCompleted)
// and loads the next video. With no video ready the NoAds panel opens and another is loaded;
// a load that finds none is asked again 2 s later.

#include <string>

#include "ads/AdSlot.h"
#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class CopSmashManager;

class CopRaceVideo : public Component {
public:
    static constexpr float kRetrySeconds = 2.0f;  // real seconds after a load found no video

    std::string RewardedID;
    ObjectRef NoAds;
    Ref<CopSmashManager> CopManager;

    bool isBusted = false;    // the bail video paid
    bool isTimeSkip = false;  // the skip video paid

    void ShowSimpleRewarded();  // bail
    void ShowSkipRewarded();    // skip the wait

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Request(bool skip);
    void Load();
    Sequence LoadAgain();
    AdSlot video_;
    SequenceHandle retry_;
};

}  // namespace sl
