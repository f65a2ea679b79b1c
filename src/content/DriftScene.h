#pragma once
// "DriftRunway" and "DriftLondon": the drift runs. A course of corners laid out from
// data/drift.json (the corners' sides differ by scene), the player's car and the opponent on
// their own lines (spline followers), the zone marks along the road, the camera, and the HUD:
// handbrake, gas, drift button and drift gas, the traffic light, the rev meter, the gauge, the
// corner strip that shows where the tap windows are, the board, the clock and the results.

namespace sl {
class World;
}

namespace sl::content {

void BuildDriftRunwayScene(World& world);
void BuildDriftLondonScene(World& world);

}  // namespace sl::content
