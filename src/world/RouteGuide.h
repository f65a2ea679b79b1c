#pragma once
// The way to the current objective drawn on the streets: a chain of flat markers on the road
// along the road graph from the player's car, a beacon over the objective that shows above the
// roofs, and the objective's off-screen arrow turned toward the route's next turn.
//
// The objective is, in order: the running race's next checkpoint, the running mission kind's
// Objective (a delivery's drop-off), the race point on offer (a race, a delivery's pick-up, the
// garage step's point). The route is searched again only when the objective moves or the car
// strays from it; the markers are laid again (no search) as the car moves along. Everything is
// hidden while the main menu, the garage or the map has the screen.

#include <functional>
#include <optional>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace sl {

class GameplayManager;
class IndicatorTarget;

struct RouteGoal {
    Vec3 point{0};
    ObjectRef marked;  // the object whose HUD arrow follows the route, if any
};

class RouteGuide : public Component {
public:
    Ref<GameplayManager> Hub;
    std::vector<ObjectRef> RouteMarkers;  // a pool, laid along the route ahead of the car
    ObjectRef RouteBeacon;

    float markerSpacing = 9.0f;  // metres between markers along the route
    float markerLift = 0.06f;    // above the road surface, so the road never covers them
    float strayDistance = 22.0f; // off the route by this much and the route is searched again
    float goalMoved = 2.0f;      // an objective moved by this much is a new one
    float turnAngle = 25.0f;     // degrees: a bend sharper than this is a turn for the arrow
    float beaconHeight = 160.0f;

    // Where the car and the objective are and whether the guide is out of place; the hub's
    // read-outs unless set (tests drive the guide without a hub).
    std::function<GameObject*()> carSource;
    std::function<std::optional<RouteGoal>()> goalSource;
    std::function<bool()> hiddenSource;

    // The route on the road: from the car's road point to the objective's nearest road point.
    const std::vector<Vec3>& RoutePoints() const { return points_; }
    // The first turn ahead of the car along the route (the route's end when none is left).
    std::optional<Vec3> NextTurn() const { return turn_; }
    // Route searches so far.
    int Searches() const { return searches_; }

    // The objective the hub offers now.
    static std::optional<RouteGoal> HubGoal(GameplayManager& hub);
    // The guide has no business on screen: menu, garage, map, or a camera other than the chase.
    static bool HubHides(GameplayManager& hub);

    void Update() override;
    void OnDisable() override;
    void CheckReferences(ReferenceCheck& check) const override;

private:
    void Search(const Vec3& car, const RouteGoal& goal);
    void Lay(const Vec3& car);
    void Hide();
    void Aim(const ObjectRef& marked, const std::optional<Vec3>& at);
    // Arc length along the route of the point nearest p, and that point's distance from p.
    float Progress(const Vec3& p, float* off, size_t* segment) const;

    std::vector<Vec3> points_;
    std::vector<float> arc_;  // arc length at each point
    std::optional<RouteGoal> goal_;
    std::optional<Vec3> turn_;
    Ref<IndicatorTarget> aimed_;
    float laidAt_ = -1.0f;
    int searches_ = 0;
    bool shown_ = false;
};

}  // namespace sl
