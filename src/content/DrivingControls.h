#pragma once
// The on-screen driving controls, in the one order the HUD and the layout editor share: an
// element's index here is its identity in the stored layout, so new controls go at the end.
// The brake stands on the left while steering by tilt and on the right beside the throttle
// while steering with the buttons.

#include <array>

#include "platform/Math.h"
#include "platform/input/InputAction.h"

namespace sl::content {

struct DrivingControl {
    const char* name;
    const char* sprite;
    InputAction action;
    Vec2 anchor, offset, size;
};

inline constexpr std::array<DrivingControl, 7> kDrivingControls{{
    {"SteerLeftButton", "SteerLeftButton", InputAction::SteerLeft, {0, 0}, {60, 60}, {220, 220}},
    {"SteerRightButton", "SteerRightButton", InputAction::SteerRight, {0, 0}, {320, 60}, {220, 220}},
    {"BrakeButton", "BrakeButton", InputAction::Brake, {1, 0}, {-320, 60}, {200, 220}},
    {"ThrottleButton", "ThrottleButton", InputAction::Throttle, {1, 0}, {-60, 60}, {220, 300}},
    {"HandbrakeButton", "HandbrakeButton", InputAction::Handbrake, {1, 0}, {-320, 320}, {200, 150}},
    {"NitroButton", "NitroButton", InputAction::Nitro, {1, 0}, {-60, 400}, {220, 150}},
    {"BrakeLeftButton", "BrakeButton", InputAction::Brake, {0, 0}, {60, 60}, {220, 220}},
}};

inline constexpr int kSteerLeft = 0, kSteerRight = 1, kBrakeRight = 2, kThrottle = 3, kBrakeLeft = 6;

}  // namespace sl::content
