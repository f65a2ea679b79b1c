/*
 * Turns SDL events into the world's input state: keys, mouse, touches, tilt, axes and held
 * actions. HandleEvent takes each event with the window's size in pixels and writes to input_ at
 * once, while BeforeStep does the work that no event triggers: it picks up bindings changed in the
 * preferences and, without an accelerometer, makes a tilt from the mouse position HandleEvent last
 * kept. Bindings live both in bindings_ and as text in the preferences, and storedText_ remembers
 * the text last seen so a change can be told. What a controller holds is filed under a source of
 * its own, so unplugging it releases just that.
 */
#include "frontend/InputMapper.h"

#include "platform/Preferences.h"

#include <cmath>

#include "platform/World.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"

namespace sl::frontend {

// Answers from the default bindings, so a key the player has rebound still gives its default
// action here; HandleEvent asks bindings_ instead.
std::optional<InputAction> ActionForScancode(SDL_Scancode code) { return KeyBindings::Defaults().ForKey(code); }

namespace {

// Whatever holds the handbrake also shifts gear: the drag events read no handbrake.
std::optional<InputAction> SecondAction(std::optional<InputAction> first) {
    if (first == InputAction::Handbrake) return InputAction::ShiftGear;
    // An unbound key lands here too: an empty optional compares unequal to Handbrake, so callers
    // need no check first.
    return std::nullopt;
}

}  // namespace

std::optional<InputAction> SecondActionForScancode(SDL_Scancode code) {
    return SecondAction(ActionForScancode(code));
}

std::optional<InputAction> SecondActionForControllerButton(SDL_GameControllerButton button) {
    return SecondAction(ActionForControllerButton(button));
}

std::optional<InputAction> ActionForControllerButton(SDL_GameControllerButton button) {
    return KeyBindings::Defaults().ForButton(button);
}

// Raw keys, apart from the bindings: HandleEvent reports Space as Key::Space whatever action it is
// bound to. The right-hand shift and control give nothing.
std::optional<Key> KeyForScancode(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_LCTRL: return Key::LeftControl;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_RETURN: return Key::Return;
        default: return std::nullopt;
    }
}

// The defaults serve until the first BeforeStep reads the stored bindings.
InputMapper::InputMapper(World& world)
    : world_(world), input_(GetInput(world)), bindings_(KeyBindings::Defaults()) {
    GetEventSystem(world);  // pointers become UI events from the first frame
    // A phone or tablet reports its tilt; a desktop has no accelerometer.
    if (SDL_WasInit(SDL_INIT_SENSOR) || SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
        // Stops at the first accelerometer that opens; one that fails to open leaves the pointer
        // null and the search goes on.
        for (int i = 0; i < SDL_NumSensors() && !accelerometer_; ++i)
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) accelerometer_ = SDL_SensorOpen(i);
    }
    // BeforeStep reads this flag to keep the mouse from overwriting a real sensor's tilt.
    input_.tiltSensor = accelerometer_ != nullptr;
}

InputMapper::~InputMapper() {
    // Controllers unplugged earlier were closed and erased from the map then, so none is closed
    // twice.
    for (auto& [id, c] : controllers_) SDL_GameControllerClose(c);
    if (accelerometer_) SDL_SensorClose(accelerometer_);
}

// Scales before flipping, because the height is already in pixels: with a scale of 2 and a height
// of 1440, the mouse at (100, 50) becomes (200, 1340).
Vec2 InputMapper::ToScreen(float x, float y, int height) const {
    // UI screen points are pixels with the origin at the lower left.
    return {x * pointScale_, static_cast<float>(height) - y * pointScale_};
}

InputSource InputMapper::SourceFor(SDL_JoystickID pad) {
    auto it = padSources_.find(pad);
    if (it == padSources_.end()) it = padSources_.emplace(pad, input_.NewSource()).first;
    return it->second;
}

void InputMapper::OpenController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) return;
    // Keyed by instance id, not device index: the index shifts as devices come and go, and the
    // later events name the pad by its instance id.
    controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
}

