#pragma once
// The proving ground: flat ground, a walled oval with a looped waypoint route along its middle,
// trigger gates across the track and a start grid. The "TestTrack" scene is this layout; tests
// and benches build it into any world.
//
// Objects under "TestTrack": "Ground" (static box, top face at y = 0), "Walls/Wall0.." (static
// boxes that reach 2 m below the ground), "Route" (a looped TrackWaypoints over its children
// "WP0".."WPn": up the +X straight towards +Z, round the far turn to the -X straight and back;
// cars drive in increasing index), "Gates/Gate0".. (trigger boxes across the track, 6 m tall),
// "Grid/Slot0".. (start poses on the +X straight facing +Z, pole first).

#include <string>
#include <vector>

#include "platform/World.h"

namespace sl::content {

struct TestTrackLayout {
    float straightLength = 200.0f;  // length of each straight (m)
    float turnRadius = 60.0f;       // radius of the track's centre line in the turns
    float trackWidth = 16.0f;
    float wallHeight = 2.0f;
    float wallThickness = 2.0f;
    int waypointsPerTurn = 12;
    int waypointsPerStraight = 6;
    int gates = 4;  // trigger gates spread along the route
    int gridSlots = 8;
    int groundLayer = 0;
    int wallLayer = 0;
    int triggerLayer = 0;
};

struct TestTrack {
    ObjectRef root;
    ObjectRef route;               // has the TrackWaypoints
    std::vector<ObjectRef> gates;  // trigger gate objects, in route order
    std::vector<ObjectRef> grid;   // start slots, pole first
    std::vector<ObjectRef> walls;
};

TestTrack BuildTestTrack(World& world, const TestTrackLayout& layout = {});

}  // namespace sl::content
