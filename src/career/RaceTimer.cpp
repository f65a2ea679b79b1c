/*
 * Times a race from StartNow to StopTimer, refreshing the label and the millisecond count each
 * frame. Stopping keeps the count of the last update, and in a career race offers it as the best
 * time.
 */
#include "career/RaceTimer.h"

#include <algorithm>
#include <cmath>

#include "career/GameManager.h"
#include "platform/Preferences.h"
#include "platform/TextFormat.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/ui/Text.h"
#include "profile/ProfileKeys.h"

namespace sl {

// The last field is tenths, padded to two digits: 75.48 s reads 01:15:04. Negative times read as
// zero.
std::string RaceTimer::Format(float t) {
    const double s = std::max(0.0, static_cast<double>(t));
    return FormatComposite("{0:00}:{1:00}:{2:00}",
                           {std::floor(s / 60.0), std::floor(std::fmod(s, 60.0)), std::floor(std::fmod(s * 10.0, 10.0))});
}

void RaceTimer::StartNow() {
    start = true;
    starttime_ = GetTime().time;
    timecount = 0.0f;
    TimeMiliSec = 0;
}

void RaceTimer::Update() {
    if (!start) return;
    const float t = GetTime().time - starttime_;
    timecount = t;
    TimeMiliSec = static_cast<int32_t>(std::floor(static_cast<double>(t) * 1000.0));
    timeCounter_ = Format(t);
    if (Text* label = myTimerLabel.Get()) label->SetText(timeCounter_);
}

void RaceTimer::StopTimer() {
    // Read before start is cleared, so a second stop records nothing.
    const bool ran = start && TimeMiliSec > 0;
    start = false;
    if (!ran || !GetGameManager(GetWorld()).FromCareer()) return;
    RecordBestTime(Prefs(), TimeMiliSec);
}

void RaceTimer::RecordBestTime(Preferences& prefs, int32_t ms) {
    if (ms <= 0) return;
    // Lower is better: 58500 replaces 60000, while an equal or longer time is dropped.
    if (prefs.HasKey(keys::MissionTime) && prefs.GetInt(keys::MissionTime) <= ms) return;
    prefs.SetInt(keys::MissionTime, ms);
    prefs.Save();
}

}  // namespace sl
