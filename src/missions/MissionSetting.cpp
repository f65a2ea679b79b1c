/*
 * Moves the stored campaign index and sets the marker key together; a profile that fails a check
 * gets no marker and is checked again next time.
 */
#include "missions/MissionSetting.h"

#include "platform/Preferences.h"
#include "profile/ProfileKeys.h"

namespace sl {

bool MissionSetting::Apply(Preferences& prefs) {
    if (prefs.HasKey(keys::MissionReset)) return false;
    if (prefs.GetInt(keys::OWMissioIndex) <= 1) return false;
    if (prefs.HasKey(keys::MapEnabled) || !prefs.HasKey(keys::GarageVisited)) return false;
    prefs.SetInt(keys::OWMissioIndex, kMapUnlockMission);
    prefs.SetInt(keys::MissionReset, 1);
    return true;
}

}  // namespace sl
