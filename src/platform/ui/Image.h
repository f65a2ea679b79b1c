#pragma once
// A picture (by sprite name) tinted by a colour, optionally drawn only in part: a fill amount
// of 0..1 along a fill method (bars, gauges, radial timers).

#include <string>

#include "platform/ui/Graphic.h"

namespace sl {

enum class FillMethod : int { None, Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    std::string sprite;
    FillMethod fillMethod = FillMethod::None;
    // Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;

    float GetFillAmount() const { return fillAmount_; }
    // Clamped to 0..1; a value that is not a number reads as 0.
    void SetFillAmount(float amount);

private:
    float fillAmount_ = 1.0f;
};

}  // namespace sl
