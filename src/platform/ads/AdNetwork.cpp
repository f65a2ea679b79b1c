/*
 * Turns the game's calls into events on the AdsSystem's queue, deciding errors, fill and latency
 * when the call is made. State changes travel as the event's bookkeeping, which runs before the
 * caller's callback and even when the owner is gone, so counters and consent status are current
 * inside callbacks. Consent answers sit in the world's preferences, where a later status update
 * finds them.
 */
#include "platform/ads/AdNetwork.h"

#include <algorithm>
#include <cmath>

#include "platform/World.h"
#include "platform/ads/AdsSystem.h"

namespace sl {

AdNetwork::AdNetwork(AdsSystem& system, std::string name, AdNetworkSettings s)
    : settings(std::move(s)), system_(system), name_(std::move(name)) {}

// Negative or non-finite bounds become 0 and the upper bound never drops below the lower: a range
// of 2 to 1 is drawn as 2 to 2.
float AdNetwork::DrawLatency() {
    auto finite = [](float v) { return std::isfinite(v) ? std::max(v, 0.0f) : 0.0f; };
    const float lo = finite(settings.minLatency);
    const float hi = std::max(lo, finite(settings.maxLatency));
    return system_.Rng().Range(lo, hi);
}

// The answer is the SDK's own data, kept on the device like a real consent library keeps it.
std::string AdNetwork::ConsentKey() const { return "AdConsent_" + name_; }

void AdNetwork::Initialize(ObjectRef owner, std::function<void()> onComplete) {
    // Once initialised, a repeat call completes without the wait, though still through the queue.
    const float delay = initialized_ ? 0.0f : std::max(0.0f, settings.initLatency);
    system_.Post(owner, delay, [done = std::move(onComplete)] { if (done) done(); },
                 [this] { initialized_ = true; });
}

void AdNetwork::Load(AdFormat format, const std::string& unitId, ObjectRef owner, LoadDone done) {
    ++loadRequests_;
    auto answered = [this] { ++loadsAnswered_; };
    if (unitId.empty()) {
        system_.Post(owner, 0.0f, [done] {
            if (done) done(nullptr, AdError{AdErrorCode::InvalidRequest, "Invalid ad unit id"});
        }, answered);
        return;
    }
    // The request is already counted, so it stays in PendingLoads for good.
    if (settings.failure == AdFailure::NoAnswer) return;
    const float latency = DrawLatency();
    const float draw = system_.Rng().Value();
    // The outcome is settled here, so later settings changes don't touch it. With fillRate 0.3 a
    // draw of 0.25 fills and 0.3 does not.
    std::optional<AdError> error;
    if (settings.failure == AdFailure::LoadError) {
        error = AdError{AdErrorCode::NetworkError, "Network error"};
    } else if (!(settings.fillRate >= 1.0f || draw < settings.fillRate)) {
        error = AdError{AdErrorCode::NoFill, "No fill"};
    }
    // The video is made on delivery, so none is made for an owner that has gone.
    system_.Post(owner, latency, [this, done, error, format, unitId, owner] {
        AdPtr ad = error ? nullptr : system_.MakeAd(*this, unitId, format, owner);
        if (done) done(ad, error);
    }, answered);
}

void AdNetwork::RequestConsentInfoUpdate(ObjectRef owner, Done done) {
    std::optional<AdError> error;
    if (!settings.consentError.empty())
        error = AdError{AdErrorCode::ConsentError, settings.consentError};
    const bool required = settings.consentRequired;
    system_.Post(owner, DrawLatency(), [done, error] { if (done) done(error); },
                 [this, error, required] {
                     // A failed update leaves the earlier status as it was.
                     if (error) return;
                     if (!required)
                         consent_ = ConsentStatus::NotRequired;
                     else
                         consent_ = system_.world_.Prefs().HasKey(ConsentKey()) ? ConsentStatus::Obtained
                                                                                  : ConsentStatus::Required;
                 });
}

bool AdNetwork::CanRequestAds() const {
    return consent_ == ConsentStatus::NotRequired || consent_ == ConsentStatus::Obtained;
}

// Unknown also takes the short path, so the form appears only after an update has reported
// Required.
void AdNetwork::LoadAndShowConsentFormIfRequired(ObjectRef owner, Done dismissed) {
    if (consent_ != ConsentStatus::Required) {
        system_.Post(owner, 0.0f, [dismissed] { if (dismissed) dismissed(std::nullopt); });
        return;
    }
    system_.OpenConsentForm(*this, owner, std::move(dismissed));
}

bool AdNetwork::IsPersonalized() const {
    return system_.world_.Prefs().GetInt(ConsentKey(), 0) == 1;
}

void AdNetwork::OpenAdInspector(ObjectRef owner, Done closed) {
    system_.OpenInspector(owner, std::move(closed));
}

}  // namespace sl
