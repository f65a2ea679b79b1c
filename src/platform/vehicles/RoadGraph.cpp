/*
 * Holds a road graph and searches it for the cheapest route between two free points. Nodes, edges
 * and per-node outgoing links are parallel index-based arrays, filled by AddNode and AddEdge
 * whether the graph comes from JSON or from Grid. FindRoute projects both ends onto their nearest
 * edges, treats the projections as two temporary nodes, and runs A* over the links. Where no route
 * exists it hands back a straight line instead.
 */
#include "platform/vehicles/RoadGraph.h"

#include <limits>
#include <queue>

#include <nlohmann/json.hpp>

namespace sl {

namespace {

// Projects p onto the line, then clamps the fraction to the segment. From (0, 0, 0) to (10, 0, 0),
// p = (4, 0, 3) gives 40 / 100 = 0.4 and the point (4, 0, 0). A segment of zero length yields a.
Vec3 ClosestOnSegment(const Vec3& a, const Vec3& b, const Vec3& p, float* t) {
    const Vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    float u = len2 > 0.0f ? glm::dot(p - a, ab) / len2 : 0.0f;
    u = Clamp01(u);
    if (t) *t = u;
    return a + ab * u;
}

// Skips a point that repeats the last one, so FindRoute can push an end and its projection without
// checking whether they coincide.
void PushPoint(std::vector<Vec3>& pts, const Vec3& p) {
    if (pts.empty() || Distance(pts.back(), p) > 1e-3f) pts.push_back(p);
}

// Leaves found as Route initialises it; only a completed search sets it to true.
Route Straight(const Vec3& from, const Vec3& to) {
    Route r;
    PushPoint(r.points, from);
    PushPoint(r.points, to);
    r.length = Distance(from, to);
    return r;
}

}  // namespace

// out_ grows with nodes_, so one index serves both.
int RoadGraph::AddNode(const Vec3& p) {
    nodes_.push_back(p);
    out_.emplace_back();
    return static_cast<int>(nodes_.size()) - 1;
}

// Returns the edge index, or -1 for an index out of range or an edge from a node to itself.
// Weights below 1 are raised to 1 because the search estimates remaining cost by plain distance,
// and a cheaper edge would make that estimate too high.
int RoadGraph::AddEdge(int a, int b, bool oneWay, float weight) {
    const int n = static_cast<int>(nodes_.size());
    if (a < 0 || b < 0 || a >= n || b >= n || a == b) return -1;
    const int e = static_cast<int>(edges_.size());
    edges_.push_back({a, b, oneWay, std::max(weight, 1.0f)});
    // Each link also stores its edge, which is where the search reads the weight. A one-way edge
    // gets only the link from a to b.
    out_[static_cast<size_t>(a)].push_back({b, e});
    if (!oneWay) out_[static_cast<size_t>(b)].push_back({a, e});
    return e;
}

void RoadGraph::Clear() {
    nodes_.clear();
    edges_.clear();
    out_.clear();
}

// Replaces the whole graph. Any failure clears it again, so a caller is left with either a
// complete graph or an empty one. Nodes are read first because AddEdge checks its ends against
// them.
bool RoadGraph::Load(const nlohmann::json& data, std::string* error) {
    Clear();
    auto fail = [&](const std::string& why) {
        Clear();
        if (error) *error = why;
        return false;
    };
    if (!data.is_object() || !data.contains("nodes") || !data["nodes"].is_array())
        return fail("road graph: no \"nodes\" array");
    for (const auto& n : data["nodes"]) {
        if (!n.is_array() || n.size() != 3 || !n[0].is_number() || !n[1].is_number() ||
            !n[2].is_number())
            return fail("road graph: node " + std::to_string(nodes_.size()) + " is not [x, y, z]");
        AddNode({n[0].get<float>(), n[1].get<float>(), n[2].get<float>()});
    }
    if (data.contains("edges")) {
        if (!data["edges"].is_array()) return fail("road graph: \"edges\" is not an array");
        size_t i = 0;
        for (const auto& e : data["edges"]) {
            int a = -1, b = -1;
            bool oneWay = false;
            float weight = 1.0f;
            if (e.is_array() && e.size() == 2 && e[0].is_number_integer() &&
                e[1].is_number_integer()) {
                a = e[0].get<int>();
                b = e[1].get<int>();
            } else if (e.is_object() && e.contains("a") && e.contains("b") &&
                       e["a"].is_number_integer() && e["b"].is_number_integer() &&
                       (!e.contains("oneWay") || e["oneWay"].is_boolean()) &&
                       (!e.contains("weight") || e["weight"].is_number())) {
                a = e["a"].get<int>();
                b = e["b"].get<int>();
                if (e.contains("oneWay")) oneWay = e["oneWay"].get<bool>();
                if (e.contains("weight")) weight = e["weight"].get<float>();
            } else {
                return fail("road graph: edge " + std::to_string(i) + " is not [a, b] or {a, b}");
            }
            // AddEdge does the range check, so indices are not tested while parsing.
            if (AddEdge(a, b, oneWay, weight) < 0)
                return fail("road graph: edge " + std::to_string(i) + " joins bad nodes " +
                            std::to_string(a) + " and " + std::to_string(b));
            ++i;
        }
    }
    return true;
}

// Nodes are numbered row by row along x, so with 3 columns row 1, column 2 is node 5. Each node
// links only to the next column and the next row, which joins every neighbouring pair once: 3 by 2
// gives 7 edges.
RoadGraph RoadGraph::Grid(const Vec3& origin, int cols, int rows, float spacing) {
    RoadGraph g;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            g.AddNode(origin +
                      Vec3(static_cast<float>(c) * spacing, 0.0f, static_cast<float>(r) * spacing));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const int i = r * cols + c;
            if (c + 1 < cols) g.AddEdge(i, i + 1);
            if (r + 1 < rows) g.AddEdge(i, i + cols);
        }
    return g;
}

