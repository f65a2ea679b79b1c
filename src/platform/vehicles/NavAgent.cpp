/*
 * Moves an agent along a list of corners that SetDestination fills and movement consumes from the
 * front. Update rereads the object's position every frame, so moves made by other code are picked
 * up. It then advances along the route, adds the push from neighbours, and derives velocity and
 * heading from the total displacement. Neighbours come from a per-world list that agents join on
 * enable and leave on disable. With updatePosition off, only the corner list, position and
 * velocity are kept up to date.
 */
#include "platform/vehicles/NavAgent.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/vehicles/RoadNetwork.h"

namespace sl {

namespace {

// The live agents of a world, in the order they were enabled, for avoidance without a scene
// search every frame.
struct ActiveAgents {
    std::vector<NavAgent*> list;
};

Vec3 Flat(const Vec3& v) {
    return {v.x, 0.0f, v.z};
}

}  // namespace

void NavAgent::OnEnable() {
    position_ = GetTransform().GetPosition() - Vec3(0, baseOffset, 0);
    heading_ = Flat(GetTransform().Forward());
    heading_ = glm::length(heading_) > 1e-4f ? glm::normalize(heading_) : kForward;
    prevPosition_ = position_;
    auto& agents = GetWorld().Static<ActiveAgents>().list;
    // The search keeps an agent from being listed twice, which would double its push on others.
    if (std::find(agents.begin(), agents.end(), this) == agents.end()) agents.push_back(this);
}

void NavAgent::OnDisable() {
    auto& agents = GetWorld().Static<ActiveAgents>().list;
    agents.erase(std::remove(agents.begin(), agents.end(), this), agents.end());
}

bool NavAgent::SetDestination(const Vec3& destination) {
    position_ = GetTransform().GetPosition() - Vec3(0, baseOffset, 0);
    // A target that crept along its last leg (a chased car) needs no new search.
    if (hasPath_ && corners_.size() >= 1 && Distance(destination, destination_) < 0.5f) {
        destination_ = destination;
        // Only the last corner moves; the rest of the route stands. The stored destination moves
        // too, so the next call measures from the new spot.
        corners_.back() = destination;
        return true;
    }
    const Route r = RoadNetwork::RouteBetween(GetWorld(), position_, destination);
    if (!r.found) {
        ResetPath();
        return false;
    }
    destination_ = destination;
    corners_.assign(r.points.begin(), r.points.end());
    // The first point is where the agent stands.
    if (corners_.size() > 1 && Distance(corners_.front(), position_) < 1e-3f)
        corners_.erase(corners_.begin());
    // A kept route has at least one corner, which SteeringTarget and Advance head for.
    if (corners_.empty()) corners_.push_back(destination);
    hasPath_ = true;
    return true;
}

void NavAgent::ResetPath() {
    hasPath_ = false;
    corners_.clear();
}

void NavAgent::Warp(const Vec3& position) {
    ResetPath();
    position_ = position;
    velocity_ = Vec3(0);
    currentSpeed_ = 0.0f;
    GetTransform().SetPosition(position + Vec3(0, baseOffset, 0));
}

float NavAgent::RemainingDistance() const {
    if (!hasPath_ || corners_.empty()) return 0.0f;
    float d = Distance(position_, corners_.front());
    for (size_t i = 1; i < corners_.size(); ++i) d += Distance(corners_[i - 1], corners_[i]);
    return d;
}

// The small tolerance absorbs rounding, since Advance stops the agent right at the stopping
// distance.
bool NavAgent::Arrived() const {
    return hasPath_ && RemainingDistance() <= stoppingDistance + 1e-3f;
}

Vec3 NavAgent::SteeringTarget() const {
    return corners_.empty() ? position_ : corners_.front();
}

// Scales speed from 1 with a clear way down to 0 when touching the agent ahead. With both radii
// 0.5 and a speed of 3, gap is 1 and reach is 5, so an agent 3 m ahead gives (3 - 1) / (5 - 1) =
// 0.5. The nearest restriction wins, as the smallest factor is kept.
float NavAgent::YieldFactor() const {
    if (obstacleAvoidanceType == ObstacleAvoidance::None) return 1.0f;
    float factor = 1.0f;
    for (const NavAgent* o : GetWorld().Static<ActiveAgents>().list) {
        if (o == this || !o->IsActiveAndEnabled() ||
            o->obstacleAvoidanceType == ObstacleAvoidance::None)
            continue;
        if (o->avoidancePriority > avoidancePriority) continue;  // they give way to us
        // A dot product under 0.5 means the headings differ by more than 60 degrees.
        if (glm::dot(o->heading_, heading_) < 0.5f) continue;    // oncoming: we pass sideways
        const Vec3 rel = Flat(o->position_ - position_);
        const float along = glm::dot(rel, heading_);
        const float gap = radius + o->radius;
        const float reach = gap + currentSpeed_ * 1.0f + 1.0f;
        // Agents level with or behind this one are ignored, so of two equals in a line only the
        // rear one slows.
        if (along <= 0.0f || along > reach) continue;
        // What is left of the offset after removing the forward part is the sideways distance; an
        // agent far enough to the side does not block the lane.
        if (glm::length(rel - heading_ * along) > gap * 0.9f) continue;
        factor = std::min(factor, Clamp01((along - gap) / (reach - gap)));
    }
    return factor;
}

Vec3 NavAgent::Separation() const {
    Vec3 push{0};
    if (obstacleAvoidanceType == ObstacleAvoidance::None) return push;
    const Vec3 right{heading_.z, 0.0f, -heading_.x};
    for (const NavAgent* o : GetWorld().Static<ActiveAgents>().list) {
        if (o == this || !o->IsActiveAndEnabled() ||
            o->obstacleAvoidanceType == ObstacleAvoidance::None)
            continue;
        const Vec3 d = Flat(position_ - o->position_);
        const float gap = radius + o->radius;
        const float len = glm::length(d);
        if (len >= gap) continue;
        // Each agent computes its own part of the overlap. Equals take half each; otherwise the
        // less important one moves the whole way. With gap 1 and distance 0.6, two equals each
        // move 0.2.
        float share = 0.5f;
        if (o->avoidancePriority < avoidancePriority) share = 1.0f;
        if (o->avoidancePriority > avoidancePriority) share = 0.0f;
        // Away from the other and to our own right, so head-on meetings unlock.
        Vec3 dir = (len > 1e-4f ? d / len : Vec3(0)) + right * 0.5f;
        dir = glm::length(dir) > 1e-4f ? glm::normalize(dir) : right;
        push += dir * ((gap - len) * share);
    }
    return push;
}

// Moves position_ by one frame's travel. The braking limit is v = sqrt(2 * a * d), the highest
// speed that can still stop in the distance left: at 8 m/s^2 and 4 m to go it is 8 m/s, at 1 m it
// is 4 m/s.
void NavAgent::Advance(float dt) {
    const float remaining = RemainingDistance();
    float target = speed * YieldFactor();
    if (autoBraking)
        target = std::min(
            target, std::sqrt(2.0f * acceleration * std::max(remaining - stoppingDistance, 0.0f)));
    currentSpeed_ = MoveTowards(currentSpeed_, target, acceleration * dt);
    float step = currentSpeed_ * dt;
    const float allowance = std::max(remaining - stoppingDistance, 0.0f);
    // The step is cut at the stopping distance even without autoBraking, so the agent never runs
    // past it.
    if (step >= allowance) {
        step = allowance;
        currentSpeed_ = 0.0f;
    }
    // Travel left over at a corner is spent on the next leg, so corners cost no distance. The last
    // corner is kept, which lets Arrived stay true; the break is then what ends the loop.
    while (step > 0.0f && !corners_.empty()) {
        const Vec3 to = corners_.front() - position_;
        const float d = glm::length(to);
        if (d <= step) {
            position_ = corners_.front();
            step -= d;
            if (corners_.size() == 1) break;
            corners_.erase(corners_.begin());
        } else {
            position_ += to / d * step;
            step = 0.0f;
        }
    }
}

void NavAgent::Update() {
    const float dt = GetTime().deltaTime;
    Transform& t = GetTransform();
    const Vec3 before = t.GetPosition() - Vec3(0, baseOffset, 0);
    position_ = before;
    if (!updatePosition) {
        // Follow the object along the route: drop corners it has reached or passed.
        while (hasPath_ && corners_.size() > 1) {
            const Vec3 c = corners_[0], next = corners_[1];
            const bool reached = Distance(Flat(c), Flat(position_)) < std::max(radius, 1.0f);
            // Passed means beyond the plane through the corner at right angles to the next leg, so
            // a car that cuts wide still drops it.
            const bool passed = glm::dot(Flat(position_ - c), Flat(next - c)) > 0.0f;
            if (!reached && !passed) break;
            corners_.erase(corners_.begin());
        }
        if (dt > 0.0f) velocity_ = (position_ - prevPosition_) / dt;
        prevPosition_ = position_;
        return;
    }
    // Nothing can move in a paused frame, and the velocity below divides by dt.
    if (dt <= 0.0f) return;
    if (hasPath_ && !isStopped) {
        Advance(dt);
    } else {
        currentSpeed_ = 0.0f;
    }
    // Applied after the route step and whether or not there is a route, so a stopped agent can
    // still be pushed aside.
    position_ += Separation();
    velocity_ = (position_ - before) / dt;
    const Vec3 flatV = Flat(velocity_);
    // Below this speed the direction is mostly noise, so the old heading is kept.
    if (glm::length(flatV) > 1e-3f) {
        const Vec3 want = glm::normalize(flatV);
        const float angle = SignedAngle(heading_, want, kUp);
        const float maxTurn = angularSpeed * dt;
        // The turn is limited per frame: 120 deg/s over 0.02 s allows 2.4 degrees. Only the
        // heading lags; the position has already moved.
        heading_ = glm::normalize(glm::angleAxis(Clamp(angle, -maxTurn, maxTurn) * kDeg2Rad, kUp) *
                                  heading_);
    }
    t.SetPosition(position_ + Vec3(0, baseOffset, 0));
    if (updateRotation) t.SetRotation(LookRotation(heading_, kUp));
    prevPosition_ = position_;
}

}  // namespace sl
