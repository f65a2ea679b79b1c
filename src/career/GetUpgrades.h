#pragma once
// Career upgrades on an event car. The career shop adds 5 to the car's stored acceleration
// total ("<CarName>DefaultAccel") per step bought; the step is (stored - DefaultAccel) / 5 in
// whole steps, and steps 1 to 9 add that row of the car's tables: to a drag car its needle
// climb (MeterUp) and every gear's speed. Applied when the car wakes, before the meters and
// the opponent copy from it.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace sl {

class GetUpgrades : public Component {
public:
    std::string CarName;
    float DefaultAccel = 0.0f;  // the car's authored acceleration total
    float CurrentAccel = 0.0f;  // the stored total
    bool isDrift = false;
    // Rows by upgrade step 0..9.
    std::vector<int32_t> MeterUp;
    std::vector<std::vector<int32_t>> gearSpeed;
    std::vector<float> CarSpeed;
    std::vector<float> DriftSpeed;

    void Awake() override;

    // The step the stored total gives (0 when nothing was bought).
    int32_t Step() const { return step_; }

private:
    float AccelDifference = 0.0f;
    int32_t step_ = 0;
};

}  // namespace sl
