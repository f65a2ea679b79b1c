/*
 * Converts actions to their names and back through one table indexed by the enum's value. Lookup
 * by name folds both sides to lower case without separators, so "steer_left" and "SteerLeft" both
 * become "steerleft".
 */
#include "platform/input/InputAction.h"

#include <cctype>
#include <string>

namespace sl {

namespace {
// Entries must stand in the order of InputAction, since both lookups treat the position as the
// enum value.
constexpr std::array<std::string_view, kInputActionCount> kNames = {
    "Throttle", "Brake",        "SteerLeft", "SteerRight", "Handbrake", "Nitro",  "LookBack",
    "Horn",     "CameraChange", "Pause",     "Emp",        "ResetCar",  "Ascend", "Descend",
    "ShiftGear"};

std::string Folded(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (c == ' ' || c == '_' || c == '-') continue;
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}
}  // namespace

std::string_view ActionName(InputAction a) {
    const int i = static_cast<int>(a);
    return (i >= 0 && i < kInputActionCount) ? kNames[static_cast<size_t>(i)] : std::string_view{};
}

std::optional<InputAction> ActionFromName(std::string_view name) {
    const std::string key = Folded(name);
    // A name of separators alone, such as "_-", folds to nothing and matches no action.
    if (key.empty()) return std::nullopt;
    for (int i = 0; i < kInputActionCount; ++i)
        if (Folded(kNames[static_cast<size_t>(i)]) == key) return static_cast<InputAction>(i);
    return std::nullopt;
}

}  // namespace sl
