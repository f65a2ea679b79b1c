/*
 * Scales the turn by frame time, so frame rate does not change the speed.
 */
#include "police/RotorSpin.h"

#include "platform/Time.h"
#include "platform/Transform.h"

namespace sl {

void RotorSpin::Update() { GetTransform().Rotate(axis * (degreesPerSecond * GetTime().deltaTime)); }

}  // namespace sl
