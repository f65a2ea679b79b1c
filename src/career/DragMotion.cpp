/*
 * Moves a drag car along its forward axis and measures how much of the strip is left. The caller
 * owns the speed and passes it by reference; GearCap supplies the cap that limits acceleration and
 * also scales the movement. MeasureOnce has to run before Track, which divides by the total it
 * stores.
 */
#include "career/DragMotion.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/Image.h"

namespace sl {

float GearCap(const std::vector<int32_t>& gearSpeed, int32_t gear) {
    if (gear < 1 || gearSpeed.empty()) return 0.0f;
    const size_t i = std::min(static_cast<size_t>(gear - 1), gearSpeed.size() - 1);
    return static_cast<float>(gearSpeed[i]);
}

float ProgressShare(float distance, float totalDistance) {
    // Written as a negation so that a NaN total also counts as a full bar. With 100 of 400 units
    // left the result is 0.75.
    if (!(totalDistance > 0.0f)) return 1.0f;
    const float percentage = distance / totalDistance * 100.0f;
    return (100.0f - percentage) / 100.0f;
}

namespace {
float DistanceToFinish(const GameObject* finish, const GameObject& car) {
    return finish ? glm::length(finish->GetTransform().GetPosition() - car.GetTransform().GetPosition()) : 0.0f;
}
}  // namespace

void StripProgress::MeasureOnce(const GameObject* finish, const GameObject& car) {
    if (measured) return;
    measured = true;
    total = DistanceToFinish(finish, car);
}

void StripProgress::Track(const GameObject* finish, const GameObject& car, float& distance, float& percentage,
                          Image* bar) const {
    distance = DistanceToFinish(finish, car);
    percentage = total > 0.0f ? distance / total * 100.0f : 0.0f;
    if (bar) bar->SetFillAmount(ProgressShare(distance, total));
}

namespace {
void Move(GameObject& car, float cap, float speed, float dt) {
    Transform& t = car.GetTransform();
    // Cap 20 at speed 10 gives 20 units a second; a cap of 0 holds the car still whatever its
    // speed.
    t.Translate(t.Forward() * (dt * cap * speed / 10.0f));
}
}  // namespace

void DragStep(GameObject& car, float& currentSpeed, float cap, float factor, bool changingGear, float dt) {
    // Not clipped to the cap after the addition: a step may carry the speed just past it.
    if (currentSpeed < cap && !changingGear) currentSpeed += factor * dt;
    Move(car, cap, currentSpeed, dt);
}

bool DragBrakeStep(GameObject& car, float& currentSpeed, float cap, float brakePower, bool changingGear, float dt) {
    // A gear change freezes the speed here too, so braking resumes only after it. From 0.3 with
    // power 10 and a 0.02 s step the speed becomes 0.1, and that same step reports the stop.
    if (currentSpeed > kStopSpeed && !changingGear) currentSpeed = std::max(0.0f, currentSpeed - brakePower * dt);
    Move(car, cap, currentSpeed, dt);
    return currentSpeed <= kStopSpeed;
}

}  // namespace sl
