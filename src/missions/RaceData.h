#pragma once
// One race course of the city, as the race flow reads it: the AI's waypoint path, the course's
// arrows and barriers, the two start poses, the AI's braking zones and the checkpoint chain in
// driving order (the last one is the finish). The scene holds an array of them, indexed by the
// scenario index of a mission.

#include <string>
#include <vector>

#include "platform/Handle.h"

namespace sl {

struct RaceData {
    ObjectRef WaypointContainer;  // carries the TrackWaypoints; shown only during the race
    ObjectRef RaceIndicators;     // shown only during the race
    ObjectRef PlayerSpawn;
    ObjectRef AISpawn;
    ObjectRef BrakeZoneContainer;  // never shown or hidden by the race flow
    std::vector<ObjectRef> CheckpointTriggers;

    // The finish, or null for a course without checkpoints.
    GameObject* LastCheckpoint() const;
    // Names of the fields that hold no live reference ("CheckpointTriggers[3]"), for the
    // scene check.
    std::vector<std::string> MissingReferences() const;
};

}  // namespace sl
