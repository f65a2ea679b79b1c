/*
 * Flashes paired red and blue lights by one timer: red shows while timer is below time, blue once
 * it is above. StartPoint first hides both sets whole.
 */
#include "undercover/HeliLights.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/SceneOps.h"

namespace sl {

void HeliLights::StartPoint() {
    active = false;
    for (const ObjectRef& r : RedLights) Show(r, false);
    for (const ObjectRef& b : BlueLights) Show(b, false);
    if (!RedLights.empty()) active = true;
}

void HeliLights::FixedUpdate() {
    timer += 0.1f;
    const size_t pairs = std::min(RedLights.size(), BlueLights.size());
    if (time > timer) {
        for (size_t i = 0; i < pairs; ++i) {
            Show(RedLights[i], true);
            Show(BlueLights[i], false);
        }
    } else if (time < timer) {
        for (size_t i = 0; i < pairs; ++i) {
            Show(RedLights[i], false);
            Show(BlueLights[i], true);
        }
    }
    // Restarts the cycle at twice time: with 20, red up to 20, then blue up to 40.
    if (time <= timer * 0.5f) timer = 0.0f;
}

}  // namespace sl
