/*
 * Keeps one rewarded video loaded and turns a finished one into a bail or a skipped wait. Start
 * loads the first, and closing or failing to show loads the next. The reward callback only raises
 * a flag, which Update passes to the police screen on its next run.
 */
#include "career/CopRaceVideo.h"

#include "ads/AdNetworks.h"
#include "ads/CheckConnection.h"
#include "career/CopSmashManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/ads/AdsSystem.h"

namespace sl {

void CopRaceVideo::Start() { Load(); }

void CopRaceVideo::OnDestroy() { video_.Release(); }

void CopRaceVideo::Load() {
    if (video_.IsShowing()) return;  // its close loads the next
    video_.Load(GetWorld(), adnet::AdMob, AdFormat::Rewarded, RewardedID, GetGameObject().Ref(),
                [this](const AdPtr& ad, const std::optional<AdError>& error) {
                    if (error) {
                        GetLog().Write("CopRaceVideo: no video loaded: " + error->ToString());
                        // The network had none this time; ask again a little later.
                        StopSequence(retry_);
                        retry_ = StartSequence(LoadAgain());
                        return;
                    }
                    ad->onClosed = [this] { Load(); };
                    ad->onFailedToShow = [this](const AdError& e) {
                        GetLog().Write("CopRaceVideo: the video failed to show: " + e.ToString());
                        Load();
                    };
                });
}

Sequence CopRaceVideo::LoadAgain() {
    co_await WaitRealSeconds(kRetrySeconds);
    // Checked again after the wait, since a player's request may have started a load meanwhile.
    if (!video_.IsReady() && !video_.IsLoading(GetWorld())) Load();
}

void CopRaceVideo::ShowSimpleRewarded() { Request(false); }
void CopRaceVideo::ShowSkipRewarded() { Request(true); }

void CopRaceVideo::Request(bool skip) {
    World& world = GetWorld();
    const char* what = skip ? "skip" : "bail";
    if (GetAds(world).Showing()) return;
    // Playing offline counts as having no video, even when one is ready.
    if (!video_.IsReady() || CheckConnection::PlayingOffline(world)) {
        if (GameObject* panel = NoAds.Get()) panel->SetActive(true);
        GetLog().Write(std::string("CopRaceVideo: no video for the ") + what);
        if (!video_.IsLoading(world)) Load();
        return;
    }
    // Set per showing, because the same loaded video can serve either purpose.
    video_.ad->onRewarded = [this, skip](const AdReward&) {
        if (skip)
            isTimeSkip = true;
        else
            isBusted = true;
    };
    GetLog().Write(std::string("CopRaceVideo: ") + what + " video shown");
    video_.ad->Show();
}

void CopRaceVideo::Update() {
    CopSmashManager* screen = CopManager.Get();
    if (isBusted) {
        // Cleared before the grant, so one video pays once.
        isBusted = false;
        if (screen) screen->GetBail();
    }
    if (isTimeSkip) {
        isTimeSkip = false;
        if (screen) screen->WaitCompleted();
    }
}

}  // namespace sl