void InputMapper::HandleEvent(const SDL_Event& e, int width, int height) {
    windowSize_ = {static_cast<float>(width), static_cast<float>(height)};
    InputField* focused = GetEventSystem(world_).GetFocused();
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            const SDL_Scancode sc = e.key.keysym.scancode;
            // Only presses stop here. A release goes on below, so a key held since before the
            // field got the focus still lets go of its action.
            if (focused && down) {
                // Typing goes to the field, not to the car.
                if (sc == SDL_SCANCODE_BACKSPACE) focused->Backspace();
                if (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_ESCAPE) focused->Deactivate();
                break;
            }
            // Comes after the field's branch, so a held backspace keeps deleting there, while for
            // the game one press is one Hold.
            if (e.key.repeat) break;
            if (down && input_.rebindRequest) {
                // The settings wait for a key: this one is it, and it drives nothing yet.
                if (sc != SDL_SCANCODE_ESCAPE) {
                    bindings_.BindKey(*input_.rebindRequest, sc);
                    StoreBindings();
                }
                // Escape gets here as well, which ends the wait with the bindings unchanged.
                input_.rebindRequest.reset();
                break;
            }
            if (auto k = KeyForScancode(sc)) input_.SetKey(*k, down);
            const auto first = bindings_.ForKey(sc);
            // A key bound to the handbrake goes round twice, for Handbrake and then ShiftGear, on
            // the press and on the release alike.
            for (auto a : {first, SecondAction(first)}) {
                if (!a) continue;
                if (down)
                    input_.Hold(*a);
                else
                    input_.Release(*a);
            }
            break;
        }
        case SDL_TEXTINPUT:
            // Characters come only from this event; the key-down branch handles just the editing
            // keys, so nothing is typed twice.
            if (focused) focused->Type(e.text.text);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // touches come as finger events
            mouse_ =
                ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), height);
            mouseSeen_ = true;
            input_.SetMousePosition(mouse_);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // The click SDL makes from a touch would report the same press again beside its finger
            // event.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            mouse_ =
                ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y), height);
            mouseSeen_ = true;
            input_.SetMousePosition(mouse_);
            // Left is 0 and right is 1; the middle and side buttons all share 2.
            const int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
            input_.SetMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Fingers come as fractions of the window, so pixels directly.
            const Vec2 p{e.tfinger.x * static_cast<float>(width),
                         static_cast<float>(height) * (1.0f - e.tfinger.y)};
            const TouchPhase phase = e.type == SDL_FINGERDOWN   ? TouchPhase::Began
                                     : e.type == SDL_FINGERUP   ? TouchPhase::Ended
                                                                : TouchPhase::Moved;
            // The mask keeps the low 31 bits of SDL's 64-bit id, so the number is never negative
            // and stays the same from Began to Ended.
            input_.SetTouch(static_cast<int>(e.tfinger.fingerId & 0x7fffffff), p, phase);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED: OpenController(e.cdevice.which); break;
        case SDL_SENSORUPDATE:
            if (accelerometer_ && e.sensor.which == SDL_SensorGetInstanceID(accelerometer_))
                input_.SetTilt({e.sensor.data[0] / SDL_STANDARD_GRAVITY, e.sensor.data[1] / SDL_STANDARD_GRAVITY,
                                e.sensor.data[2] / SDL_STANDARD_GRAVITY});
            break;
        case SDL_CONTROLLERDEVICEREMOVED: {
            // For a removal this is the instance id, the map's key, while for an added device it
            // is the index.
            auto it = controllers_.find(e.cdevice.which);
            if (it != controllers_.end()) {
                SDL_GameControllerClose(it->second);
                controllers_.erase(it);
            }
            // What the pad held goes with it, even a button still down as it was pulled.
            if (auto s = padSources_.find(e.cdevice.which); s != padSources_.end()) {
                input_.ReleaseSource(s->second);
                padSources_.erase(s);
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const auto button = static_cast<SDL_GameControllerButton>(e.cbutton.button);
            // Any button is taken as the new binding; cancelling is left to Escape on the
            // keyboard.
            if (e.type == SDL_CONTROLLERBUTTONDOWN && input_.rebindRequest) {
                bindings_.BindButton(*input_.rebindRequest, button);
                StoreBindings();
                input_.rebindRequest.reset();
                break;
            }
            const auto first = bindings_.ForButton(button);
            const InputSource pad = SourceFor(e.cbutton.which);
            for (auto a : {first, SecondAction(first)}) {
                if (!a) continue;
                if (e.type == SDL_CONTROLLERBUTTONDOWN)
                    input_.Hold(*a, 1.0f, pad);
                else
                    input_.Release(*a, pad);
            }
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const InputSource pad = SourceFor(e.caxis.which);
            float v = static_cast<float>(e.caxis.value) / 32767.0f;
            // The axis reaches -32768, which divides to slightly below -1.
            v = std::fmax(-1.0f, std::fmin(1.0f, v));
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                // Rescales what lies past the dead zone so steering starts from 0 without a jump
                // and still reaches 1: with a dead zone of 0.2, 0.6 gives 0.5.
                const float mag = std::fabs(v) < deadZone ? 0.0f : (std::fabs(v) - deadZone) / (1 - deadZone);
                input_.SetAxis(Axis::Horizontal, v < 0 ? -mag : mag, pad);
            } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT ||
                       e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) {
                const InputAction a = e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT ? InputAction::Throttle
                                                                                       : InputAction::Brake;
                // Triggers are fixed to throttle and brake, outside bindings_. Half the dead zone
                // is enough for them, and the value is passed on unscaled.
                if (v > deadZone * 0.5f)
                    input_.Hold(a, v, pad);
                else
                    input_.Release(a, pad);
            }
            break;
        }
        case SDL_WINDOWEVENT:
            // Key releases go to the window that has the focus, so anything still down would
            // otherwise stay held.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_.ReleaseAll();
            break;
        default: break;
    }
}

