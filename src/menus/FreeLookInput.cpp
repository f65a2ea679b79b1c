/*
 * Polls the pointer each Update and turns drags into orbit steps of the camera. The two flags
 * carry a press from frame to frame: its first frame decides whether the drag counts, and later
 * frames do the turning.
 */
#include "menus/FreeLookInput.h"

#include "platform/ReferenceCheck.h"
#include "platform/World.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/vehicles/CarCamera.h"

namespace sl {

void FreeLookInput::Update() {
    const Input& input = GetInput(GetWorld());
    // The primary pointer: the left mouse button, or exactly one finger.
    const Touch* touch = input.TouchCount() == 1 ? &input.Touches().front() : nullptr;
    // Two or more fingers leave `touch` null with a count above 0, so they read as no press; going
    // back to one finger starts a new press with a new interface test.
    const bool down = touch ? touch->phase != TouchPhase::Ended && touch->phase != TouchPhase::Canceled
                            : input.TouchCount() == 0 && input.GetMouseButton(0);
    if (!down) {
        pressed_ = false;
        return;
    }
    const Vec2 at = touch ? touch->position : input.MousePosition();
    if (!pressed_) {
        pressed_ = true;
        // Asked in the first frame alone, which itself turns nothing.
        pressOnUi_ = GetEventSystem(GetWorld()).IsPointerOverUI(at);
        return;
    }
    if (pressOnUi_) return;
    const Vec2 d = touch ? touch->deltaPosition : input.MouseDelta();
    if (d.x == 0.0f && d.y == 0.0f) return;
    if (CarCamera* cam = camera.Get()) cam->Orbit(d.x * orbitXSpeed / 1000.0f, -d.y * orbitYSpeed / 1000.0f);
}

void FreeLookInput::CheckReferences(ReferenceCheck& check) const { check.Require(camera, "camera"); }

}  // namespace sl
