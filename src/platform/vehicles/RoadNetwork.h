#pragma once
// The scene's road graph, on one object of the scene (the city builder fills it from data/).
// Navigation agents, the AI driver and the autopilot route over the first live one; a scene
// without one routes in straight lines.

#include "platform/Component.h"
#include "platform/vehicles/RoadGraph.h"

namespace sl {

class RoadNetwork : public Component {
public:
    RoadGraph graph;

    void OnEnable() override;
    void OnDisable() override;

    // The graph of the first live network, or null.
    static const RoadGraph* Find(World& world);
    // The route over the scene's graph, or the straight line without one.
    static Route RouteBetween(World& world, const Vec3& from, const Vec3& to);
};

}  // namespace sl
