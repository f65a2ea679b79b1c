#pragma once
// What the main menu asks of the world it opens over: the ways out of the menu. The world hub
// implements it; the menu never names the hub.

namespace sl {

class MenuHost {
public:
    virtual ~MenuHost() = default;

    // Back into the city, or (first run) the play button's road in.
    virtual void BackFromMenu() = 0;
    virtual void PlayButton() = 0;
    virtual void GoToGarageFromMenu() = 0;
    virtual void PlayUndercover() = 0;
    // The city's mission points (the garage point and the side-mission points) hidden.
    virtual void HideRacePoints() = 0;
    // A mission runs, or its objective is up: the menu starts no other.
    virtual bool MissionBusy() const = 0;
};

}  // namespace sl
