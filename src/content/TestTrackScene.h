#pragma once
// "TestTrack": the proving ground (content/TestTrack.h) as a scene: the walled oval
// with its route, gates and grid from data/testtrack.json, the player's car on the pole slot
// and parked rivals behind it.

#include <string_view>

namespace sl {
class World;
}

namespace sl::content {

void BuildTestTrackScene(World& world);
// The same from the file's text. Text that is not a JSON object gives the built-in layout and
// cars; a value of the wrong type or out of range keeps its default, with a log line.
void BuildTestTrackSceneFrom(World& world, std::string_view jsonText);

}  // namespace sl::content
