#pragma once
// The simulated ad networks: our stand-in for the vendors' SDKs, with the operations the game
// calls on them (see AdNetwork.h and FullScreenAd.h) and none of their threads.
//
// Rules every network follows:
// - No answer or event is ever delivered inside the call that caused it: each is queued and
//   delivered at the start of a later frame (frame step 1), on the main thread, in the order
//   it fell due. An event whose owner object was destroyed is dropped.
// - Chance comes from the system's own generator, seeded from the world's generator when the
//   system is made (without drawing from it), so a run with the same seed repeats exactly and
//   the game's own random draws are not shifted by ad traffic.
// - A shown video holds the screen for its length in real (unscaled) time: a full-screen card
//   on a canvas above every other (kScreenSortOrder), with a countdown, and a close button that
//   appears at the end. While it shows, the game is paused as a phone pauses an app under an
//   ad: the time scale is held at 0 and the audio paused; closing restores both as they were.
// - A rewarded video pays (onRewarded) only when watched to its end. Closing it earlier (the
//   device's back button: CloseShowingAd) pays nothing.
// - With autoCloseAfter >= 0 a finished video closes itself that many seconds after its end (a
//   simulated player, for headless runs); otherwise the player presses the close button.
// - The screens (the video card, the consent form, the inspector) are built by the
//   AdScreenBuilder installed with SetScreens or SetAdScreens; the system only opens, writes and
//   closes them. Without one, the system logs once ("Ads: no ad screens are installed ..."),
//   and still behaves: a video runs its length and pays by the rules above, then closes itself
//   at its end, since nobody could press a close button; the consent form and the inspector
//   cannot open and answer on a later frame with the error AdErrorCode::NoScreen (the consent
//   status stays as it was).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Handle.h"
#include "platform/Random.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdScreenBuilder.h"
#include "platform/ads/AdTypes.h"
#include "platform/ads/FullScreenAd.h"

namespace sl {

class World;

class AdsSystem : public EngineSystem {
public:
    // Above every game canvas.
    static constexpr int kScreenSortOrder = 30000;

    explicit AdsSystem(World& world);
    ~AdsSystem() override;

    // ---- Networks --------------------------------------------------------------------------
    // The network of that name, made on first use with its configured settings.
    AdNetwork& Network(std::string_view name);
    bool HasNetwork(std::string_view name) const;
    // Settings for networks by name, and for any other; applied to networks that exist now
    // and to those made later.
    void Configure(std::map<std::string, AdNetworkSettings, std::less<>> byName,
                   AdNetworkSettings others = {});
    float autoCloseAfter = -1.0f;

    // ---- Screens ---------------------------------------------------------------------------
    // The builder of the screens from now on (null: none). A screen already open stays as it
    // was built.
    void SetScreens(std::unique_ptr<AdScreenBuilder> screens);
    bool HasScreens() const { return screens_ != nullptr; }

    // ---- The screen ------------------------------------------------------------------------
    // The video on the screen; null when none.
    FullScreenAd* Showing() const { return showing_.get(); }
    // Real seconds the showing video has played.
    float ShowingElapsed() const { return elapsed_; }
    // The player closes the showing video now: through its close button, or before its end
    // by the back button (then it pays nothing). False when nothing shows.
    bool CloseShowingAd();
    // The player taps the video (its onClicked).
    bool ClickShowingAd();
    bool IsConsentFormOpen() const;
    bool IsInspectorOpen() const;

    // ---- Queue -----------------------------------------------------------------------------
    size_t PendingEvents() const { return queue_.size(); }

    void BeginFrame(World& world) override;

private:
    friend class AdNetwork;
    friend class FullScreenAd;

    struct Event {
        uint64_t seq = 0;
        uint64_t frame = 0;  // queued in this frame; delivered in a later one
        double due = 0.0;    // unscaled time
        ObjectRef owner;
        std::function<void()> bookkeeping;  // runs when due, owner or not
        std::function<void()> call;         // runs when due, while the owner exists
    };

    // Queues call for delivery after delaySeconds of real time (and never before the next
    // frame).
    void Post(const ObjectRef& owner, float delaySeconds, std::function<void()> call,
              std::function<void()> bookkeeping = {});
    void Deliver();
    AdPtr MakeAd(AdNetwork& network, std::string unitId, AdFormat format, ObjectRef owner);
    Random& Rng() { return rng_; }

    // The installed builder; null (with the log line, once) when there is none.
    AdScreenBuilder* Screens();
    void Show(FullScreenAd& ad);
    void Release(FullScreenAd& ad);
    void EndShowing(bool reportClose);
    void AdvanceVideo(float dt);
    float VideoLength(const FullScreenAd& ad);

    void OpenConsentForm(AdNetwork& network, ObjectRef owner, AdNetwork::Done dismissed);
    void AnswerConsent(bool personalised);
    void OpenInspector(ObjectRef owner, AdNetwork::Done closed);
    void CloseInspector();
    std::string InspectorText() const;

    World& world_;
    Random rng_;
    std::unique_ptr<AdScreenBuilder> screens_;
    std::map<std::string, std::unique_ptr<AdNetwork>, std::less<>> networks_;
    std::map<std::string, AdNetworkSettings, std::less<>> configured_;
    AdNetworkSettings others_;
    std::vector<Event> queue_;
    uint64_t nextSeq_ = 1;
    uint64_t nextAdId_ = 1;
    std::vector<std::weak_ptr<FullScreenAd>> ads_;

    // The video on the screen and what it paused.
    AdPtr showing_;
    float elapsed_ = 0.0f;
    bool ended_ = false;
    bool closesItself_ = false;  // shown without a screen: no close button to press
    float savedTimeScale_ = 1.0f;
    bool savedAudioPaused_ = false;
    ObjectRef screen_;
    ObjectRef countdown_;
    ObjectRef closeButton_;

    // The consent form and the inspector, while open.
    ObjectRef consentForm_;
    AdNetwork* consentNetwork_ = nullptr;
    ObjectRef consentOwner_;
    AdNetwork::Done consentDismissed_;
    ObjectRef inspector_;
    ObjectRef inspectorText_;
    ObjectRef inspectorOwner_;
    AdNetwork::Done inspectorClosed_;
};

// The world's ad networks, added on first use.
AdsSystem& GetAds(World& world);

// Installs the screens of the world's ad system without making the system: at once when the
// world has one, otherwise when it is made. (The system's generator is seeded when it is made,
// so making it earlier than its first use would change the ad stream.)
void SetAdScreens(World& world, std::unique_ptr<AdScreenBuilder> screens);

}  // namespace sl