void InputMapper::StoreBindings() {
    // Remembering our own text keeps the next SyncBindings from parsing it again.
    storedText_ = bindings_.Text();
    world_.Prefs().SetString(kKeyBindingsKey, storedText_);
}

void InputMapper::SyncBindings() {
    Preferences& prefs = world_.Prefs();
    if (!prefs.HasKey(kKeyBindingsKey)) {
        // None stored, or the settings reset them: the defaults, written out for the settings
        // to show.
        bindings_ = KeyBindings::Defaults();
        StoreBindings();
        return;
    }
    const std::string text = prefs.GetString(kKeyBindingsKey);
    if (text == storedText_) return;
    // Set before parsing, so unreadable text is logged once and not at every step.
    storedText_ = text;
    if (auto parsed = KeyBindings::Parse(text))
        bindings_ = *parsed;
    else
        world_.GetLog().Write("Input: stored key bindings \"" + text + "\" are unreadable; keeping the ones in use");
}

void InputMapper::BeforeStep() {
    SyncBindings();
    // With tilt steering chosen on a desktop, which has no accelerometer, the mouse's distance
    // from the middle of the window stands in for the phone's roll (0.6 g at the window's edge).
    // Until the mouse has been in the window the phone is held level, not tipped hard left.
    if (!input_.steerWithTilt || input_.tiltSensor || !mouseSeen_) return;
    const float half = windowSize_.x * 0.5f;
    // A window of zero width would mean dividing by zero below.
    if (half <= 0) return;
    const float x = (mouse_.x - half) / half;
    // In a window 1000 wide, the mouse at 750 gives 0.5 and so a roll of 0.3 g; the clamp holds
    // positions outside the window to 0.6 g.
    input_.SetTilt({std::fmax(-1.0f, std::fmin(1.0f, x)) * 0.6f, 0.0f, -0.8f});
}

}  // namespace sl::frontend
