/*
 * Gives every load a number that travels with its callback; an answer is kept only while its
 * number is still the current one.
 */
#include "ads/AdSlot.h"

#include "ads/AdNetworks.h"
#include "platform/World.h"
#include "platform/ads/AdsSystem.h"

namespace sl {

void AdSlot::Load(World& world, const char* network, AdFormat format, const std::string& unitId,
                  ObjectRef owner, Done done) {
    Release();
    // On a fresh slot Release moves the counter to 1 and this line to 2. A later Release makes it
    // 3, so the answer tagged 2 is destroyed and its done never runs.
    const uint64_t generation = ++generation_;
    loading_ = true;
    startedAt_ = world.GetTime().unscaledTime;
    GetAds(world).Network(network).Load(
        format, unitId, owner, [this, generation, done = std::move(done)](AdPtr loaded, std::optional<AdError> error) {
            if (generation != generation_) {
                if (loaded) loaded->Destroy();
                return;
            }
            loading_ = false;
            ad = std::move(loaded);
            if (done) done(ad, error);
        });
}

bool AdSlot::IsLoading(const World& world) const {
    return loading_ && world.GetTime().unscaledTime - startedAt_ < adnet::kLoadTimeout;
}

void AdSlot::Release() {
    if (ad) ad->Destroy();
    ad.reset();
    loading_ = false;
    ++generation_;
}

}  // namespace sl
