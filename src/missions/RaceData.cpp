/*
 * Reads a course's handles without changing them, to find its finish and to list the fields that
 * lead to no object.
 */
#include "missions/RaceData.h"

#include "platform/GameObject.h"

namespace sl {

GameObject* RaceData::LastCheckpoint() const {
    return CheckpointTriggers.empty() ? nullptr : CheckpointTriggers.back().Get();
}

std::vector<std::string> RaceData::MissingReferences() const {
    std::vector<std::string> out;
    auto check = [&out](const ObjectRef& r, std::string name) {
        if (!r) out.push_back(std::move(name));
    };
    check(WaypointContainer, "WaypointContainer");
    check(RaceIndicators, "RaceIndicators");
    check(PlayerSpawn, "PlayerSpawn");
    check(AISpawn, "AISpawn");
    check(BrakeZoneContainer, "BrakeZoneContainer");
    // The loop below would pass over an empty chain in silence, so it is reported here under the
    // bare name; a dead third entry reads "CheckpointTriggers[2]".
    if (CheckpointTriggers.empty()) out.push_back("CheckpointTriggers");
    for (size_t i = 0; i < CheckpointTriggers.size(); ++i)
        check(CheckpointTriggers[i], "CheckpointTriggers[" + std::to_string(i) + "]");
    return out;
}

}  // namespace sl
