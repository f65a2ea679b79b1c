/*
 * Stores an image's fill amount, kept within 0..1.
 */
#include "platform/ui/Image.h"

#include <cmath>

#include "platform/Math.h"

namespace sl {

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::isnan(amount) ? 0.0f : Clamp01(amount);
}

}  // namespace sl
