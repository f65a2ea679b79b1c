#pragma once
// "TestTrack": the proving ground (platform/vehicles/TestTrack.h) as a scene: the walled oval
// with its route, gates and grid from data/testtrack.json, the player's car on the pole slot
// and parked rivals behind it.

namespace sl {
class World;
}

namespace sl::content {

void BuildTestTrackScene(World& world);

}  // namespace sl::content
