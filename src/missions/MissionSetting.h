#pragma once
// A one-time correction of old profiles: a profile that went past the map-unlock step before
// the step existed (index above 1, the garage visited, the map never opened) is sent back to
// it, campaign mission 2, once. The splash screen makes the same check through Apply.

#include <cstdint>

#include "platform/Component.h"

namespace sl {

class MissionSetting : public Component {
public:
    // The campaign mission that unlocks the map.
    static constexpr int32_t kMapUnlockMission = 2;

    void Awake() override { Apply(Prefs()); }

    // Returns whether it moved the index.
    static bool Apply(Preferences& prefs);
};

}  // namespace sl
