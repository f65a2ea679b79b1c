#pragma once
// A pilot for the player's helicopter that scripts put in charge (the flying verb): it flies
// to a point, along the streets or straight, and holds a height, by the same three inputs a
// player has: turn, forward and engine power. The helicopter asks it for them every physics
// step while it holds the claim.
//
// Height: the engine force is worked toward the force that hovers at the wanted height (the
// lift rule's), less a share of the climb rate, so the helicopter settles instead of bobbing.
// Course: the turn input follows the bearing of the next point, damped by the yaw rate; the
// forward input asks for a speed that lets the nose-up brake stop it at each corner (negative
// input tilts the nose back and the lift then brakes).

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace sl {

class HelicopterController;

class HeliPilot : public Component {
public:
    struct Controls {
        float turn = 0.0f;
        float forward = 0.0f;
        float power = 0.0f;
    };

    float cruiseSpeed = 22.0f;   // m/s on a long leg
    float cornerSpeed = 4.0f;    // m/s through a turn of a street route
    float arriveRadius = 6.0f;   // m: a point is reached this close (flat distance)
    float brakeRate = 2.5f;      // m/s2 the speed plan brakes with

    // Flies through the points in order, then holds over the last one.
    void FlyRoute(std::vector<Vec3> points);
    // Holds this height from now on (a route keeps its points).
    void HoldHeight(float metres);
    float HeldHeight() const { return height_; }
    // The way is flown and the helicopter is at the last point, slow (under 1.5 m/s across and
    // 1 m/s up or down) and within 3 m of the height.
    bool Arrived() const;
    const std::vector<Vec3>& Route() const { return route_; }
    size_t NextPoint() const { return next_; }

    // Asked by the helicopter each step it is claimed.
    Controls Decide(const HelicopterController& heli);
    const Controls& Last() const { return last_; }

    // Solid things hit while it flew (each logged).
    int hits = 0;
    void OnCollisionEnter(const Collision& c) override;

private:
    std::vector<Vec3> route_;
    size_t next_ = 0;
    float height_ = 40.0f;
    Controls last_;
    bool atEnd_ = false;
};

}  // namespace sl
