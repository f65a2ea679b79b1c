#pragma once
// Frame time as the game reads it. The world fills it in; game code only reads it
// (except TimeScale, which popups set to 0 to freeze play).

#include <cstdint>

namespace sl {

struct Time {
    // Seconds of game time since start (scaled). Inside a physics step: the step's time.
    double time = 0.0;
    // Seconds of real time since start (unscaled; simulated in a headless run).
    double unscaledTime = 0.0;
    // This frame's scaled length; inside a physics step it is the step length.
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    // The longest frame the simulation accepts; longer frames are clamped.
    float maximumDeltaTime = 1.0f / 3.0f;
    // At most this many physics steps run in one frame.
    int maxStepsPerFrame = 8;
    uint64_t frameCount = 0;
    double fixedTime = 0.0;
    bool inFixedStep = false;
};

}  // namespace sl
