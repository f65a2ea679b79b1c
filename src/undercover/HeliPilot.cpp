#include "undercover/HeliPilot.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/physics/RigidBody.h"
#include "undercover/HelicopterController.h"

namespace sl {

namespace {

constexpr float kHeightGain = 0.6f;   // engine force per metre below the wanted height
constexpr float kClimbDamping = 1.6f; // engine force per m/s of climb
constexpr float kForceSlack = 0.25f;  // half a power step: close enough
constexpr float kTurnGain = 1.0f / 25.0f;    // full turn input at 25 degrees off
constexpr float kYawDamping = 0.9f;   // turn input taken back per rad/s of yaw rate
constexpr float kAlignToMove = 35.0f; // degrees off the bearing beyond which it turns in place
constexpr float kSpeedGain = 0.25f;   // forward input per m/s short of the planned speed

float Wrap180(float a) {
    a = std::fmod(a + 180.0f, 360.0f);
    if (a < 0) a += 360.0f;
    return a - 180.0f;
}

float Flat(const Vec3& a, const Vec3& b) {
    return std::hypot(b.x - a.x, b.z - a.z);
}

}  // namespace

void HeliPilot::FlyRoute(std::vector<Vec3> points) {
    route_ = std::move(points);
    next_ = 0;
    atEnd_ = false;
}

void HeliPilot::HoldHeight(float metres) {
    height_ = metres;
}

bool HeliPilot::Arrived() const {
    return atEnd_;
}

HeliPilot::Controls HeliPilot::Decide(const HelicopterController& heli) {
    Controls c;
    const RigidBody* body = heli.Body();
    if (!body) return last_ = c;
    const Transform& t = body->GetTransform();
    const Vec3 p = t.GetPosition();
    const Vec3 v = body->GetVelocity();

    // Height: toward the force that hovers there, with the climb rate taken off.
    const float want = heli.HoverForce(height_) + kHeightGain * (height_ - p.y) - kClimbDamping * v.y;
    const float force = heli.EngineForce();
    if (want > force + kForceSlack) c.power = 1.0f;
    if (want < force - kForceSlack) c.power = -1.0f;

    // Course: past every point reached, toward the next.
    while (next_ < route_.size() && Flat(p, route_[next_]) < arriveRadius && next_ + 1 < route_.size()) ++next_;
    if (route_.empty()) {
        atEnd_ = std::abs(p.y - height_) < 3.0f && std::abs(v.y) < 1.0f;
        return last_ = c;
    }
    const Vec3 aim = route_[next_];
    const float dist = Flat(p, aim);
    const bool last = next_ + 1 == route_.size();
    const Vec3 fwd = t.Forward();
    const float heading = std::atan2(fwd.x, fwd.z) * kRad2Deg;
    const float bearing = std::atan2(aim.x - p.x, aim.z - p.z) * kRad2Deg;
    const float off = Wrap180(bearing - heading);
    const float yawRate = body->GetAngularVelocity().y;
    c.turn = dist < arriveRadius * 0.5f ? 0.0f : Clamp(off * kTurnGain - kYawDamping * yawRate, -1.0f, 1.0f);

    // Speed: what still lets it brake to the corner speed (or to a stop at the end) in time.
    const float endSpeed = last ? 0.0f : cornerSpeed;
    float plan = std::sqrt(endSpeed * endSpeed + 2.0f * brakeRate * std::max(dist - arriveRadius * 0.5f, 0.0f));
    plan = std::min(plan, cruiseSpeed);
    if (std::abs(off) > kAlignToMove) plan = 0.0f;
    const float along = glm::dot(Vec3(v.x, 0, v.z), glm::normalize(Vec3(fwd.x, 0, fwd.z) + Vec3(1e-6f, 0, 0)));
    c.forward = Clamp((plan - along) * kSpeedGain, -1.0f, 1.0f);

    const float flatSpeed = std::hypot(v.x, v.z);
    atEnd_ = last && dist < arriveRadius && flatSpeed < 1.5f && std::abs(p.y - height_) < 3.0f &&
             std::abs(v.y) < 1.0f;
    return last_ = c;
}

void HeliPilot::OnCollisionEnter(const Collision& c) {
    ++hits;
    const GameObject* other = c.other.Get();
    const Vec3 p = GetTransform().GetPosition();
    GetLog().Write("HeliPilot: hit " + (other ? other->GetName() : std::string("something")) + " at height " +
                   std::to_string(static_cast<int>(std::lround(p.y))) + " m");
}

}  // namespace sl
