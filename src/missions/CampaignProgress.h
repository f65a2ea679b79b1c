#pragma once
// The campaign's progress is the single integer "OWMissioIndex": the next mission of the list.
// Every reader and every writer goes through these two functions, so the index can never point
// past the list, however the profile was edited or the list shortened.
//
// Reading: the stored value clamped to the list (0 for an empty list). The stored value is not
// rewritten by a read.
// Advancing (a settled win, a step done without a finish screen): the mission marked last, or
// the list's final mission, completes the campaign: "StoryMode" = "Completed" and the index
// stays on it. Any other mission moves the index to the next one.

#include <cstdint>
#include <vector>

namespace sl {

class Preferences;
struct OWMission;

int32_t ReadCampaignIndex(const Preferences& prefs, const std::vector<OWMission>& missions);

enum class CampaignAdvance { Advanced, Completed, NoCampaign };
CampaignAdvance AdvanceCampaignIndex(Preferences& prefs, const std::vector<OWMission>& missions);

}  // namespace sl
