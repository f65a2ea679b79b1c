/*
 * Moves a rev meter's needle and colours its fill by band. StepNeedle changes only the angle,
 * PoseNeedle puts that angle on the screen, and PaintBands reads the fill back from the image, so
 * it has to run after PoseNeedle to colour the current position. The colour it leaves there is
 * what JudgeColour can turn into a verdict.
 */
#include "career/RevMeter.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/Image.h"

namespace sl {

std::optional<Verdict> BandOf(float fill, const MeterBands& b) {
    if (fill > b.late) return Verdict::Late;
    if (fill > b.perfect && fill < b.late) return Verdict::Perfect;
    if (fill > b.early && fill < b.perfect) return Verdict::Early;
    return std::nullopt;
}

std::optional<Verdict> JudgeColour(const Color& c, const BandColours& colours) {
    for (size_t i = 0; i < colours.size(); ++i) {
        const Color& k = colours[i];
        const float dr = c.r - k.r, dg = c.g - k.g, db = c.b - k.b, da = c.a - k.a;
        // The index is the verdict, so the colours must stay in the enum's order; if two are
        // equal, the earlier one wins.
        if (dr * dr + dg * dg + db * db + da * da < 1e-10f) return static_cast<Verdict>(i);
    }
    return std::nullopt;
}

NeedleMove StepNeedle(float& angle, float fillDiff, bool driven, float up, float down, float cap, float trigger,
                      float dt) {
    const float fill = NeedleFill(angle, fillDiff);
    if (driven) {
        // The fill dates from before this frame's step, so a rise that begins just under the cap
        // can end above it; the next driven frame then holds.
        if (fill >= cap) return NeedleMove::Hold;
        angle = std::max(0.0f, angle + up * dt);
        return fill > trigger ? NeedleMove::RiseOverTrigger : NeedleMove::Rise;
    }
    if (fill <= kRestFill) return NeedleMove::Rest;
    angle = std::max(0.0f, angle - down * dt);
    return NeedleMove::Fall;
}

void PoseNeedle(GameObject* needle, Image* fill, float angle, float fillDiff) {
    if (needle) {
        Transform& t = needle->GetTransform();
        Vec3 e = t.GetLocalEulerAngles();
        e.z = -angle;
        t.SetLocalEulerAngles(e);
    }
    if (fill) fill->SetFillAmount(NeedleFill(angle, fillDiff));
}

void PaintBands(Image* fill, Image* glow, const MeterBands& bands, const BandColours& colours) {
    if (!fill) return;
    const auto band = BandOf(fill->GetFillAmount(), bands);
    if (!band) {
        if (glow) glow->GetGameObject().SetActive(false);
        return;
    }
    const Color& c = colours[static_cast<size_t>(*band)];
    fill->color = c;
    if (glow) {
        glow->color = c;
        if (*band == Verdict::Early) glow->GetGameObject().SetActive(true);
    }
}

}  // namespace sl
