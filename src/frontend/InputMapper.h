#pragma once
// Turns SDL events into the game's input: keyboard, game controllers (with hot-plug), mouse
// and touch (which the UI's event system turns into pointer events, so the on-screen driving
// buttons work with either), text typed into the focused input field, and tilt emulated from
// the mouse when the steering setting is tilt.
//
// Default bindings:
//   keyboard     W / Up throttle, S / Down brake, A / Left and D / Right steer, Space handbrake,
//                Shift nitro, Esc pause, C camera, B look back, H horn, E EMP, R reset,
//                Page Up / Page Down helicopter power
//   controller   right trigger throttle, left trigger brake, left stick steer, A nitro,
//                X handbrake, Y camera, B look back, right shoulder EMP, left shoulder horn,
//                Start pause, Back reset, d-pad up / down helicopter power
// The player's own bindings (KeyBindings.h) replace them; the mapper follows the profile's
// "KeyBindings" before each frame, and binds the next key or button when the settings ask.

#include <SDL2/SDL.h>

#include <map>
#include <optional>

#include <string>

#include "frontend/KeyBindings.h"
#include "platform/input/Input.h"

namespace sl {
class World;
}

namespace sl::frontend {

std::optional<InputAction> ActionForScancode(SDL_Scancode code);
std::optional<InputAction> ActionForControllerButton(SDL_GameControllerButton button);
// The key and the button bound to the handbrake also hold a second action: they shift gear in
// the drag events, where nothing reads the handbrake.
std::optional<InputAction> SecondActionForScancode(SDL_Scancode code);
std::optional<InputAction> SecondActionForControllerButton(SDL_GameControllerButton button);
std::optional<Key> KeyForScancode(SDL_Scancode code);

class InputMapper {
public:
    explicit InputMapper(World& world);
    ~InputMapper();
    InputMapper(const InputMapper&) = delete;
    InputMapper& operator=(const InputMapper&) = delete;

    // One SDL event; width and height are the drawable size in pixels.
    void HandleEvent(const SDL_Event& e, int width, int height);
    // Called once a frame before the world steps (the stored bindings, tilt emulation).
    void BeforeStep();
    const KeyBindings& Bindings() const { return bindings_; }

    // Drawable pixels per window point: mouse events come in points, the UI works in pixels
    // (2 on a high-density screen).
    void SetPointScale(float scale) { pointScale_ = scale > 0 ? scale : 1.0f; }

    // Stick dead zone as a fraction of full deflection.
    float deadZone = 0.15f;

private:
    Vec2 ToScreen(float x, float y, int height) const;
    void OpenController(int deviceIndex);
    // Each controller writes as its own source, so unplugging one leaves the others' input.
    InputSource SourceFor(SDL_JoystickID pad);

    void SyncBindings();
    void StoreBindings();

    World& world_;
    Input& input_;
    KeyBindings bindings_;
    std::string storedText_;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    SDL_Sensor* accelerometer_ = nullptr;
    std::map<SDL_JoystickID, InputSource> padSources_;
    Vec2 mouse_{0, 0};
    bool mouseSeen_ = false;
    float pointScale_ = 1.0f;
    Vec2 windowSize_{1280, 720};
};

}  // namespace sl::frontend
