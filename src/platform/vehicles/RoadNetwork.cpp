#include "platform/vehicles/RoadNetwork.h"

#include <algorithm>
#include <vector>

#include "platform/GameObject.h"
#include "platform/World.h"

namespace sl {

namespace {

// The live networks in the order they came alive; agents ask for the graph every time they plan.
struct LiveNetworks {
    std::vector<RoadNetwork*> list;
};

}  // namespace

void RoadNetwork::OnEnable() {
    GetWorld().Static<LiveNetworks>().list.push_back(this);
}

void RoadNetwork::OnDisable() {
    auto& list = GetWorld().Static<LiveNetworks>().list;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

const RoadGraph* RoadNetwork::Find(World& world) {
    for (RoadNetwork* n : world.Static<LiveNetworks>().list)
        if (!n->graph.Empty()) return &n->graph;
    return nullptr;
}

Route RoadNetwork::RouteBetween(World& world, const Vec3& from, const Vec3& to) {
    if (const RoadGraph* g = Find(world)) return g->FindRoute(from, to);
    Route r = RoadGraph().FindRoute(from, to);
    r.found = true;  // no roads to keep to: the straight line is the route
    return r;
}

}  // namespace sl
