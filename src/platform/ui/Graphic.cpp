/*
 * Finds a graphic's rectangle and combines its own alpha with that of the canvas groups above it.
 */
#include "platform/ui/Graphic.h"

#include "platform/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace sl {

RectTransform* Graphic::GetRectTransform() const {
    return GetComponent<RectTransform>();
}

float Graphic::EffectiveAlpha() const {
    return color.a * CanvasGroup::EffectiveAlpha(GetGameObject());
}

}  // namespace sl
