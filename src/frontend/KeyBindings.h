#pragma once
// Which keys and controller buttons drive which action. The player's own choice is kept in the
// profile under "KeyBindings" as text, keys by SDL's scancode names and buttons by SDL's
// controller button names, the two parts split by '|':
//
//   Throttle=W,Up;Brake=S,Down;SteerLeft=A,Left;...|Nitro=a;Handbrake=x;...
//
// Without the key the defaults hold (InputMapper.h lists them). The game reads the text to show
// the bindings and deletes the key to reset them; it asks for a new binding through
// Input::rebindRequest.

#include <SDL2/SDL.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/input/InputAction.h"

namespace sl::frontend {

inline constexpr char kKeyBindingsKey[] = "KeyBindings";

struct KeyBindings {
    std::map<SDL_Scancode, InputAction> keys;
    std::map<SDL_GameControllerButton, InputAction> buttons;

    static KeyBindings Defaults();
    // Null for text that names an unknown key, button or action.
    static std::optional<KeyBindings> Parse(std::string_view text);
    std::string Text() const;

    // The key (or button) now drives only this action, and the action only this key: a new
    // binding replaces the action's old keys.
    void BindKey(InputAction action, SDL_Scancode key);
    void BindButton(InputAction action, SDL_GameControllerButton button);

    std::optional<InputAction> ForKey(SDL_Scancode key) const;
    std::optional<InputAction> ForButton(SDL_GameControllerButton button) const;
};

}  // namespace sl::frontend
