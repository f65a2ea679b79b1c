#pragma once
// "Runway" (and "Track1", the same strip): the drag race. The strip with its start and finish,
// the player's car and the opponent (both chosen by the career's car indices), the camera with
// its intro and race clips, the rev meter, gas pedal, shift and nitro buttons, the progress bars,
// the race clock, the tutorial and the result. Numbers in data/runway.json. "Loading" is the
// career's loading scene.

namespace sl {
class World;
}

namespace sl::content {

void BuildRunwayScene(World& world);
void BuildCareerLoadingScene(World& world);

}  // namespace sl::content
