#include "platform/vehicles/VehicleTuning.h"

namespace sl {

const std::vector<DrivingPreset>& DefaultDrivingPresets() {
    static const std::vector<DrivingPreset> presets = [] {
        std::vector<DrivingPreset> p(6);
        p[0] = {"Comfort", 1.0f, 1.05f, 0.9f, 1.3f, 0.4f, 0.0f, 0.0f, true, true, true};
        p[1] = {"Sport", 1.05f, 1.0f, 1.05f, 0.8f, 0.35f, 0.0f, 0.0f, true, true, true};
        p[2] = {"Race", 1.15f, 1.15f, 0.95f, 1.1f, 0.4f, 0.0f, 0.0f, true, true, true};
        p[3] = {"Muscle", 1.0f, 0.88f, 0.95f, 0.7f, 0.3f, 0.1f, 0.0f, false, true, true};
        p[4] = {"Drift", 1.0f, 0.62f, 1.15f, 0.35f, 0.25f, 0.5f, 0.6f, false, true, true};
        p[5] = {"Street", 1.0f, 1.0f, 1.0f, 1.0f, 0.35f, 0.0f, 0.0f, true, true, true};
        return p;
    }();
    return presets;
}

}  // namespace sl
