#pragma once
// The event's race clock: from StartNow it shows "{0:00}:{1:00}:{2:00}" (whole minutes, seconds
// and tenths of game time). StopTimer of a run started from the career screens keeps the best
// whole-millisecond time in "MissionTime": only a run that was started and has run records one,
// and only a strictly smaller time replaces the stored one.

#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class Preferences;
class Text;

class RaceTimer : public Component {
public:
    float timecount = 0.0f;
    bool start = false;
    int32_t TimeMiliSec = 0;
    Ref<Text> myTimerLabel;

    void Update() override;
    void StartNow();
    void StopTimer();

    // The label's text for t seconds.
    static std::string Format(float t);
    // Keeps ms in "MissionTime" when it beats the stored time (or none is stored).
    static void RecordBestTime(Preferences& prefs, int32_t ms);

private:
    float starttime_ = 0.0f;
    std::string timeCounter_;
};

}  // namespace sl
