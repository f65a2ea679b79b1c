#pragma once
// The career screens' rewarded videos: one AdMob video slot of their own (our ad layer), and the
// grants of the career: the reward chain, the plain offer, the wheel's free spin, the police
// screen's bail and skipped wait, and the favoured event.
//
// A video's reward report only sets the pending flag of the request that showed it; the next
// frame grants every pending flag once, clears it and loads the next video. A video closed
// before its end reports nothing and pays nothing. With no video ready the player sees NoAds
// and a new load starts.
//
// The chain and the plain offer pay apart: the chain its step's amount (and moves the chain on),
// the plain offer its own SimpleReward (and leaves the chain alone).
//
// The police screen is reached through two callbacks (SetPoliceScreen) that the scene wires to
// it; a grant with nothing wired is skipped with a log line, as is any grant whose object is
// not on the screen.

#include <cstdint>
#include <functional>
#include <string>

#include "ads/AdSlot.h"
#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class CreditManager;
class RewardManager;
class SpinWheel;
class Text;

class OvraReward : public Component {
public:
    // The requests, each with its own pending flag.
    enum class Kind : int { Chain, Plain, Bail, TimeSkip, Spin, Win };

    // ---- Scene fields ----------------------------------------------------------------------
    Ref<CreditManager> creditManager;
    std::string RewardedID;
    bool isTest = false;
    std::string TestID;
    ObjectRef NoAds;
    ObjectRef RewardMain;       // the plain offer panel
    ObjectRef RewardReceived;   // announces a paid reward
    Ref<Text> RewardReceivedLabel;
    Ref<RewardManager> rewardManager;
    Ref<SpinWheel> SpinButton;
    int32_t SimpleReward = 500;  // the plain offer's amount

    // ---- State -----------------------------------------------------------------------------
    AdSlot rewardedAd;
    int32_t reward = 0;          // the plain grant's amount
    int32_t chainReward = 0;     // the chain grant's amount
    bool isRewarded = false, isChainRewarded = false, isBusted = false, isTimeSkip = false, isSpin = false,
         isWin = false;
    bool isStartAppLoaded = false;

    // ---- Requests (buttons) ----------------------------------------------------------------
    void ShowChainRewarded(int index);
    void ShowRewarded();        // the plain offer
    void ShowSimpleRewarded();  // bail
    void ShowSkipRewarded();    // the police wait
    void ShowSpinRewarded();
    void ShowWinRewarded();
    void OnClick();             // opens the plain offer

    // ---- Grants ----------------------------------------------------------------------------
    void BailPlayer();
    void WaitCompleted();
    void SetPoliceScreen(std::function<void()> getBail, std::function<void()> waitCompleted);

    // Another video provider's entry points; nothing in the game calls them.
    void StartAppReward();
    void StartAppAvailable(bool available) { isStartAppLoaded = available; }

    void LoadVideo();
    bool VideoReady() const { return rewardedAd.IsReady(); }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool Request(Kind kind);
    void Announce(int32_t amount);
    void PayMoney(int32_t amount, const char* what);
    std::function<void()> getBail_, waitCompleted_;
};

}  // namespace sl
