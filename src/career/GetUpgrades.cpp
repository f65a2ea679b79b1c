/*
 * Works out the upgrade step from the stored acceleration total and adds that step's table rows to
 * the drag car on the same object.
 */
#include "career/GetUpgrades.h"

#include <cmath>

#include "career/Qz_DragCarController.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/SceneOps.h"
#include "profile/ProfileKeys.h"

namespace sl {

void GetUpgrades::Awake() {
    CurrentAccel = Prefs().GetFloat(keys::CarKey(CarName, keys::car::DefaultAccel), 0.0f);
    AccelDifference = CurrentAccel - DefaultAccel;
    // The fraction is dropped before the whole-number division: a difference of 12.5 becomes 12,
    // then step 2. The 1e6 bound keeps the cast within int32_t; a NaN fails the test and gives 0.
    step_ = std::fabs(AccelDifference) < 1e6f ? static_cast<int32_t>(AccelDifference) / 5 : 0;
    if (step_ < 1 || step_ > 9) return;
    const size_t step = static_cast<size_t>(step_);
    Qz_DragCarController* car = GetComponent<Qz_DragCarController>();
    if (isDrift || !car) return;  // the drift cars read their rows themselves
    if (InRange(step_, MeterUp.size())) car->MeterUp += MeterUp[step];
    if (InRange(step_, gearSpeed.size())) {
        const std::vector<int32_t>& row = gearSpeed[step];
        for (size_t i = 0; i < car->GearSpeed.size() && i < row.size(); ++i) car->GearSpeed[i] += row[i];
    }
    GetLog().Write("GetUpgrades: " + CarName + " at upgrade step " + std::to_string(step_));
}

}  // namespace sl
