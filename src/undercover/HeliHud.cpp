/*
 * Copies the helicopter's state to the HUD on each update; without a helicopter nothing changes,
 * and a readout whose widget is unset is skipped.
 */
#include "undercover/HeliHud.h"

#include <cmath>
#include <string>

#include "platform/GameObject.h"
#include "platform/ReferenceCheck.h"
#include "platform/input/OnScreenStick.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "undercover/HelicopterController.h"

namespace sl {

void HeliHud::Update() {
    const HelicopterController* h = heli.Get();
    if (!h) return;
    // Height over what the probe last found below; the text changes only with the whole metre.
    const int metres = static_cast<int>(std::lround(std::max(h->DistanceToGround(), 0.0f)));
    // shownHeight_ starts at -1, which no clamped height equals, so the first update writes even
    // "0 m".
    if (Text* t = HeightLabel.Get(); t && metres != shownHeight_) {
        shownHeight_ = metres;
        t->SetText(std::to_string(metres) + " m");
    }
    // The floor of 1 keeps a zero HeightLimit from dividing by zero.
    if (Image* fill = PowerFill.Get()) fill->SetFillAmount(h->EngineForce() / std::max(h->HeightLimit, 1.0f));
    if (const OnScreenStick* s = stick.Get())
        if (GameObject* k = knob.Get())
            if (auto* rt = k->GetComponent<RectTransform>()) rt->anchoredPosition = s->GetValue() * knobTravel;
}

void HeliHud::CheckReferences(ReferenceCheck& check) const {
    check.Require(heli, "heli");
    check.Require(HeightLabel, "HeightLabel");
    check.Require(PowerFill, "PowerFill");
}

}  // namespace sl
