/*
 * Builds a closed oval of box objects in a world and hands back references to its parts.
 * BuildTestTrack makes the ground, then the walls through Wall, then samples the centre line once
 * with CentreLine. That one list of poses places both the waypoints and the gates, so they agree
 * on position, heading and driving order. The start grid is worked out from the layout directly.
 * The oval is centred on the origin, its straights parallel to Z and its turn centres at z = +L/2
 * and -L/2.
 */
#include "content/TestTrack.h"

#include <cmath>

#include "platform/Render.h"
#include "platform/physics/Collider.h"
#include "platform/vehicles/TrackWaypoints.h"

namespace sl::content {

namespace {

// Walls reach this far below the ground: a car pushed deep into a wall is then always sent
// back out of its face, never under it.
constexpr float kWallFooting = 2.0f;

struct Pose {
    Vec3 position;
    Vec3 heading;
};

// Points along the centre line, in driving order: up the +X straight, round the far turn,
// down the -X straight, round the near turn.
std::vector<Pose> CentreLine(const TestTrackLayout& l) {
    std::vector<Pose> out;
    const float R = l.turnRadius, L = l.straightLength;
    // The lower bounds keep the divisions below away from zero. The defaults give 6 + 12 + 6 + 12
    // = 36 poses.
    const int nS = std::max(l.waypointsPerStraight, 1), nT = std::max(l.waypointsPerTurn, 2);
    // k / nS stops short of 1, because the straight's end is the first pose of the turn; no point
    // appears twice. With the defaults z runs from -100 to 66.7 in steps of 33.3.
    for (int k = 0; k < nS; ++k)
        out.push_back({{R, 0, -L / 2 + L * float(k) / float(nS)}, kForward});
    for (int k = 0; k < nT; ++k) {
        const float a = kPi * float(k) / float(nT);
        out.push_back(
            {{R * std::cos(a), 0, L / 2 + R * std::sin(a)}, {-std::sin(a), 0, std::cos(a)}});
    }
    for (int k = 0; k < nS; ++k)
        out.push_back({{-R, 0, L / 2 - L * float(k) / float(nS)}, -kForward});
    for (int k = 0; k < nT; ++k) {
        // Runs from pi to one step short of 2 pi, where the first pose of the route would come
        // again.
        const float a = kPi + kPi * float(k) / float(nT);
        out.push_back(
            {{R * std::cos(a), 0, -L / 2 + R * std::sin(a)}, {-std::sin(a), 0, std::cos(a)}});
    }
    return out;
}

GameObject& Wall(World& world, GameObject& parent, const std::string& name, const Vec3& centre,
                 const Vec3& along, float length, const TestTrackLayout& l,
                 const std::shared_ptr<Material>& mat) {
    GameObject& w = world.CreateObject(name, &parent);
    w.SetLayer(l.wallLayer);
    // With the default 2 m wall, h is 4 and the centre lies at 2 - 4 / 2 = 0, so the box spans y =
    // -2 to 2. The top stays at wallHeight whatever the footing.
    const float h = l.wallHeight + kWallFooting;
    w.GetTransform().SetPositionAndRotation(centre + Vec3(0, l.wallHeight - h / 2, 0),
                                            LookRotation(along));
    const Vec3 size(l.wallThickness, h, length);
    w.AddComponent<BoxCollider>(size);
    w.AddComponent<MeshRenderer>(Shape::Box, size, mat);
    return w;
}

}  // namespace

TestTrack BuildTestTrack(World& world, const TestTrackLayout& l) {
    TestTrack out;
    const float R = l.turnRadius, L = l.straightLength, W = l.trackWidth, T = l.wallThickness;
    GameObject& root = world.CreateObject("TestTrack");
    out.root = root.Ref();
    auto tarmac = std::make_shared<Material>("Tarmac");
    tarmac->SetColor("_Color", Color{0.22f, 0.22f, 0.24f, 1});
    auto concrete = std::make_shared<Material>("Concrete");
    concrete->SetColor("_Color", Color{0.7f, 0.7f, 0.68f, 1});
    auto gateMat = std::make_shared<Material>("Gate");
    gateMat->SetColor("_Color", Color{1.0f, 0.8f, 0.1f, 0.35f});

    GameObject& ground = world.CreateObject("Ground", &root);
    ground.SetLayer(l.groundLayer);
    const Vec3 groundSize(2 * R + W + 80, 4, L + 2 * R + W + 80);
    ground.GetTransform().SetLocalPosition({0, -2, 0});
    ground.AddComponent<BoxCollider>(groundSize);
    ground.AddComponent<MeshRenderer>(Shape::Box, groundSize, tarmac);

    // Walls: straights as single boxes, turns as chords of the outer and inner circles.
    GameObject& walls = world.CreateObject("Walls", &root);
    // Radii of the wall centres, pushed out by half a thickness so that the faces, not the
    // centres, stand trackWidth apart: 69 and 51 by default, with faces at 68 and 52.
    const float outer = R + W / 2 + T / 2, inner = R - W / 2 - T / 2;
    // One counter runs through straights and turns: Wall0 to Wall3 are the straights, Wall4 to
    // Wall99 the turn chords.
    int wi = 0;
    auto name = [&wi] { return "Wall" + std::to_string(wi++); };
    for (float side : {1.0f, -1.0f}) {
        for (float r : {outer, inner})
            out.walls.push_back(
                Wall(world, walls, name(), {side * r, 0, 0}, kForward, L + T, l, concrete).Ref());
    }
    const int segs = 24;
    for (float cz : {L / 2, -L / 2}) {
        const float start = cz > 0 ? 0.0f : kPi;
        for (float r : {outer, inner}) {
            const float step = kPi / float(segs);
            const float chord = 2 * r * std::sin(step / 2) + T;  // overlap so joints stay closed
            for (int k = 0; k < segs; ++k) {
                const float a = start + step * (float(k) + 0.5f);
                // A chord's midpoint lies nearer the centre than its ends, by the factor cos(step
                // / 2). For r = 69 and 7.5 degree steps that is 68.85, which keeps the ends on the
                // circle.
                const Vec3 c(r * std::cos(a) * std::cos(step / 2), 0,
                             cz + r * std::sin(a) * std::cos(step / 2));
                const Vec3 along(-std::sin(a), 0, std::cos(a));
                out.walls.push_back(Wall(world, walls, name(), c, along, chord, l, concrete).Ref());
            }
        }
    }

    // The route along the middle of the track.
    const std::vector<Pose> line = CentreLine(l);
    GameObject& route = world.CreateObject("Route", &root);
    auto& wp = route.AddComponent<TrackWaypoints>();
    wp.loop = true;
    for (size_t i = 0; i < line.size(); ++i) {
        GameObject& p = world.CreateObject("WP" + std::to_string(i), &route);
        p.GetTransform().SetPositionAndRotation(line[i].position, LookRotation(line[i].heading));
        wp.AddWaypoint(&p);
    }
    out.route = route.Ref();

    // Trigger gates across the track, tall enough for any car's body.
    GameObject& gates = world.CreateObject("Gates", &root);
    const int ng = std::max(l.gates, 0);
    for (int g = 0; g < ng; ++g) {
        // Each gate takes the middle of its equal share of the poses: 36 poses and 4 gates give
        // indices 4, 13, 22 and 31, one on each straight and turn. More gates than poses puts
        // several on one pose.
        const size_t at = (line.size() * size_t(g)) / size_t(ng) + line.size() / size_t(2 * ng);
        const Pose& p = line[at % line.size()];
        GameObject& gate = world.CreateObject("Gate" + std::to_string(g), &gates);
        gate.SetLayer(l.triggerLayer);
        gate.GetTransform().SetPositionAndRotation(p.position + Vec3(0, 3, 0),
                                                   LookRotation(p.heading));
        // The trigger is deeper than the 0.2 m sheet that is drawn.
        auto& box = gate.AddComponent<BoxCollider>(Vec3(W, 6, 1.5f));
        box.SetTrigger(true);
        gate.AddComponent<MeshRenderer>(Shape::Box, Vec3(W, 6, 0.2f), gateMat);
        out.gates.push_back(gate.Ref());
    }

    // The start grid on the +X straight, two columns, staggered.
    GameObject& grid = world.CreateObject("Grid", &root);
    const float startZ = -L / 2 + 30;
    // Slot 0 is at z = -70 by default, slot 1 across from it at -74.5, slot 2 behind slot 0 at
    // -79.
    for (int k = 0; k < l.gridSlots; ++k) {
        const int row = k / 2, col = k % 2;
        GameObject& slot = world.CreateObject("Slot" + std::to_string(k), &grid);
        slot.GetTransform().SetPositionAndRotation(
            {R + (col ? W / 4 : -W / 4), 0, startZ - 9.0f * float(row) - (col ? 4.5f : 0.0f)},
            Identity());
        out.grid.push_back(slot.Ref());
    }
    return out;
}

}  // namespace sl::content
