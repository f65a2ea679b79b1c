#pragma once
// What the garage screen asks of the world around it: the way back out, the campaign's garage
// step done on leaving, the car the player drives from now on, and the garage effects of the
// car on display. The world hub implements it; the garage never names the hub.

#include <cstdint>

namespace sl {

class GarageHost {
public:
    virtual ~GarageHost() = default;

    // Back to the view the garage was entered from.
    virtual void BackFromGarage() = 0;
    // The campaign step without a finish screen is done.
    virtual void MissionDone() = 0;
    // Into the city as a returning player does.
    virtual void StartGameNormally() = 0;
    // The player picked the roster car at index to drive.
    virtual void SetSelectedIndex(int32_t index) = 0;
    // Shows or hides the garage effects (the tyre-smoke preview) of the roster car at index.
    virtual void ShowCarSmoke(int CarToSelect, bool show) = 0;
};

}  // namespace sl
