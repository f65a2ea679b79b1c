#pragma once
// What each rewarded video pays, registered on the reward controller (OWReward, on the same
// object) at creation. OWReward calls a grant only for a video watched to its end:
//
//   request               grant                                         notice          cue
//   ShowRewarded          money + coins                                 "CashReward"    BuyClip
//   ShowDowbleRewarded    money + coins, then the hub's DoubleRewardReceived
//                                                                       "DoubleReward"  BuyClip
//   ShowGoldRewarded      gold + gold                                   "GoldReward"    BuyClip
//   ShowRepairRewarded    the hub's RepairCar                           -               BuyClip
//   ShowDailyDoubleRewarded  the daily claim's ClaimDailyDouble         -               BuyClip
//
// The signature step and the EMP charge belong to the garage and the EMP system, which
// register their own grants for those kinds.
//
// A doubled mission reward is paid only while the hub's offer is open: a second video, or one
// that ends after the offer was closed, pays nothing.
//
// Notices: at the end of the frame the localized term goes into NotificationText and
// MiniNotification is shown (the hub's mini notice when left unset).

#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Sequence.h"

namespace sl {

class AudioManager;
class DailyClaim;
class RewardHost;
class OWCreditManager;
class OWReward;
class Text;

class RewardGrants : public Component {
public:
    // ---- Scene fields ----------------------------------------------------------------------
    Ref<OWCreditManager> creditManager;  // found by name when unset
    InterfaceRef<RewardHost> gameplayManager;  // the world's notice, double offer and repair
    Ref<DailyClaim> dailyClaim;
    Ref<AudioManager> audioManager;
    ObjectRef MiniNotification;
    Ref<Text> NotificationText;

    void Awake() override;
    void Start() override;

    Sequence ShowGrantNotification(std::string term);

private:
    void RegisterGrants(OWReward& reward);
    void PlayCue(const char* cue);
    OWCreditManager* Credits();
};

}  // namespace sl
