#pragma once
// A driver for drift runs, for the autopilot, the tests and the skill table: it makes the start
// (handbrake, burnout, handbrake on green) and then either drives the corners (taps in the
// Perfect entry and exit zones, holds the gauge's needle in its band) or leaves them alone.

#include <cstdint>
#include <string>

#include "career/DriftRun.h"

namespace sl {

enum class DriftStyle { Perfect, Idle };

class DriftPilot {
public:
    explicit DriftPilot(DriftStyle style) : style_(style) {}
    DriftInput Decide(const DriftRun& run);

private:
    DriftStyle style_;
    bool handbrakeDown_ = false;
    bool driftDown_ = false;
};

struct DriftRunOutcome {
    bool playerWin = false;
    bool failed = false;
    bool finished = false;
    float playerTime = 0;  // run time when the player reached the end (0 if never)
    float seconds = 0;     // game time played
    int32_t stylePoints = 0;
    SkillLevel skill = SkillLevel::Master;
};

// Plays one run to its hand-over (or a time limit) at a fixed frame step.
DriftRunOutcome PlayDriftRun(DriftRun& run, DriftPilot& pilot, float dt = 1.0f / 64.0f, float limit = 90.0f);

}  // namespace sl
