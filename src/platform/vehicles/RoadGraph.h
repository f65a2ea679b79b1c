#pragma once
// The city's roads as a graph: nodes at junctions and bends, edges along the lanes (two-way
// unless marked one-way). A route runs from any point to any point: each end is projected onto
// its nearest edge and joined to that edge's ends, so a car in mid-block neither backtracks to
// a junction behind it nor skips the last half-block. A* with the straight-line heuristic;
// ties break by node index, so the same query always gives the same route.
//
// Data (JSON): {"nodes": [[x, y, z], ...], "edges": [[a, b], {"a": 1, "b": 2, "oneWay": true,
// "weight": 1.5}, ...]}. An edge's cost is its length times its weight (>= 1: a slow road).

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/Math.h"

namespace sl {

struct Route {
    bool found = false;
    std::vector<Vec3> points;  // from the start point to the end point, in order
    float length = 0.0f;       // along the points
    float cost = 0.0f;         // along the lanes, by edge weight (the ends' off-road legs excluded)
    std::vector<int> nodes;    // graph nodes passed, in order
};

class RoadGraph {
public:
    struct Edge {
        int a = 0, b = 0;
        bool oneWay = false;  // only a -> b
        float weight = 1.0f;
    };

    int AddNode(const Vec3& p);
    // Returns the edge index, or -1 for a bad node index or a loop edge.
    int AddEdge(int a, int b, bool oneWay = false, float weight = 1.0f);
    void Clear();

    // Replaces the graph with the data; on an error leaves it empty and says why.
    bool Load(const nlohmann::json& data, std::string* error = nullptr);
    // A rectangular street grid: cols x rows junctions, spacing apart, all two-way.
    static RoadGraph Grid(const Vec3& origin, int cols, int rows, float spacing);

    size_t NodeCount() const { return nodes_.size(); }
    size_t EdgeCount() const { return edges_.size(); }
    const Vec3& Node(int i) const { return nodes_[static_cast<size_t>(i)]; }
    const Edge& GetEdge(int i) const { return edges_[static_cast<size_t>(i)]; }
    bool Empty() const { return nodes_.empty(); }

    int NearestNode(const Vec3& p) const;
    // Nearest point on any edge; -1 when there are no edges.
    int NearestEdge(const Vec3& p, Vec3* onEdge = nullptr) const;

    // Shortest route; without edges (or nodes) it is the straight line. found is false when the
    // end cannot be reached along the lanes (one-way streets), and the points are then the
    // straight line too, so a caller always has somewhere to go.
    Route FindRoute(const Vec3& from, const Vec3& to) const;

private:
    struct Link {
        int to;
        int edge;
    };
    std::vector<Vec3> nodes_;
    std::vector<Edge> edges_;
    std::vector<std::vector<Link>> out_;  // outgoing lanes per node
};

}  // namespace sl
