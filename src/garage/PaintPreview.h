#pragma once
// A picture that shows a body material's colour: the career garage's car card follows the paint
// swatches (SelectColor) as they paint the material.

#include <memory>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Render.h"

namespace sl {

class Image;

class PaintPreview : public Component {
public:
    std::shared_ptr<Material> myMat;
    Ref<Image> picture;

    void Update() override;
};

}  // namespace sl
