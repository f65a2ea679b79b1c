/*
 * One clock, elapsed_, drives the fade: enabling zeroes it, Update advances it, and Apply derives
 * alpha and tap blocking from it.
 */
#include "world/TransitionOverlay.h"

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Time.h"
#include "platform/ui/CanvasGroup.h"

namespace sl {

void TransitionOverlay::OnEnable() { Restart(); }

void TransitionOverlay::Restart() {
    elapsed_ = 0.0f;
    Apply();
}

void TransitionOverlay::Update() {
    elapsed_ += GetTime().unscaledDeltaTime;
    Apply();
}

void TransitionOverlay::Apply() {
    CanvasGroup* group = GetComponent<CanvasGroup>();
    if (!group) return;
    // Kept during the hold. With the default times, 0.125 s gives 0.5, 1.75 s gives 0.5 again, and
    // from 2 s on it is 0.
    float alpha = 1.0f;
    if (elapsed_ < FadeIn)
        alpha = FadeIn > 0.0f ? elapsed_ / FadeIn : 1.0f;
    else if (elapsed_ > FadeIn + Hold)
        alpha = FadeOut > 0.0f ? 1.0f - (elapsed_ - FadeIn - Hold) / FadeOut : 0.0f;
    group->SetAlpha(Clamp01(alpha));
    group->blocksRaycasts = group->GetAlpha() > 0.0f;
}

}  // namespace sl
