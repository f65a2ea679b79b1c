/*
 * Copies the material's "_Color" into the picture on every Update, alpha included.
 */
#include "garage/PaintPreview.h"

#include "platform/ui/Image.h"

namespace sl {

void PaintPreview::Update() {
    Image* image = picture.Get();
    if (image && myMat) image->color = myMat->GetColor("_Color");
}

}  // namespace sl
