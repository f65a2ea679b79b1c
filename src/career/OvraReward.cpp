/*
 * Shows rewarded videos and pays out what each was watched for. A Show... method passes its kind
 * to Request, which shows the loaded video and ties the reward report to one flag. Update later
 * takes the flag and makes the grant, so the ad callback itself changes neither money nor scenes.
 * One ad slot serves every kind, and LoadVideo refills it after a close, a failed show, a request
 * that found it empty, or a grant.
 */
#include "career/OvraReward.h"

#include "ads/AdNetworks.h"
#include "audio/AudioManager.h"
#include "career/CreditManager.h"
#include "career/GameManager.h"
#include "career/RewardManager.h"
#include "career/SpinWheel.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SceneOps.h"
#include "platform/Scenes.h"
#include "platform/World.h"
#include "platform/ads/AdsSystem.h"
#include "platform/ui/Text.h"

namespace sl {

namespace {

const char* Name(OvraReward::Kind kind) {
    switch (kind) {
        case OvraReward::Kind::Chain: return "chain";
        case OvraReward::Kind::Plain: return "plain";
        case OvraReward::Kind::Bail: return "bail";
        case OvraReward::Kind::TimeSkip: return "wait skip";
        case OvraReward::Kind::Spin: return "spin";
        case OvraReward::Kind::Win: return "favoured event";
    }
    return "unknown";
}

// Takes a pending flag: true once per report.
bool Take(bool& flag) {
    // Clearing the flag as it is read keeps a grant from repeating on the next frame.
    const bool was = flag;
    flag = false;
    return was;
}

}  // namespace

void OvraReward::Start() {
    // The ID must be swapped before LoadVideo, which passes RewardedID to the load.
    if (isTest) RewardedID = TestID;
    LoadVideo();
}

// The ad's callbacks capture this component, so the ad is let go together with it.
void OvraReward::OnDestroy() { rewardedAd.Release(); }

// ============================================================================================
// Loading
// ============================================================================================

void OvraReward::LoadVideo() {
    if (rewardedAd.IsShowing()) return;  // its close loads the next
    rewardedAd.Load(GetWorld(), adnet::AdMob, AdFormat::Rewarded, RewardedID, GetGameObject().Ref(),
                    [this](const AdPtr& ad, const std::optional<AdError>& error) {
                        // A failed load is not retried at once; a later Request that finds no
                        // video starts the next try.
                        if (error) {
                            GetLog().Write("OvraReward: the video failed to load: " + error->ToString());
                            return;
                        }
                        ad->onClosed = [this] {
                            // The watched video is released first, so that the slot is free for
                            // the next load.
                            rewardedAd.Release();
                            LoadVideo();
                        };
                        ad->onFailedToShow = [this](const AdError& e) {
                            GetLog().Write("OvraReward: the video failed to show: " + e.ToString());
                            LoadVideo();
                        };
                    });
}

// ============================================================================================
// Requests
// ============================================================================================

bool OvraReward::Request(Kind kind) {
    // Refused before anything changes: the panels, the flags and the running video's reward
    // handler stay as they are.
    if (GetAds(GetWorld()).Showing()) {
        GetLog().Write(std::string("OvraReward: a video is already showing; the ") + Name(kind) +
                       " video is not started");
        return false;
    }
    if (!rewardedAd.IsReady()) {
        // Only these two kinds close the reward panel before the NoAds notice appears.
        if (kind == Kind::Chain || kind == Kind::Plain) Show(RewardMain, false);
        Show(NoAds, true);
        GetLog().Write(std::string("OvraReward: no video for the ") + Name(kind) + " reward");
        // A load already on its way is left to finish; otherwise one starts now, so that a later
        // tap may find a video.
        if (!rewardedAd.IsLoading(GetWorld())) LoadVideo();
        return false;
    }
    // The handler belongs to this request alone: the report sets this request's flag, once.
    rewardedAd.ad->onRewarded = [this, kind](const AdReward&) {
        switch (kind) {
            case Kind::Chain: isChainRewarded = true; break;
            case Kind::Plain: isRewarded = true; break;
            case Kind::Bail: isBusted = true; break;
            case Kind::TimeSkip: isTimeSkip = true; break;
            case Kind::Spin: isSpin = true; break;
            case Kind::Win: isWin = true; break;
        }
    };
    // True means that the video was asked to show, not that the reward was earned; that arrives
    // through the flag.
    rewardedAd.ad->Show();
    return true;
}

void OvraReward::ShowChainRewarded(int index) {
    RewardManager* chain = rewardManager.Get();
    // Checked before the video starts, so nobody watches one for a step that has no reward.
    if (!chain || !chain->HasStep(index)) {
        GetLog().Write("OvraReward: no chain step " + std::to_string(index) + "; no video");
        return;
    }
    // The amount is stored only for a video that was started, so a refused request cannot change
    // what a pending one pays. Update reads it later, after this call has returned.
    if (Request(Kind::Chain)) chainReward = chain->reward[static_cast<size_t>(index)];
}

void OvraReward::ShowRewarded() {
    Show(RewardMain, false);
    if (Request(Kind::Plain)) reward = SimpleReward;
}

void OvraReward::ShowSimpleRewarded() { Request(Kind::Bail); }
void OvraReward::ShowSkipRewarded() { Request(Kind::TimeSkip); }
void OvraReward::ShowSpinRewarded() { Request(Kind::Spin); }
void OvraReward::ShowWinRewarded() { Request(Kind::Win); }
void OvraReward::OnClick() { Show(RewardMain, true); }

// Raises the plain flag without going through Request, so the next Update pays SimpleReward just
// as it does for a plain video.
void OvraReward::StartAppReward() {
    reward = SimpleReward;
    isRewarded = true;
    isStartAppLoaded = false;
}

// ============================================================================================
// Grants, one frame after the report
// ============================================================================================

void OvraReward::Update() {
    // The flags are tested one by one, not as alternatives, so two reports waiting in the same
    // frame are both granted.
    bool granted = false;
    if (Take(isChainRewarded)) {
        granted = true;
        PayMoney(chainReward, "chain");
        if (RewardManager* chain = rewardManager.Get())
            chain->RewardAdded();
        else
            GetLog().Write("OvraReward: no reward chain on the screen; the chain is not moved on");
    }
    if (Take(isRewarded)) {
        granted = true;
        PayMoney(reward, "plain");
    }
    if (Take(isBusted)) {
        granted = true;
        BailPlayer();
    }
    if (Take(isTimeSkip)) {
        granted = true;
        WaitCompleted();
    }
    if (Take(isSpin)) {
        granted = true;
        if (SpinWheel* wheel = SpinButton.Get())
            wheel->StartAdSpin();
        else
            GetLog().Write("OvraReward: no wheel on the screen; the free spin is skipped");
    }
    if (Take(isWin)) {
        granted = true;
        // Set before the load, so the favoured result is in place when the event's scene opens.
        GetGameManager(GetWorld()).isWin = true;
        GetWorld().Scenes().Load("Loading");
    }
    // Tops up the slot after a grant, unless the close handler has already loaded a video or
    // started to.
    if (granted && !rewardedAd.IsReady() && !rewardedAd.IsLoading(GetWorld())) LoadVideo();
}

void OvraReward::PayMoney(int32_t amount, const char* what) {
    CreditManager* credits = creditManager.Get();
    // The flag is already cleared by now, so a reward skipped here is not tried again later.
    if (!credits) {
        GetLog().Write(std::string("OvraReward: no balance on the screen; the ") + what + " reward is skipped");
        return;
    }
    credits->RewardPlayer(amount);
    GetLog().Write(std::string("OvraReward: ") + what + " video paid " + std::to_string(amount));
    if (AudioManager* cues = GetWorld().FindComponent<AudioManager>()) cues->Play("BuyClip");
    Announce(amount);
    Show(RewardMain, false);
}

void OvraReward::Announce(int32_t amount) {
    SetText(RewardReceivedLabel, "$ " + std::to_string(amount));
    Show(RewardReceived, true);
}

// Stores what a bail or wait-skip video should do. Passing empty functions detaches the screen,
// and later grants of these kinds are then only logged.
void OvraReward::SetPoliceScreen(std::function<void()> getBail, std::function<void()> waitCompleted) {
    getBail_ = std::move(getBail);
    waitCompleted_ = std::move(waitCompleted);
}

void OvraReward::BailPlayer() {
    // Calling an empty std::function throws, so the test comes first; the same holds in
    // WaitCompleted.
    if (getBail_)
        getBail_();
    else
        GetLog().Write("OvraReward: no police screen to pay the bail on; skipped");
}

void OvraReward::WaitCompleted() {
    if (waitCompleted_)
        waitCompleted_();
    else
        GetLog().Write("OvraReward: no police screen to end the wait on; skipped");
}

}  // namespace sl
