#pragma once
// A navigation agent over the scene's road graph (RoadNetwork), or in straight lines without
// one: give it a destination and it plans the shortest route at once, then moves along it at
// up to `speed`, accelerating and (with autoBraking) braking so that it comes to rest exactly
// `stoppingDistance` short of the end.
//
// With updatePosition off it moves nothing: it follows its object's own position along the route
// (dropping corners as they are passed), for an AI driver to steer by (SteeringTarget, Corners).
// With updateRotation off it never turns its object (helicopters that face the player).
//
// Avoidance: agents closer than the sum of their radii push each other apart, sideways to their
// heading so two agents meeting head-on pass each other, and an agent slows down behind another
// of the same or higher priority (a lower number is more important). None switches it off.

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace sl {

enum class ObstacleAvoidance { None, Low, Medium, Good, High };

class NavAgent : public Component {
public:
    float speed = 3.5f;           // m/s
    float acceleration = 8.0f;    // m/s^2, also the braking rate
    float angularSpeed = 120.0f;  // deg/s
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float baseOffset = 0.0f;  // height of the object above the route
    bool autoBraking = true;
    bool updatePosition = true;
    bool updateRotation = true;
    bool isStopped = false;  // holds still but keeps its route
    ObstacleAvoidance obstacleAvoidanceType = ObstacleAvoidance::Good;
    int avoidancePriority = 50;

    // Plans the route now. Returns false (and keeps no route) when the destination cannot be
    // reached along the lanes.
    bool SetDestination(const Vec3& destination);
    void ResetPath();
    // Places the agent (and its object) at once, dropping its route.
    void Warp(const Vec3& position);

    bool HasPath() const { return hasPath_; }
    const Vec3& GetDestination() const { return destination_; }
    // Along the route from the agent; 0 without a route.
    float RemainingDistance() const;
    // Has a route and is within the stopping distance of its end (a reached destination keeps
    // its route, so this stays true until a new destination or ResetPath).
    bool Arrived() const;
    // The points still ahead, the next corner first.
    const std::vector<Vec3>& Corners() const { return corners_; }
    Vec3 SteeringTarget() const;
    Vec3 Velocity() const { return velocity_; }
    float CurrentSpeed() const { return currentSpeed_; }
    // The agent's own position on its route (its object's, less the base offset).
    Vec3 Position() const { return position_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Advance(float dt);
    Vec3 Separation() const;
    float YieldFactor() const;

    Vec3 position_{0};
    Vec3 prevPosition_{0};
    Vec3 destination_{0};
    Vec3 velocity_{0};
    Vec3 heading_{0, 0, 1};
    float currentSpeed_ = 0.0f;
    bool hasPath_ = false;
    std::vector<Vec3> corners_;
};

}  // namespace sl
