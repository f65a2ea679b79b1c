/*
 * Reads and advances the stored campaign index. The advance starts from the clamped read, so a
 * stored value outside the list is brought back inside before the step is taken.
 */
#include "missions/CampaignProgress.h"

#include <algorithm>

#include "missions/OWMission.h"
#include "platform/Preferences.h"
#include "profile/ProfileKeys.h"

namespace sl {

int32_t ReadCampaignIndex(const Preferences& prefs, const std::vector<OWMission>& missions) {
    // Must come before the clamp: an empty list would make last -1, and std::clamp is undefined
    // when its low bound exceeds its high one.
    if (missions.empty()) return 0;
    const auto last = static_cast<int32_t>(missions.size()) - 1;
    // With three missions a stored 7 reads as 2 and a stored -4 as 0.
    return std::clamp(prefs.GetInt(keys::OWMissioIndex), int32_t{0}, last);
}

CampaignAdvance AdvanceCampaignIndex(Preferences& prefs, const std::vector<OWMission>& missions) {
    if (missions.empty()) return CampaignAdvance::NoCampaign;
    const int32_t i = ReadCampaignIndex(prefs, missions);
    const bool final = missions[static_cast<size_t>(i)].isLastMission ||
                       i + 1 == static_cast<int32_t>(missions.size());
    if (final) {
        prefs.SetString(keys::StoryMode, "Completed");
        // Writes the clamped index back, so an out-of-range stored value is also corrected here.
        prefs.SetInt(keys::OWMissioIndex, i);
        return CampaignAdvance::Completed;
    }
    prefs.SetInt(keys::OWMissioIndex, i + 1);
    return CampaignAdvance::Advanced;
}

}  // namespace sl
