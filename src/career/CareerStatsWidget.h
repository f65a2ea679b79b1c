#pragma once
// A small card of the player's career: rank, style points and the events won across both
// lines, read from the profile whenever it shows.

#include "career/CareerEvents.h"
#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class Text;

class CareerStatsWidget : public Component {
public:
    CareerLines Lines;
    Ref<Text> RankLabel, PointsLabel, WonLabel;

    void OnEnable() override;
    // Events won out of all events.
    int32_t Won() const;
};

}  // namespace sl
