#pragma once
// The connectivity probe: a web GET of url every `interval` seconds, on a worker thread with a
// time-out, its answer taken on the main thread once a frame. Any answer but a 2xx means
// offline: the status image turns red and, 3 s later, the retry popup opens. The probe loop
// runs while the object is shown (one loop at most) and is stopped by StopConnectionCheck.
//
// All waits are real seconds: the device's connection does not stop when a popup freezes the
// game. A successful probe also closes an open retry popup.
//
// Offline play (`badge`): instead of the popup, a small badge shows while offline and the ads
// are off (adsAvailable(false)), so a player without a network plays on. `forcedOffline` (the
// --offline flag) sends no probe at all and stays offline.

#include <functional>
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Render.h"
#include "platform/Sequence.h"

namespace sl {

class Image;
class WebRequest;

// Set by the executable's --offline, kept across scene loads (World::Static).
struct OfflinePlay {
    bool forced = false;
};

class CheckConnection : public Component {
public:
    static constexpr const char* kDefaultUrl = "https://example.com/";

    CheckConnection();
    ~CheckConnection() override;

    // ---- Scene fields ----------------------------------------------------------------------
    std::string url = kDefaultUrl;
    bool isCheckingConnection = true;
    Ref<Image> connectedSprite;
    Color connectedColor{0, 1, 0, 1};
    Color disconnectedColor{1, 0, 0, 1};
    ObjectRef connectingIndicator;
    ObjectRef retryPopup;
    // Seconds a probe may take before it counts as failed.
    float timeout = 10.0f;
    // Seconds between the end of one probe and the next.
    float interval = 5.0f;
    // Seconds the indicator shows before the retry popup opens.
    float errorDelay = 3.0f;
    // Seconds the retry button shows the indicator before looking at the last result.
    float retryDelay = 2.0f;
    // Offline play: a badge, not the retry popup.
    bool badge = false;
    bool forcedOffline = false;
    ObjectRef offlineBadge;
    // Told when the ads come and go with the connection (badge mode only).
    std::function<void(bool)> adsAvailable;

    // ---- State -----------------------------------------------------------------------------
    bool isConnected = false;
    // Probes answered so far.
    int probes = 0;

    // Playing on without a network (the badge up): no ad may show, even one loaded before.
    bool PlayingOffline() const { return badge && told_ && !isConnected; }
    static bool PlayingOffline(World& world);

    void StartConnectionCheck();
    void StopConnectionCheck();
    // The retry button: no probe of its own; it shows the last probe's verdict after a pause.
    void RetryNow();
    void UpdateConnectionStatus(bool connected);
    bool IsChecking() const;
    // A probe is out waiting for its answer.
    bool IsProbing() const { return request_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Sequence ProbeLoop();
    Sequence ErrorSequence();
    Sequence RetrySequence();

    std::unique_ptr<WebRequest> request_;
    SequenceHandle loop_;
    SequenceHandle error_;
    SequenceHandle retry_;
    bool stopped_ = false;
    bool reported_ = false;
    bool told_ = false;      // adsAvailable heard the status at least once  // a status was logged, so only changes are logged from now on
};

}  // namespace sl
