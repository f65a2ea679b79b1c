/*
 * Matches each reward request with a video and pays the registered grant when that video reports
 * its reward. A loaded AdMob video calls Pay straight from its callback; otherwise FallBack notes
 * the request in a U flag and shows the Yandex video, and YandexListener later turns the flag into
 * a Pay. The admob fields remember the request on the screen, so a failed show can hand it to
 * FallBack. The AdMob slot is refilled at Start, after a close or a failed show, and when a
 * request finds nothing ready or loading.
 */
#include "ads/OWReward.h"

#include "ads/AdNetworks.h"
#include "ads/CheckConnection.h"
#include "ads/YandexRewardedAd.h"
#include "platform/World.h"
#include "platform/ads/AdsSystem.h"

namespace sl {

const char* ToString(RewardKind kind) {
    switch (kind) {
        case RewardKind::Coins: return "coins";
        case RewardKind::Double: return "double reward";
        case RewardKind::Gold: return "gold";
        case RewardKind::Signature: return "signature";
        case RewardKind::Emp: return "EMP";
        case RewardKind::Repair: return "repair";
        case RewardKind::DailyDouble: return "daily double";
        case RewardKind::CardClaim: return "card claim";
    }
    // Reached only by a number cast to RewardKind that names no listed kind.
    return "unknown";
}

void OWReward::Start() {
    // Test mode never asks for a live unit: the alternate a failed show switches to is the
    // test unit too.
    if (isTest) RewardedID = RewardedAlternateID = TestID;
    LoadRewarded();
    if (YandexRewardedAd* y = YandexRewardManager.Get())
        if (!y->AdAvailable && !y->IsLoading()) y->RequestRewardedAd();
}

void OWReward::OnDestroy() { rewardedAd.Release(); }

// ============================================================================================
// Requests
// ============================================================================================

OWReward::VideoSource OWReward::RequestVideo(RewardKind kind, int amount) {
    // Checked before anything is stored, so a second request cannot overwrite the kind and amount
    // of the video on the screen.
    if (GetAds(GetWorld()).Showing()) {
        GetLog().Write(std::string("OWReward: an ad is already showing; the ") + ToString(kind) +
                       " video is not started");
        return VideoSource::None;
    }
    // Offline play: a video loaded before the network went would still play and pay; the
    // player is told there is none, as when nothing loaded.
    if (CheckConnection::PlayingOffline(GetWorld())) {
        if (GameObject* panel = NoAds.Get()) panel->SetActive(true);
        GetLog().Write(std::string("OWReward: offline, no video for the ") + ToString(kind) + " reward");
        return VideoSource::None;
    }
    if (rewardedAd.IsReady()) {
        // Stored before Show, because onFailedToShow reads these three fields to pass the request
        // on to FallBack.
        admobPending_ = true;
        admobKind_ = kind;
        admobAmount_ = amount;
        FullScreenAd& ad = *rewardedAd.ad;
        // Set for each request, as it carries that request's kind and amount; the other callbacks
        // are set once per loaded video in RegisterEventHandlers. Clearing admobPending_ before
        // Pay keeps a paid request from being passed to Yandex as well.
        ad.onRewarded = [this, kind, amount](const AdReward&) {
            admobPending_ = false;
            Pay(kind, amount);
        };
        ad.Show();
        return VideoSource::AdMob;
    }
    // A failed load is tried again at the next request, so one bad moment does not cost the
    // whole run its first network.
    if (!rewardedAd.IsLoading(GetWorld())) LoadRewarded();
    return FallBack(kind, amount);
}

OWReward::VideoSource OWReward::FallBack(RewardKind kind, int amount) {
    YandexRewardedAd* y = YandexRewardManager.Get();
    if (y && y->AdAvailable) {
        // Only this request is pending: a stale flag would pay a reward nobody asked for.
        ClearPending();
        switch (kind) {
            case RewardKind::Coins: URewarded = true; UCoins = amount; break;
            case RewardKind::Double: UDouble = true; UCoins = amount; break;
            case RewardKind::Gold: UGold = true; UGoldCoins = amount; break;
            case RewardKind::Signature: USignature = true; UCardIndex = amount; break;
            case RewardKind::Emp: UEmp = true; break;
            case RewardKind::Repair: URepair = true; break;
            case RewardKind::DailyDouble: UDaily = true; break;
            // No flag is set, so YandexListener finds nothing to pay when this video ends.
            case RewardKind::CardClaim: break;
        }
        y->ShowRewardedAd();
        return VideoSource::Yandex;
    }
    if (y && !y->IsLoading()) y->RequestRewardedAd();
    if (GameObject* panel = NoAds.Get()) panel->SetActive(true);
    GetLog().Write(std::string("OWReward: no video available for the ") + ToString(kind) + " reward");
    return VideoSource::None;
}

// The amounts stay as they were; they are read only when their flag is set, and FallBack writes
// both together.
void OWReward::ClearPending() {
    URewarded = UDouble = UGold = URepair = UEmp = USignature = UDaily = false;
}

void OWReward::YandexListener() {
    // Each flag is cleared before its grant, so a grant that asks for another video cannot
    // be paid twice.
    auto take = [](bool& flag) {
        const bool was = flag;
        flag = false;
        return was;
    };
    // For example, ShowGoldRewarded(50) answered by Yandex left UGold true and UGoldCoins 50: take
    // returns true and clears the flag, then Pay(Gold, 50) runs.
    if (take(URewarded)) Pay(RewardKind::Coins, UCoins);
    if (take(UDouble)) Pay(RewardKind::Double, UCoins);
    if (take(UGold)) Pay(RewardKind::Gold, UGoldCoins);
    if (take(USignature)) Pay(RewardKind::Signature, UCardIndex);
    if (take(UEmp)) Pay(RewardKind::Emp, 0);
    if (take(URepair)) Pay(RewardKind::Repair, 0);
    if (take(UDaily)) Pay(RewardKind::DailyDouble, 0);
    if (YandexRewardedAd* y = YandexRewardManager.Get()) y->RequestRewardedAd();
}

// ============================================================================================
// Grants
// ============================================================================================

void OWReward::SetGrant(RewardKind kind, Grant grant) {
    const int i = static_cast<int>(kind);
    // A kind out of range is ignored, a second grant for a kind replaces the first, and an empty
    // function removes it, so HasGrant is false again.
    if (i >= 0 && i < kRewardKindCount) grants_[static_cast<size_t>(i)] = std::move(grant);
}

bool OWReward::HasGrant(RewardKind kind) const {
    const int i = static_cast<int>(kind);
    return i >= 0 && i < kRewardKindCount && grants_[static_cast<size_t>(i)] != nullptr;
}

void OWReward::Pay(RewardKind kind, int amount) {
    GetLog().Write(std::string("OWReward: ") + ToString(kind) + " video paid (" + std::to_string(amount) + ")");
    // Leaves before the grant lookup, so a card claim does not log a missing grant.
    if (kind == RewardKind::CardClaim) return;
    // HasGrant also checks the range, which makes the index below valid.
    if (!HasGrant(kind)) {
        GetLog().WriteOnce(std::string("OWReward.NoGrant.") + ToString(kind),
                           std::string("OWReward: no grant registered for the ") + ToString(kind) + " reward");
        return;
    }
    grants_[static_cast<size_t>(kind)](amount);
}

// ============================================================================================
// Loading
// ============================================================================================

void OWReward::LoadRewarded() {
    if (rewardedAd.IsShowing()) return;  // its close loads the next
    // Load releases the old video at once, so the flag stays false until a new one arrives.
    adAvailable = false;
    const std::string& unit = loadAlternate ? RewardedAlternateID : RewardedID;
    rewardedAd.Load(GetWorld(), adnet::AdMob, AdFormat::Rewarded, unit, GetGameObject().Ref(),
                    [this](const AdPtr& ad, const std::optional<AdError>& error) {
                        if (error) {
                            GetLog().Write("Rewarded ad failed to load an ad with error : " + error->ToString());
                            return;
                        }
                        adAvailable = true;
                        GetLog().Write("Rewarded ad loaded with response : " + ad->ResponseInfo());
                        RegisterEventHandlers(*ad);
                    });
}

// Called from the load callback, so each new video gets its own handlers; handlers set on an
// earlier video do not carry over.
void OWReward::RegisterEventHandlers(FullScreenAd& ad) {
    ad.onOpened = [this] { GetLog().Write("Rewarded ad full screen content opened."); };
    // After a watched video admobPending_ is already false here; the close then only starts the
    // next load.
    ad.onClosed = [this] {
        GetLog().Write("Rewarded ad full screen content closed.");
        admobPending_ = false;  // closed before its end: nothing is paid
        adAvailable = false;
        LoadRewarded();
    };
    ad.onFailedToShow = [this](const AdError& e) {
        GetLog().Write("Rewarded ad failed to open full screen content with error : " + e.ToString());
        // Switched before LoadRewarded, which picks the unit from it: after a failed show of
        // RewardedID the next load asks for RewardedAlternateID, and another failed show switches
        // back. A failed load leaves the choice as it is.
        loadAlternate = !loadAlternate;
        LoadRewarded();
        // The player asked for a video: the fallback answers for the one that failed.
        if (admobPending_) {
            admobPending_ = false;
            FallBack(admobKind_, admobAmount_);
        }
    };
}

void OWReward::ShowInspector() {
    GetAds(GetWorld()).Network(adnet::AdMob).OpenAdInspector(GetGameObject().Ref(), [this](std::optional<AdError> e) {
        GetLog().Write(e ? "Ad inspector error: " + e->ToString() : std::string("Ad inspector closed."));
    });
}

}  // namespace sl
