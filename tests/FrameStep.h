// The frame step every test steps its worlds by: 1/64 s is exact in binary floating point, so
// seconds waits end on predictable frames.
#pragma once

namespace sl {

inline constexpr float kFrame = 1.0f / 64.0f;

}  // namespace sl
