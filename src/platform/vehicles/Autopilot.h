#pragma once
// The autopilot: an AI driver steering the player's own car, for scripts, tests and the
// window's demo mode. Engaging it adds (once) an AIDriver to the player's car that is not
// marked AI-driven, so disengaging hands the car straight back to the player's input. The
// game's control flag still rules: a car whose control is off stays put under the autopilot too.
//
// Goals:
//   Engage      the current objective. Game code registers objective providers (a race gives
//               its checkpoints still to pass, in order; a mission gives a point or a car to
//               ram); the first registered provider with something to offer wins. Checkpoints
//               are driven through at speed along the roads between them; a point is driven
//               to and stopped at; a car to ram is chased at full speed and driven into. With no objective it heads for the nearest point the HUD marks
//               (IndicatorTarget), and with none of those it stops.
//   EngageTo    a named object, over the road graph (straight without one), stopping there.
//   EngageToPoint  the same for a point of the ground (x, z; the height is the road's).
// The objective is asked again every frame, so passing a checkpoint moves the car on to the
// next. When the player's car changes (a delivery car is registered), the autopilot moves over.
//
// Providers are kept per world and outlive scenes: each belongs to an owner object and is
// dropped once that object is destroyed, so capture handles, never raw pointers.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace sl {

class AIDriver;
class IndicatorRenderer;
class VehicleController;

struct AutopilotObjective {
    std::vector<ObjectRef> checkpoints;  // still to pass, the next first
    std::optional<Vec3> point;
    ObjectRef ram;  // a car to run into: chased at full speed, over the roads when far
    bool Empty() const { return checkpoints.empty() && !point && !ram; }
};

using AutopilotObjectiveProvider = std::function<AutopilotObjective(World&)>;

class Autopilot : public Component {
public:
    enum class Goal { Objective, Object, Point };

    static void RegisterObjectiveProvider(World& world, GameObject& owner,
                                          AutopilotObjectiveProvider provider);
    static void UnregisterObjectiveProviders(World& world, GameObject& owner);
    // The objective the providers give now (empty when none gives one).
    static AutopilotObjective CurrentObjective(World& world);

    // Null with error set when there is no player car.
    static Autopilot* Engage(World& world, std::string* error = nullptr);
    static Autopilot* EngageTo(World& world, GameObject& destination, std::string* error = nullptr);
    static Autopilot* EngageToPoint(World& world, const Vec3& point, std::string* error = nullptr);
    static void Disengage(World& world);
    // The engaged autopilot of the player's car, or null.
    static Autopilot* Find(World& world);
    // The share of its planned speed the autopilot drives at (0..1], kept per world so it holds
    // across engagements and car changes; 1 by default.
    static void SetPace(World& world, float pace);
    static float GetPace(World& world);

    Goal GetGoal() const { return goal_; }
    GameObject* GetDestination() const { return destination_.Get(); }
    AIDriver* GetDriver() const { return driver_.Get(); }
    // What it is heading for, for logs and the demo overlay.
    const std::string& Describe() const { return description_; }

    void Update() override;

private:
    static Autopilot* EngageOn(World& world, Goal goal, GameObject* destination, const Vec3& point,
                               std::string* error);
    void Begin(Goal goal, GameObject* destination, const Vec3& point);
    void Release();
    void PlanObjective();
    void PlanTo(const Vec3& point, const std::string& what);
    // The driver at that car in chase mode, or (null) back on its own routes.
    void ChaseCar(GameObject* car);
    // The HUD's marker model, found once and again only after it was destroyed or hidden.
    IndicatorRenderer* Hud();

    Goal goal_ = Goal::Objective;
    ObjectRef destination_;
    Vec3 point_{0, 0, 0};  // Goal::Point
    Ref<AIDriver> driver_;
    std::vector<Ref<AIDriver>> suspended_;  // the car's own AI drivers, off while engaged
    std::string description_;
    // What the current plan was made for, so it is only redone on a change.
    std::vector<ObjectRef> plannedCheckpoints_;
    std::optional<Vec3> plannedPoint_;
    ObjectRef plannedMarker_;
    Ref<IndicatorRenderer> hud_;
};

}  // namespace sl
