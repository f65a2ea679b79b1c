#pragma once
// The named inputs of the game. Actions are held values in 0..1 (a key or on-screen button
// held is 1; a trigger may give less); axes are -1..1.

#include <array>
#include <optional>
#include <string_view>

namespace sl {

enum class InputAction : int {
    Throttle,  // accelerate; the gas pedal of the drag and drift events
    Brake,     // brake and reverse
    SteerLeft,
    SteerRight,
    Handbrake,
    Nitro,
    LookBack,
    Horn,
    CameraChange,  // cycle the camera
    Pause,         // pause menu; the phone's back button
    Emp,           // fire the EMP
    ResetCar,      // put the car back on its wheels
    Ascend,        // helicopter engine power up
    Descend,       // helicopter engine power down
    ShiftGear,     // the drag events' shift button
    Count
};

inline constexpr int kInputActionCount = static_cast<int>(InputAction::Count);

// "Throttle", "SteerLeft", ...
std::string_view ActionName(InputAction a);
// By name, ignoring case and the separators ' ', '_' and '-' ("steer_left", "SteerLeft").
std::optional<InputAction> ActionFromName(std::string_view name);

// Axis names the game reads.
namespace Axis {
inline constexpr std::string_view Horizontal = "Horizontal";  // SteerRight - SteerLeft
inline constexpr std::string_view Vertical = "Vertical";      // Throttle - Brake
inline constexpr std::string_view Power = "Power";            // Ascend - Descend
inline constexpr std::string_view MouseX = "Mouse X";         // pointer movement
inline constexpr std::string_view MouseY = "Mouse Y";
}  // namespace Axis

}  // namespace sl
