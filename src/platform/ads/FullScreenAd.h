#pragma once
// One loaded video of a simulated network: an interstitial or a rewarded video. The game holds
// it (shared) from the load's answer until it releases it with Destroy.
//
// Lifecycle: loaded -> showing -> done (closed, or failed to show), or destroyed at any point.
// A video can be shown once. Its events are set by the game before Show and arrive on later
// frames, on the main thread, and only while the owner object given at the load still exists.
// onRewarded comes once, and only when the video was watched to its end; a video closed before
// its end pays nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Handle.h"
#include "platform/ads/AdTypes.h"

namespace sl {

class AdsSystem;

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    enum class State : int { Loaded, Showing, Done, Destroyed };

    FullScreenAd(AdsSystem* system, uint64_t id, std::string network, std::string unitId,
                 AdFormat format, ObjectRef owner);
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    // ---- Events ----------------------------------------------------------------------------
    std::function<void()> onOpened;
    std::function<void()> onImpression;
    std::function<void()> onClicked;
    std::function<void(const AdError&)> onFailedToShow;
    std::function<void(const AdReward&)> onRewarded;
    std::function<void()> onClosed;

    // ---- Operations ------------------------------------------------------------------------
    // Loaded and neither shown nor released.
    bool CanShowAd() const { return state_ == State::Loaded && system_ != nullptr; }
    // Puts the video on the screen now; its events follow on later frames. When it cannot be
    // shown, onFailedToShow follows instead.
    void Show();
    // Releases it. A showing video is taken off the screen first (it pays nothing and reports
    // no close). Safe to call twice.
    void Destroy();

    State GetState() const { return state_; }
    bool IsShowing() const { return state_ == State::Showing; }
    bool IsDestroyed() const { return state_ == State::Destroyed; }
    // Watched to its end (the reward, if any, is due).
    bool WatchedToEnd() const { return watched_; }
    AdFormat Format() const { return format_; }
    const std::string& NetworkName() const { return network_; }
    const std::string& UnitId() const { return unitId_; }
    uint64_t Id() const { return id_; }
    const ObjectRef& Owner() const { return owner_; }
    // What a real SDK's response information would say: network, unit, ad id.
    std::string ResponseInfo() const;

private:
    friend class AdsSystem;

    AdsSystem* system_;
    uint64_t id_;
    std::string network_;
    std::string unitId_;
    AdFormat format_;
    ObjectRef owner_;
    State state_ = State::Loaded;
    bool watched_ = false;
};

using AdPtr = std::shared_ptr<FullScreenAd>;

}  // namespace sl
