/*
 * Repeats a web request and turns each answer into the status colour, the indicator and the popup
 * or badge. OnEnable starts the loop, the loop passes each verdict to UpdateConnectionStatus, and
 * outside badge mode a failure also starts the delayed popup. The popup sequences read isConnected
 * again after their waits, so a probe that succeeded meanwhile keeps the popup closed.
 */
#include "ads/CheckConnection.h"

#include "platform/SceneOps.h"
#include "platform/World.h"
#include "platform/net/WebRequest.h"
#include "platform/ui/Image.h"

namespace sl {

CheckConnection::CheckConnection() = default;
CheckConnection::~CheckConnection() = default;

void CheckConnection::OnEnable() {
    if (forcedOffline) {
        if (!reported_) GetLog().Write("Connection check: offline play, ads off");
        reported_ = true;
        UpdateConnectionStatus(false);
        return;
    }
    // A stop made with StopConnectionCheck outlasts hiding and showing the object;
    // StartConnectionCheck lifts it.
    if (isCheckingConnection && !stopped_) StartConnectionCheck();
}

// Hiding stops the sequences; the request still out is abandoned with them.
void CheckConnection::OnDisable() { request_.reset(); }

void CheckConnection::OnDestroy() { request_.reset(); }

bool CheckConnection::IsChecking() const { return loop_.IsRunning(); }

bool CheckConnection::PlayingOffline(World& world) {
    const CheckConnection* check = world.FindComponent<CheckConnection>();
    return check && check->PlayingOffline();
}

void CheckConnection::StartConnectionCheck() {
    // Cleared before the early returns, so a start asked for while the object is hidden still
    // counts at the next OnEnable.
    stopped_ = false;
    if (forcedOffline) return;
    if (loop_.IsRunning() || !GetGameObject().IsLive()) return;
    loop_ = StartSequence(ProbeLoop());
}

void CheckConnection::StopConnectionCheck() {
    stopped_ = true;
    StopSequence(loop_);
    request_.reset();
}

Sequence CheckConnection::ProbeLoop() {
    for (;;) {
        request_ = GetWeb(GetWorld()).Get(url, timeout);
        co_await WaitUntil{[this] { return request_ && request_->IsDone(); }};
        // The result is copied out before the reset destroys the request it came from.
        const WebResult result = request_->Result();
        request_.reset();
        ++probes;
        const bool connected = result.Ok();
        if (!reported_ || connected != isConnected)
            GetLog().Write(connected ? "Connection check: online"
                                     : "Connection check: offline (" + Describe(result) + ")");
        reported_ = true;
        UpdateConnectionStatus(connected);
        // With the default times the 3 s wait ends before the next probe goes out 5 s later, so
        // each failed probe can open the popup again.
        if (!connected && !badge && !error_.IsRunning()) error_ = StartSequence(ErrorSequence());
        co_await WaitRealSeconds{interval};
    }
}

void CheckConnection::UpdateConnectionStatus(bool connected) {
    // isConnected starts false, so a first offline answer would not look like a change; told_
    // makes sure adsAvailable hears it anyway.
    const bool changed = connected != isConnected || !told_;
    isConnected = connected;
    if (Image* img = connectedSprite.Get()) img->color = connected ? connectedColor : disconnectedColor;
    if (badge) {
        // Offline play: the badge says it, the ads step aside, nothing covers the game.
        Show(offlineBadge, !connected);
        Show(connectingIndicator, false);
        Show(retryPopup, false);
        if (changed && adsAvailable) adsAvailable(connected);
        told_ = true;
        return;
    }
    Show(connectingIndicator, !connected);
    if (connected) Show(retryPopup, false);
}

Sequence CheckConnection::ErrorSequence() {
    if (isConnected) co_return;
    Show(connectingIndicator, true);
    co_await WaitRealSeconds{errorDelay};
    Show(connectingIndicator, false);
    if (!isConnected) Show(retryPopup, true);
}

void CheckConnection::RetryNow() {
    if (!GetGameObject().IsLive() || badge) return;
    // A second press restarts the pause instead of running two sequences on the same popup.
    StopSequence(retry_);
    retry_ = StartSequence(RetrySequence());
}

Sequence CheckConnection::RetrySequence() {
    Show(retryPopup, false);
    Show(connectingIndicator, true);
    co_await WaitRealSeconds{retryDelay};
    Show(connectingIndicator, false);
    if (!isConnected) Show(retryPopup, true);
}

}  // namespace sl
