#pragma once
// The roof lights of a police car: red and blue take turns, flipping every flashInterval
// seconds, red first. A light's lamp (a mesh on the light's object) glows while it shines and
// is dim otherwise, so the flashing shows without lit shading.

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class Light;

class PoliceLightEffect : public Component {
public:
    Ref<Light> redLight;
    Ref<Light> blueLight;
    float flashInterval = 0.5f;
    float timer = 0.0f;       // state
    bool isRedActive = true;  // state

    void OnEnable() override;
    void Update() override;

private:
    void Apply();
};

}  // namespace sl
