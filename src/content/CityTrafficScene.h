#pragma once
// "CityTraffic": the city with thirteen cars driving it: the player's car on the autopilot
// along a course and twelve AI cars on the three courses. No menus, no missions: a scene for
// watching the city move and for measuring a busy city frame (window and benchmarks).

namespace sl {
class World;
}

namespace sl::content {

void BuildCityTrafficScene(World& world);

}  // namespace sl::content
