#pragma once
// What the garage screen asks of the world around it: the way back out, and the campaign's
// garage step done on leaving. The world hub implements it; the garage never names the hub.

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
};

}  // namespace sl
