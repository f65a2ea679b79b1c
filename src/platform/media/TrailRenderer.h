#pragma once
// A trail (skid marks, light streaks) as state for the front end: while emitting, the front
// end adds points where the object is and fades them over `time` seconds. Switching the
// component off hides the trail.

#include <cstdint>

#include "platform/Component.h"
#include "platform/Render.h"

namespace sl {

class TrailRenderer : public Component {
public:
    bool emitting = true;
    float time = 5.0f;  // seconds a point lasts
    float startWidth = 0.2f;
    float endWidth = 0.0f;
    Color color = Color::Black();

    // Drops every point drawn so far; counted so the front end sees it between frames.
    void Clear() { ++clears_; }
    uint32_t ClearCount() const { return clears_; }

    // A trail left by a hidden object is gone when it shows again.
    void OnDisable() override { Clear(); }

private:
    uint32_t clears_ = 0;
};

}  // namespace sl
