#pragma once
// Turning the chase camera round the car by dragging the screen with the mouse or one finger.
// A drag counts only when its press began on open screen: one that starts on a button (or any
// interface element) never turns the camera, even once it slides off onto the city. The orbit
// moves by the drag's pixels x orbitXSpeed / 1000 (and over the car by -dy x orbitYSpeed / 1000).

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class CarCamera;

class FreeLookInput : public Component {
public:
    Ref<CarCamera> camera;
    float orbitXSpeed = 1.0f;
    float orbitYSpeed = 1.0f;

    void Update() override;
    void OnDisable() override { pressed_ = false; }
    void CheckReferences(ReferenceCheck& check) const override;

private:
    bool pressed_ = false;    // the primary pointer is down
    bool pressOnUi_ = false;  // and its press began over the interface
};

}  // namespace sl
