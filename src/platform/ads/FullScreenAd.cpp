/*
 * Keeps one video's identity and state, and passes showing and taking down to the ad system, a
 * friend class with access to both. With a null system, Show does nothing.
 */
#include "platform/ads/FullScreenAd.h"

#include "platform/ads/AdsSystem.h"

namespace sl {

FullScreenAd::FullScreenAd(AdsSystem* system, uint64_t id, std::string network, std::string unitId,
                           AdFormat format, ObjectRef owner)
    : system_(system),
      id_(id),
      network_(std::move(network)),
      unitId_(std::move(unitId)),
      format_(format),
      owner_(owner) {}

void FullScreenAd::Show() {
    if (system_) system_->Show(*this);
}

void FullScreenAd::Destroy() {
    if (state_ == State::Destroyed) return;
    // Release runs before the state changes, so the system still sees whether this video was
    // Showing or only Loaded.
    if (system_) system_->Release(*this);
    state_ = State::Destroyed;
}

std::string FullScreenAd::ResponseInfo() const {
    return "{ network: " + network_ + ", unit: " + unitId_ + ", format: " + ToString(format_) +
           ", ad: " + std::to_string(id_) + " }";
}

const char* ToString(AdFormat format) {
    return format == AdFormat::Rewarded ? "rewarded" : "interstitial";
}

const char* ToString(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown: return "unknown";
        case ConsentStatus::NotRequired: return "not required";
        case ConsentStatus::Required: return "required";
        case ConsentStatus::Obtained: return "obtained";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "unknown";
}

}  // namespace sl
