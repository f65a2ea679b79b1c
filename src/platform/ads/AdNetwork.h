#pragma once
// One simulated ad network, as the game's SDK calls see it: initialise, load a video, consent,
// and the inspector. Every answer comes on a later frame, on the main thread, through the
// AdsSystem's queue, and only while the owner object of the request still exists (a request
// without an owner is always answered).
//
// How the network behaves is its settings (data/ads.json, or a test): a load waits a latency
// drawn from [minLatency, maxLatency] of real time, then answers with a video when a draw from
// the seeded generator falls under fillRate, else with "No fill"; the failure modes override
// that (LoadError, ShowError, NoAnswer).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/Handle.h"
#include "platform/ads/AdTypes.h"
#include "platform/ads/FullScreenAd.h"

namespace sl {

class AdsSystem;

class AdNetwork {
public:
    using LoadDone = std::function<void(AdPtr ad, std::optional<AdError> error)>;
    using Done = std::function<void(std::optional<AdError> error)>;

    AdNetwork(AdsSystem& system, std::string name, AdNetworkSettings settings);

    const std::string& Name() const { return name_; }
    // Applies to requests made from now on.
    AdNetworkSettings settings;

    // ---- Initialisation --------------------------------------------------------------------
    // onComplete after initLatency. Loads do not wait for it (as with real SDKs, which
    // initialise on the first load when asked to).
    void Initialize(ObjectRef owner, std::function<void()> onComplete);
    bool IsInitialized() const { return initialized_; }

    // ---- Loading ---------------------------------------------------------------------------
    // Asks for a video of a unit. done gets the video, or an error; with NoAnswer, never.
    void Load(AdFormat format, const std::string& unitId, ObjectRef owner, LoadDone done);

    // ---- Consent ---------------------------------------------------------------------------
    // Refreshes the consent information: afterwards the status is NotRequired, Required or
    // Obtained (a stored answer from an earlier run counts).
    void RequestConsentInfoUpdate(ObjectRef owner, Done done);
    ConsentStatus GetConsentStatus() const { return consent_; }
    // Ads may be requested: consent is not required or was given an answer.
    bool CanRequestAds() const;
    // With the status Required, puts the consent form on the screen; dismissed comes once the
    // player answers. Otherwise dismissed comes on the next frame with no error.
    void LoadAndShowConsentFormIfRequired(ObjectRef owner, Done dismissed);
    // The stored answer: personalised ads allowed. False without an answer.
    bool IsPersonalized() const;

    // ---- Inspector -------------------------------------------------------------------------
    // Opens the debugging screen listing every network's videos; closed comes when the player
    // closes it (an error when one is already open).
    void OpenAdInspector(ObjectRef owner, Done closed);

    // ---- Counters (tests, the inspector) ---------------------------------------------------
    int LoadRequests() const { return loadRequests_; }
    int LoadsAnswered() const { return loadsAnswered_; }
    // Loads asked for and not yet answered (NoAnswer loads stay here).
    int PendingLoads() const { return loadRequests_ - loadsAnswered_; }
    int VideosShown() const { return videosShown_; }

private:
    friend class AdsSystem;
    float DrawLatency();
    std::string ConsentKey() const;

    AdsSystem& system_;
    std::string name_;
    bool initialized_ = false;
    ConsentStatus consent_ = ConsentStatus::Unknown;
    int loadRequests_ = 0;
    int loadsAnswered_ = 0;
    int videosShown_ = 0;
};

}  // namespace sl
