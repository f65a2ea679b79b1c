/*
 * Fills the career card's labels from the saved profile and counts the won events afresh each time
 * it is enabled.
 */
#include "career/CareerStatsWidget.h"

#include <string>

#include "platform/Preferences.h"
#include "platform/SceneOps.h"
#include "platform/World.h"
#include "profile/ProfileKeys.h"

namespace sl {

int32_t CareerStatsWidget::Won() const {
    int32_t won = 0;
    // False takes the drag line, true the drift line; together they match the total shown after
    // the slash.
    for (const bool drift : {false, true})
        for (const CareerEvent& e : Lines.Line(drift)) won += IsWon(Prefs(), e) ? 1 : 0;
    return won;
}

void CareerStatsWidget::OnEnable() {
    const Preferences& prefs = Prefs();
    SetText(RankLabel, std::to_string(prefs.GetInt(keys::CurrentRank)));
    SetText(PointsLabel, std::to_string(prefs.GetInt(keys::TotalPoints)));
    SetText(WonLabel, std::to_string(Won()) + " / " + std::to_string(Lines.drag.size() + Lines.drift.size()));
}

}  // namespace sl
