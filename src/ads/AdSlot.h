#pragma once
// One ad slot of a controller: empty, loading or loaded. Only the answer to the latest load
// counts: an older answer that arrives late is released at once, so a slow network can never
// put a stale video into the slot.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/Handle.h"
#include "platform/ads/FullScreenAd.h"

namespace sl {

class World;

class AdSlot {
public:
    using Done = std::function<void(const AdPtr& ad, const std::optional<AdError>& error)>;

    // The loaded video, or none.
    AdPtr ad;

    // Releases what the slot holds and asks the network for a video of the unit. On success
    // the slot holds it before done runs; done runs for this load only.
    void Load(World& world, const char* network, AdFormat format, const std::string& unitId,
              ObjectRef owner, Done done);
    // A load is in flight and has not run past adnet::kLoadTimeout.
    bool IsLoading(const World& world) const;
    // Holds a video that can be shown.
    bool IsReady() const { return ad && ad->CanShowAd(); }
    bool IsShowing() const { return ad && ad->IsShowing(); }
    // Releases the video (if any) and forgets a load in flight.
    void Release();

private:
    uint64_t generation_ = 0;
    bool loading_ = false;
    double startedAt_ = 0.0;
};

}  // namespace sl
