/*
 * Turns its object about its own axis each frame at a speed set from outside.
 */
#include "undercover/RotorController.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/World.h"

namespace sl {

void RotorController::Update() {
    if (_rotarSpeed == 0.0f) return;
    Transform& t = GetTransform();
    const float step = std::fmod(_rotarSpeed * GetTime().deltaTime, 360.0f);
    // Normalizing keeps rounding errors from building up over many small turns.
    t.SetLocalRotation(glm::normalize(t.GetLocalRotation() * glm::angleAxis(step * kDeg2Rad, axis)));
}

}  // namespace sl
