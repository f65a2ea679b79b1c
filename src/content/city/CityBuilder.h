#pragma once
// Builds the open world's city into a world from its data: ground, roads with lane markings,
// blocks of buildings, parks and boundary walls; start points, mission points, the repair point,
// delivery routes, police points and cargo; the race courses; the garage set with its cameras
// and sign; the fly-over path; the road graph; the player cars and the AI car templates. The
// whole city wakes together when the builder returns, then it checks its own references.

#include "content/city/CityData.h"
#include "content/city/CityLayout.h"

namespace sl::content {

CityLayout BuildCity(World& world, const CityData& data);
// From data/city.json; a file that cannot be read logs its one message and builds nothing.
CityLayout BuildCity(World& world);

}  // namespace sl::content
