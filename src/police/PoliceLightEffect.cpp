/*
 * Alternates two lights by a frame-time timer, driving both from the single flag isRedActive so
 * that they are never switched on together.
 */
#include "police/PoliceLightEffect.h"

#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/World.h"
#include "platform/media/Light.h"

namespace sl {

namespace {

const Color kDim{0.22f, 0.22f, 0.22f, 1};

void Lit(Light* light, bool on) {
    if (!light) return;
    light->SetEnabled(on);
    if (auto* lamp = light->GetGameObject().GetComponent<MeshRenderer>()) lamp->tint = on ? Color::White() : kDim;
}

}  // namespace

void PoliceLightEffect::OnEnable() {
    isRedActive = true;
    timer = 0.0f;
    Apply();
}

void PoliceLightEffect::Update() {
    timer += GetTime().deltaTime;
    if (timer < flashInterval) return;
    isRedActive = !isRedActive;
    Apply();
    // The overshoot is dropped: with 0.2 s frames and a 0.5 s interval the flip comes at 0.6 s.
    timer = 0.0f;
}

void PoliceLightEffect::Apply() {
    Lit(redLight.Get(), isRedActive);
    Lit(blueLight.Get(), !isRedActive);
}

}  // namespace sl
