#pragma once
// Something the front end draws in a canvas: an image or a text. A graphic with raycastTarget
// set is what pointers hit.

#include "platform/Component.h"
#include "platform/Render.h"

namespace sl {

class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform* GetRectTransform() const;
    // The colour's alpha times the alphas of the canvas groups above.
    float EffectiveAlpha() const;
};

}  // namespace sl
