// Race courses. A course is a list of junctions joined by straight runs of open street. The
// start line lies startOffset metres along the first leg, with the player's car in the right
// lane and the AI's in the left; the AI's waypoints run from the start line along the road
// centres, a waypoint at every corner and at most waypointSpacing apart on the straights. The
// checkpoints split the course into equal lengths, the last one on the final junction.
//
// Each course object holds WaypointContainer, RaceIndicators (corner arrows and barriers across
// every street the course does not use at the junctions it passes), PlayerSpawn, AISpawn,
// BrakeZoneContainer (a point before each corner) and CheckpointTriggers/Checkpoint0..n.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "content/city/CityBuild.h"
#include "platform/physics/Collider.h"
#include "platform/vehicles/IndicatorTarget.h"
#include "platform/vehicles/TrackWaypoints.h"

namespace sl::content::city_detail {

namespace {

std::string Numbered(const char* name, size_t i) {
    return name + std::to_string(i);
}

struct Step {
    int di = 0, dj = 0;
    bool operator<(const Step& o) const { return di != o.di ? di < o.di : dj < o.dj; }
    bool operator==(const Step&) const = default;
    Step Back() const { return {-di, -dj}; }
};

Step Toward(GridNode a, GridNode b) {
    return {(b.i > a.i) - (b.i < a.i), (b.j > a.j) - (b.j < a.j)};
}

Vec3 Direction(Step s) {
    return {static_cast<float>(s.di), 0.0f, static_cast<float>(s.dj)};
}

GameObject& Gate(CityBuild& b, std::string name, GameObject& parent, const Vec3& at,
                 const Vec3& dir, bool finish) {
    const CourseStyle& s = b.data.courseStyle;
    const float w = b.data.grid.roadWidth;
    GameObject& gate = b.Object(std::move(name), &parent, at, LookRotation(dir));
    auto& trigger = gate.AddComponent<BoxCollider>(Vec3(w, s.gateHeight, s.gateDepth));
    trigger.SetCenter({0, s.gateHeight * 0.5f, 0});
    trigger.SetTrigger(true);
    gate.SetLayer(b.data.layers.trigger);
    const auto mat = b.MaterialFor("Gate", Color::White());
    const Color tint = finish ? s.finishColor : s.gateColor;
    const Transform& t = gate.GetTransform();
    for (float side : {-1.0f, 1.0f}) {
        GameObject& post =
            b.Object("Post", &gate,
                     t.TransformPoint({side * (w * 0.5f + s.postRadius), s.gateHeight * 0.5f, 0}),
                     t.GetRotation());
        post.AddComponent<MeshRenderer>(Shape::Cylinder,
                                        Vec3(s.postRadius * 2, s.gateHeight, s.postRadius * 2), mat)
            .tint = tint;
    }
    GameObject& banner =
        b.Object("Banner", &gate, t.TransformPoint({0, s.gateHeight - s.bannerHeight * 0.5f, 0}),
                 t.GetRotation());
    banner
        .AddComponent<MeshRenderer>(Shape::Box, Vec3(w + s.postRadius * 4, s.bannerHeight, 0.3f),
                                    mat)
        .tint = tint;
    auto& mark = gate.AddComponent<IndicatorTarget>();
    mark.onScreen.icon = finish ? "Finish" : "Checkpoint";
    mark.onScreen.color = {tint.r, tint.g, tint.b, 1};
    mark.offScreen.color = mark.onScreen.color;
    mark.offset = {0, s.gateHeight + 1.0f, 0};
    gate.SetActive(false);
    return gate;
}

// The course as driven: start line, then every junction from the second on.
std::vector<Vec3> CoursePath(CityBuild& b, const CourseData& c) {
    std::vector<Vec3> path;
    for (const GridNode& n : c.nodes) {
        Vec3 p = b.grid.NodePosition(n);
        p.y = b.RoadTop();
        path.push_back(p);
    }
    path[0] += glm::normalize(path[1] - path[0]) * b.data.courseStyle.startOffset;
    return path;
}

void BuildWaypoints(CityBuild& b, GameObject& course, const std::vector<Vec3>& path,
                    RaceData& race) {
    GameObject& container = b.Group("WaypointContainer", &course);
    auto& waypoints = container.AddComponent<TrackWaypoints>();
    waypoints.loop = false;
    size_t n = 0;
    waypoints.AddWaypoint(&b.Object(Numbered("WP", n++), &container, path[0]));
    for (size_t k = 1; k < path.size(); ++k) {
        const float len = Distance(path[k - 1], path[k]);
        const int pieces =
            std::max(1, static_cast<int>(std::ceil(len / b.data.courseStyle.waypointSpacing)));
        for (int m = 1; m <= pieces; ++m) {
            const Vec3 p = path[k - 1] + (path[k] - path[k - 1]) *
                                             (static_cast<float>(m) / static_cast<float>(pieces));
            waypoints.AddWaypoint(&b.Object(Numbered("WP", n++), &container, p));
        }
    }
    container.SetActive(false);
    race.WaypointContainer = &container;
}

void BuildSpawns(CityBuild& b, GameObject& course, const std::vector<Vec3>& path, RaceData& race) {
    const Vec3 dir = glm::normalize(path[1] - path[0]);
    const Vec3 right{dir.z, 0, -dir.x};
    const float lane = b.data.LaneOffset("right");
    const Vec3 lift{0, b.data.pointLift, 0};
    race.PlayerSpawn =
        &b.Object("PlayerSpawn", &course, path[0] + right * lane + lift, LookRotation(dir));
    race.AISpawn = &b.Object("AISpawn", &course, path[0] - right * lane + lift, LookRotation(dir));
}

void BuildCheckpoints(CityBuild& b, GameObject& course, const CourseData& c,
                      const std::vector<Vec3>& path, RaceData& race) {
    GameObject& container = b.Group("CheckpointTriggers", &course);
    std::vector<float> along{0.0f};
    for (size_t k = 1; k < path.size(); ++k)
        along.push_back(along.back() + Distance(path[k - 1], path[k]));
    const float total = along.back();
    const int n = c.checkpoints;
    for (int k = 0; k < n; ++k) {
        const float s = total * static_cast<float>(k + 1) / static_cast<float>(n);
        // The leg this distance falls on; a checkpoint on a corner faces the leg that arrives.
        size_t leg = 1;
        while (leg + 1 < path.size() && along[leg] < s) ++leg;
        const float t = Clamp01((s - along[leg - 1]) / (along[leg] - along[leg - 1]));
        const Vec3 at = path[leg - 1] + (path[leg] - path[leg - 1]) * t;
        const Vec3 dir = glm::normalize(path[leg] - path[leg - 1]);
        race.CheckpointTriggers.push_back(&Gate(b, Numbered("Checkpoint", static_cast<size_t>(k)),
                                                container, at, dir, k == n - 1));
    }
}

void BuildIndicators(CityBuild& b, GameObject& course, const CourseData& c, RaceData& race) {
    const CourseStyle& s = b.data.courseStyle;
    const float w = b.data.grid.roadWidth;
    GameObject& indicators = b.Group("RaceIndicators", &course);
    GameObject& brakes = b.Group("BrakeZoneContainer", &course);

    // Every junction the course passes between its start and its finish, with the streets it
    // uses there (a course may cross itself, so gather them all before placing barriers).
    std::map<std::pair<int, int>, std::set<Step>> used;
    std::vector<std::pair<GridNode, std::pair<Step, Step>>> corners;  // junction, in, out
    for (size_t k = 1; k < c.nodes.size(); ++k) {
        const GridNode from = c.nodes[k - 1], to = c.nodes[k];
        const Step step = Toward(from, to);
        for (GridNode n = from; !(n == to);) {
            const GridNode next{n.i + step.di, n.j + step.dj};
            if (!(n == c.nodes.front())) used[{n.i, n.j}].insert(step);
            if (!(next == c.nodes.back())) used[{next.i, next.j}].insert(step.Back());
            n = next;
        }
        if (k + 1 < c.nodes.size()) {
            const Step out = Toward(to, c.nodes[k + 1]);
            if (!(out == step)) corners.push_back({to, {step, out}});
        }
    }

    const auto barrierMat = b.MaterialFor("Barrier", Color::White());
    const float depth = s.barrierSize.z, height = s.barrierSize.y;
    const float width = s.barrierSize.x > 0 ? s.barrierSize.x : w;
    for (const auto& [key, steps] : used) {
        const GridNode n{key.first, key.second};
        for (Step d : {Step{1, 0}, Step{-1, 0}, Step{0, 1}, Step{0, -1}}) {
            if (steps.count(d) || !b.grid.SegmentOpen(n, {n.i + d.di, n.j + d.dj})) continue;
            Vec3 at = b.grid.NodePosition(n) + Direction(d) * (w * 0.5f + depth * 0.5f + 0.5f);
            at.y = b.RoadTop() + height * 0.5f;
            const Vec3 size = d.di != 0 ? Vec3(depth, height, width) : Vec3(width, height, depth);
            GameObject& barrier = b.Box("Barrier", &indicators, at, size, barrierMat,
                                        s.barrierColliders, b.data.layers.city, s.barrierColor);
            barrier.SetTag("City");
        }
    }

    const auto arrowMat = b.MaterialFor("Arrow", Color::White());
    size_t brake = 0;
    for (const auto& [n, turn] : corners) {
        const Vec3 in = Direction(turn.first), out = Direction(turn.second);
        Vec3 node = b.grid.NodePosition(n);
        node.y = b.RoadTop();
        // Over the far kerb, pointing the way to turn.
        const Vec3 at = node + in * (w * 0.5f + depth + 1.0f) + Vec3(0, s.arrowHeight, 0);
        GameObject& arrow = b.Object("Arrow", &indicators, at, glm::rotation(kUp, out));
        arrow
            .AddComponent<MeshRenderer>(
                Shape::Cone, Vec3(s.arrowSize, s.arrowSize * 1.5f, s.arrowSize), arrowMat)
            .tint = s.arrowColor;
        b.Object(Numbered("BrakeZone", brake++), &brakes,
                 node - in * (w * 0.5f + s.brakeZoneLength), LookRotation(in));
    }
    indicators.SetActive(false);
    race.RaceIndicators = &indicators;
    race.BrakeZoneContainer = &brakes;
}

}  // namespace

void BuildCourses(CityBuild& b) {
    GameObject& courses = b.Group("RaceCourses");
    for (size_t i = 0; i < b.data.courses.size(); ++i) {
        const CourseData& c = b.data.courses[i];
        GameObject& course = b.Group(Numbered("Course", i), &courses);
        const std::vector<Vec3> path = CoursePath(b, c);
        RaceData race;
        BuildWaypoints(b, course, path, race);
        BuildSpawns(b, course, path, race);
        BuildCheckpoints(b, course, c, path, race);
        BuildIndicators(b, course, c, race);
        b.layout.raceData.push_back(std::move(race));
    }
}

}  // namespace sl::content::city_detail
