#pragma once
// The results screen ("Stats"), opened through "Loading" when an event ends: the verdict, the
// prize counted up from 0 after a short delay (a won event only; the count ends on the prize),
// the race time once the delay has passed, the event's style points and the career's total
// (the event's points are added to "TotalPoints" as the screen opens). Continue settles the
// event (CareerEvents.h: the payout and the line moved on) and goes on through "Loading".

#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class Text;

class StatsScreen : public Component {
public:
    static constexpr int32_t kCountStep = 5;          // dollars per step
    static constexpr float kCountInterval = 0.0005f;  // seconds per step

    Ref<Text> RaceStatus;
    Ref<Text> MoneyLabel;
    Ref<Text> TimeLabel;
    Ref<Text> PointsLabel;
    Ref<Text> StylePointsLabel;
    float myDelay = 1.0f;

    bool Win = false;
    int32_t Target = 0;   // the prize being counted to
    int32_t Shown = 0;

    void Awake() override;
    void Update() override;
    void Continue();      // the continue button

private:
    float elapsed_ = 0.0f;
    float counted_ = 0.0f;   // time already turned into steps
    std::string time_;
};

}  // namespace sl