// Compares squared distances, which order the same way without a root. Ties go to the lower index,
// and an empty graph gives -1.
int RoadGraph::NearestNode(const Vec3& p) const {
    int best = -1;
    float bestD = 0.0f;
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const float d = glm::dot(nodes_[i] - p, nodes_[i] - p);
        if (best < 0 || d < bestD) {
            best = static_cast<int>(i);
            bestD = d;
        }
    }
    return best;
}

// onEdge is written only when an edge was found, so check the result before using it.
int RoadGraph::NearestEdge(const Vec3& p, Vec3* onEdge) const {
    int best = -1;
    float bestD = 0.0f;
    Vec3 bestP{0};
    for (size_t i = 0; i < edges_.size(); ++i) {
        const Vec3 q = ClosestOnSegment(nodes_[static_cast<size_t>(edges_[i].a)],
                                        nodes_[static_cast<size_t>(edges_[i].b)], p, nullptr);
        const float d = glm::dot(q - p, q - p);
        if (best < 0 || d < bestD) {
            best = static_cast<int>(i);
            bestD = d;
            bestP = q;
        }
    }
    if (onEdge && best >= 0) *onEdge = bestP;
    return best;
}

Route RoadGraph::FindRoute(const Vec3& from, const Vec3& to) const {
    Vec3 ps, pg;
    const int es = NearestEdge(from, &ps);
    const int eg = NearestEdge(to, &pg);
    if (es < 0 || eg < 0) return Straight(from, to);

    const int n = static_cast<int>(nodes_.size());
    const int S = n, G = n + 1;  // the two projected ends, as extra nodes
    const Edge& se = edges_[static_cast<size_t>(es)];
    const Edge& ge = edges_[static_cast<size_t>(eg)];
    float tS = 0.0f, tG = 0.0f;
    // Repeats the projection to get the fraction along each edge, which the same-edge direction
    // test needs.
    ClosestOnSegment(nodes_[static_cast<size_t>(se.a)], nodes_[static_cast<size_t>(se.b)], from,
                     &tS);
    ClosestOnSegment(nodes_[static_cast<size_t>(ge.a)], nodes_[static_cast<size_t>(ge.b)], to, &tG);

    // An end that sits on a node may leave or enter through that node whatever the lane says.
    const bool startAtA = Distance(ps, nodes_[static_cast<size_t>(se.a)]) < 1e-4f;
    const bool goalAtB = Distance(pg, nodes_[static_cast<size_t>(ge.b)]) < 1e-4f;
    auto pos = [&](int i) -> const Vec3& {
        return i == S ? ps : i == G ? pg : nodes_[static_cast<size_t>(i)];
    };
    // Links out of the start: along its edge to either end the lanes allow, or straight to the
    // goal when both lie on the same edge in a permitted direction.
    auto neighbours = [&](int i, std::vector<std::pair<int, float>>& out) {
        out.clear();
        if (i == G) return;
        if (i == S) {
            // Leaving towards b needs no check, since every edge may be driven from a to b.
            out.push_back({se.b, Distance(ps, nodes_[static_cast<size_t>(se.b)]) * se.weight});
            if (!se.oneWay || startAtA)
                out.push_back({se.a, Distance(ps, nodes_[static_cast<size_t>(se.a)]) * se.weight});
            // On a one-way edge the goal must not lie behind the start. Starting at 0.7 with the
            // goal at 0.3, the route has to leave through b and come round to a.
            if (es == eg && (!se.oneWay || tG >= tS))
                out.push_back({G, Distance(ps, pg) * se.weight});
            return;
        }
        for (const Link& l : out_[static_cast<size_t>(i)])
            out.push_back(
                {l.to, Distance(nodes_[static_cast<size_t>(i)], nodes_[static_cast<size_t>(l.to)]) *
                           edges_[static_cast<size_t>(l.edge)].weight});
        // Into the goal from the ends of its edge, in the directions its lanes run.
        if (i == ge.a)
            out.push_back({G, Distance(nodes_[static_cast<size_t>(ge.a)], pg) * ge.weight});
        if (i == ge.b && (!ge.oneWay || goalAtB))
            out.push_back({G, Distance(nodes_[static_cast<size_t>(ge.b)], pg) * ge.weight});
    };

    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> g(static_cast<size_t>(n + 2), inf);
    std::vector<int> parent(static_cast<size_t>(n + 2), -1);
    std::vector<char> closed(static_cast<size_t>(n + 2), 0);
    using Item = std::pair<float, int>;  // f, node: smaller f first, then smaller index
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    g[static_cast<size_t>(S)] = 0.0f;
    open.push({Distance(ps, pg), S});
    std::vector<std::pair<int, float>> nb;
    while (!open.empty()) {
        const int cur = open.top().second;
        open.pop();
        // A node is queued again whenever a cheaper way to it turns up, so older entries surface
        // later and are dropped here.
        if (closed[static_cast<size_t>(cur)]) continue;
        closed[static_cast<size_t>(cur)] = 1;
        // Stops when the goal is taken from the queue, not when it is first reached, because a
        // cheaper way could still be waiting.
        if (cur == G) break;
        neighbours(cur, nb);
        for (const auto& [next, cost] : nb) {
            const float ng = g[static_cast<size_t>(cur)] + cost;
            if (ng < g[static_cast<size_t>(next)]) {
                g[static_cast<size_t>(next)] = ng;
                parent[static_cast<size_t>(next)] = cur;
                // Straight-line distance never exceeds the true remaining cost, as weights are at
                // least 1, so the first way to close a node is the cheapest.
                open.push({ng + Distance(pos(next), pg), next});
            }
        }
    }
    if (!closed[static_cast<size_t>(G)]) return Straight(from, to);

    std::vector<int> chain;
    // The start keeps parent -1, which ends the walk. The chain runs from goal to start and is
    // read backwards below.
    for (int i = G; i >= 0; i = parent[static_cast<size_t>(i)]) chain.push_back(i);
    Route r;
    r.found = true;
    // Cost covers only the weighted travel on the graph, while length also counts the stretches to
    // and from the road. Starting 3 off an edge, driving 10 at weight 2 and ending 4 off gives
    // cost 20 and length 17.
    r.cost = g[static_cast<size_t>(G)];
    PushPoint(r.points, from);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        PushPoint(r.points, pos(*it));
        // The temporary ends have no index in the graph, so they appear in points but not in
        // nodes.
        if (*it != S && *it != G) r.nodes.push_back(*it);
    }
    PushPoint(r.points, to);
    for (size_t i = 1; i < r.points.size(); ++i) r.length += Distance(r.points[i - 1], r.points[i]);
    return r;
}

}  // namespace sl
