/*
 * Runs the watch as a chain of short sequences: each Compare that does not give up starts the next
 * through CheckReset and AutoReset, which store the newest handle in watch_ for StartReset to
 * stop.
 */
#include "missions/OWCarAIReset.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/vehicles/AIDriver.h"
#include "platform/vehicles/VehicleController.h"

namespace sl {

namespace {

Vec3 Truncated(const Vec3& p) { return {std::trunc(p.x), std::trunc(p.y), std::trunc(p.z)}; }

}  // namespace

void OWCarAIReset::StartReset() {
    StopSequence(watch_);
    gaveUp_ = false;
    watch_ = StartSequence(FirstCheck());
}

void OWCarAIReset::AutoReset(Vec3 position) { watch_ = StartSequence(Compare(Truncated(position))); }

void OWCarAIReset::CheckReset() { AutoReset(GetTransform().GetPosition()); }

bool OWCarAIReset::WantsToDrive() const {
    if (isCop)
        if (const auto* driver = GetComponent<AIDriver>(); driver && driver->chaseTarget) return true;
    const auto* car = GetComponent<VehicleController>();
    return car && car->CanControl();
}

Sequence OWCarAIReset::FirstCheck() {
    co_await WaitSeconds(kFirstCheckDelay);
    AutoReset(GetTransform().GetPosition());
}

Sequence OWCarAIReset::Compare(Vec3 kept) {
    co_await WaitSeconds(kCheckInterval);
    if (Truncated(GetTransform().GetPosition()) == kept) {
        if (!WantsToDrive()) {
            // Returning before CheckReset breaks the chain, so nothing more is checked until a new
            // watch starts.
            gaveUp_ = true;
            co_return;
        }
        if (auto* car = GetComponent<VehicleController>()) car->ResetCar();
        ++resets_;
    }
    CheckReset();
}

}  // namespace sl
