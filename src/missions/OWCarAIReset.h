#pragma once
// The stuck-car watchdog of an AI car. Ten seconds after the car is enabled it notes where the
// car stands, with every coordinate truncated to a whole number, and looks again three seconds
// later. If the car has not left that whole-number cell it is stuck: a car that is trying to
// drive (its control is on, or it is a police car chasing someone) is set upright at rest
// where it stands and watched on; one that is not trying is left alone for good. A car that
// moved is watched on from where it is.
//
// Each enabling starts a new watch; hiding the car ends it. The three steps may be overridden.

#include "platform/Component.h"
#include "platform/Math.h"

namespace sl {

class OWCarAIReset : public Component {
public:
    static constexpr float kFirstCheckDelay = 10.0f;
    static constexpr float kCheckInterval = 3.0f;

    bool isCop = false;

    // Starts the watch: after the first delay, AutoReset from where the car stands.
    virtual void StartReset();
    // Keeps position (truncated) and compares it with the car's after the check interval.
    virtual void AutoReset(Vec3 position);
    // The next comparison, from where the car is now.
    virtual void CheckReset();

    // The watch has given up on this car (it was stuck and not trying to drive).
    bool GaveUp() const { return gaveUp_; }
    int ResetCount() const { return resets_; }

    void OnEnable() override { StartReset(); }

protected:
    // Whether a stuck car is still trying to drive, so a reset is worth it.
    bool WantsToDrive() const;

private:
    Sequence FirstCheck();
    Sequence Compare(Vec3 kept);

    SequenceHandle watch_;
    bool gaveUp_ = false;
    int resets_ = 0;
};

}  // namespace sl
