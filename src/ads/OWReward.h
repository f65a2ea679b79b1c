#pragma once
// The rewarded-video controller of the open world: it finds a video for each reward request
// and turns a video watched to its end into a grant. AdMob is tried first (its two units
// alternate whenever a video fails to show), the Yandex video (YandexRewardManager, on the same
// object) is the fallback, and with neither the NoAds panel opens and nothing is paid.
//
// Grants are a seam: whoever pays a kind of reward registers it with SetGrant. A video that
// pays a kind with no grant registered logs one line. AdMob grants at once when the video
// reports its reward; Yandex sets the pending flag of the request (U...), and YandexListener
// grants every pending flag when the video pays.

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "ads/AdSlot.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/ads/AdTypes.h"

namespace sl {

class YandexRewardedAd;

// One per reward request, in the order YandexListener grants them.
enum class RewardKind : int {
    Coins,        // ShowRewarded(coins): money + coins
    Double,       // ShowDowbleRewarded(coins): money + coins, then the hub's DoubleRewardReceived
    Gold,         // ShowGoldRewarded(gold)
    Signature,    // ShowSignatureAd(CardIndex)
    Emp,          // ShowEMPAd()
    Repair,       // ShowRepairRewarded()
    DailyDouble,  // ShowDailyDoubleRewarded()
    CardClaim,    // ShowCardClaimRewarded(): the card was already granted; the video pays nothing
};
inline constexpr int kRewardKindCount = 8;
const char* ToString(RewardKind kind);

class OWReward : public Component {
public:
    // Where a request's video came from.
    enum class VideoSource : int { AdMob, Yandex, None };
    using Grant = std::function<void(int amount)>;

    // ---- Scene fields ----------------------------------------------------------------------
    std::string RewardedID;
    std::string RewardedAlternateID;
    std::string TestID;
    bool isTest = false;
    ObjectRef NoAds;
    Ref<YandexRewardedAd> YandexRewardManager;

    // ---- State -----------------------------------------------------------------------------
    // The next AdMob load uses RewardedAlternateID.
    bool loadAlternate = false;
    bool adAvailable = false;
    AdSlot rewardedAd;
    // Pending Yandex grants and their amounts.
    bool URewarded = false, UDouble = false, UGold = false, URepair = false, UEmp = false,
         USignature = false, UDaily = false;
    int UCoins = 0, UGoldCoins = 0, UCardIndex = 0;

    // ---- Requests --------------------------------------------------------------------------
    void ShowRewarded(int coins) { RequestVideo(RewardKind::Coins, coins); }
    void ShowDowbleRewarded(int coins) { RequestVideo(RewardKind::Double, coins); }
    void ShowGoldRewarded(int gold) { RequestVideo(RewardKind::Gold, gold); }
    void ShowSignatureAd(int CardIndex) { RequestVideo(RewardKind::Signature, CardIndex); }
    void ShowEMPAd() { RequestVideo(RewardKind::Emp, 0); }
    void ShowRepairRewarded() { RequestVideo(RewardKind::Repair, 0); }
    void ShowDailyDoubleRewarded() { RequestVideo(RewardKind::DailyDouble, 0); }
    void ShowCardClaimRewarded() { RequestVideo(RewardKind::CardClaim, 0); }
    // Shows one rewarded video for a kind of reward (amount: coins, gold or card index).
    VideoSource RequestVideo(RewardKind kind, int amount);
    // Called by the Yandex controller when its video pays.
    void YandexListener();

    // ---- Grants ----------------------------------------------------------------------------
    void SetGrant(RewardKind kind, Grant grant);
    bool HasGrant(RewardKind kind) const;

    // ---- Loading ---------------------------------------------------------------------------
    // Releases any loaded video and loads one for RewardedAlternateID or RewardedID.
    void LoadRewarded();
    void RegisterEventHandlers(FullScreenAd& ad);
    // Opens the AdMob ad inspector.
    void ShowInspector();

    void Start() override;
    void OnDestroy() override;

private:
    // The Yandex video, else NoAds.
    VideoSource FallBack(RewardKind kind, int amount);
    void Pay(RewardKind kind, int amount);
    void ClearPending();
    std::array<Grant, kRewardKindCount> grants_{};
    // The request the AdMob video on the screen answers, until it pays or fails to show.
    bool admobPending_ = false;
    RewardKind admobKind_ = RewardKind::Coins;
    int admobAmount_ = 0;
};

}  // namespace sl
