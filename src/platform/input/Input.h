#pragma once
// The input system: everything the player does, as the game code reads it.
//
// The front end (keyboard, gamepad, mouse, touch screen, accelerometer), scripts and the
// on-screen controls write input at any time; the system samples it once, at the start of each
// frame (BeginFrame), so all of a frame's code sees the same values, and the Down / Up edges
// hold for exactly that frame. A press and release that both fall between two samples is not
// lost: it reads as held for one frame (Down), then released the next (Up).
//
// Sources: every writer may pass a source id; an action's value is the largest any source
// holds, and an axis's value is the sum of what the sources set plus its bound actions, clamped
// to -1..1. Source 0 is the front end and scripts; each on-screen control uses its own, so
// lifting a finger off the screen button does not cancel a key still held.
//
// Axes: "Horizontal" = SteerRight - SteerLeft, "Vertical" = Throttle - Brake, "Power" = Ascend -
// Descend, "Mouse X" / "Mouse Y" = mouse movement (or the movement of a single touch) in pixels
// times mouseAxisScale. Other names exist once something sets them; reading an unknown name
// gives 0 and logs once.
//
// Screen points are pixels with (0, 0) at the lower left, as in the UI.

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Math.h"
#include "platform/input/InputAction.h"

namespace sl {

class World;

using InputSource = int;
inline constexpr InputSource kDefaultSource = 0;

enum class TouchPhase : int { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0, 0};
    Vec2 deltaPosition{0, 0};  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// Keys the game reads directly (the helicopter's fine power control, the back button).
enum class Key : int { LeftShift, LeftControl, Space, Escape, Return, Count };

class Input : public EngineSystem {
public:
    explicit Input(World& world);

    // ---- Writing (front end, scripts, on-screen controls) ------------------------------
    void Hold(InputAction action, float value = 1.0f, InputSource source = kDefaultSource);
    void Release(InputAction action, InputSource source = kDefaultSource);
    // Sets this source's share of an axis (0 clears it).
    void SetAxis(std::string_view axis, float value, InputSource source = kDefaultSource);
    // Releases every action and axis share of a source (a control hidden while pressed).
    void ReleaseSource(InputSource source);
    // A finger on the screen: Began / Moved / Stationary put it (or keep it) down at position;
    // Ended / Canceled lift it.
    void SetTouch(int fingerId, const Vec2& position, TouchPhase phase);
    void SetMousePosition(const Vec2& position);
    void SetMouseButton(int button, bool down);
    void SetKey(Key key, bool down);
    // The accelerometer in g: x to the right of the screen, y up it, z out of its face.
    void SetTilt(const Vec3& acceleration);
    // Releases everything (focus lost, scene change).
    void ReleaseAll();

    // A fresh id for a writer of its own.
    InputSource NewSource() { return nextSource_++; }

    // Tilt steering: when on, GetSteer adds the tilt's x; sensitivity 0..1 sets how far the
    // phone must tilt for full lock (0: 0.6 g, 1: 0.1 g).
    bool steerWithTilt = false;
    float tiltSensitivity = 0.5f;
    // The device reports its tilt (the front end found an accelerometer). Without one, tilt
    // steering has only the desktop mouse's stand-in to read.
    bool tiltSensor = false;
    float mouseAxisScale = 0.1f;
    // Set by the settings: the front end binds the next key or controller button pressed to
    // this action (Escape cancels) and clears it.
    std::optional<InputAction> rebindRequest;

    // ---- Reading (this frame's sample) --------------------------------------------------
    float GetAction(InputAction action) const { return sampled_[Index(action)]; }
    bool GetActionHeld(InputAction action) const { return GetAction(action) > 0.0f; }
    // Went from released to held / held to released at this frame's sample.
    bool GetActionDown(InputAction action) const { return down_[Index(action)]; }
    bool GetActionUp(InputAction action) const { return up_[Index(action)]; }
    float GetAxis(std::string_view axis) const;
    // The driving steer, -1 (full left) .. 1: "Horizontal" plus tilt steering when on.
    float GetSteer() const;

    const std::vector<Touch>& Touches() const { return touches_; }
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    const Touch* GetTouch(int fingerId) const;
    Vec2 MousePosition() const { return mouse_; }
    Vec2 MouseDelta() const { return mouseDelta_; }
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    bool GetKey(Key key) const { return keys_[KeyIndex(key)]; }
    bool GetKeyDown(Key key) const { return keysDown_[KeyIndex(key)]; }
    bool GetKeyUp(Key key) const { return keysUp_[KeyIndex(key)]; }
    Vec3 GetTilt() const { return tilt_; }

    // Takes the frame's sample. The world calls it at frame start; calling it twice in one
    // frame does nothing more. Pointers are sampled first and handed to the pointer handler
    // (the UI's event system), so what the on-screen controls hold counts in the same frame;
    // actions and axes are sampled after it.
    void Sample();
    void BeginFrame(World&) override { Sample(); }
    void SetPointerHandler(std::function<void()> handler) { pointerHandler_ = std::move(handler); }

private:
    static int Index(InputAction a) { return static_cast<int>(a); }
    static int KeyIndex(Key k) { return static_cast<int>(k); }
    float LiveAction(int index) const;

    struct RawTouch {
        Vec2 position{0, 0};
        bool down = true;
        bool canceled = false;
        bool reported = false;  // seen by a sample as down
    };
    static constexpr int kMouseButtons = 3;

    void SamplePointersAndKeys();
    void SampleActionsAndAxes();

    World& world_;
    std::function<void()> pointerHandler_;
    uint64_t sampledFrame_ = ~0ull;
    InputSource nextSource_ = 1;

    // Written state.
    std::map<InputSource, std::array<float, kInputActionCount>> holds_;
    std::array<bool, kInputActionCount> pressedSinceSample_{};
    std::array<float, kInputActionCount> pressedValue_{};
    std::map<std::string, std::map<InputSource, float>, std::less<>> axes_;
    std::map<int, RawTouch> rawTouches_;
    Vec2 rawMouse_{0, 0};
    bool mouseKnown_ = false;
    std::array<bool, kMouseButtons> rawButtons_{};
    std::array<bool, kMouseButtons> buttonPressedSinceSample_{};
    std::array<bool, static_cast<int>(Key::Count)> rawKeys_{};
    std::array<bool, static_cast<int>(Key::Count)> keyPressedSinceSample_{};
    Vec3 rawTilt_{0, 0, 0};

    // Sampled state.
    std::array<float, kInputActionCount> sampled_{};
    std::array<bool, kInputActionCount> down_{};
    std::array<bool, kInputActionCount> up_{};
    std::map<std::string, float, std::less<>> sampledAxes_;
    std::vector<Touch> touches_;
    std::map<int, Vec2> lastTouchPositions_;
    Vec2 mouse_{0, 0};
    Vec2 mouseDelta_{0, 0};
    std::array<bool, kMouseButtons> buttons_{};
    std::array<bool, kMouseButtons> buttonsDown_{};
    std::array<bool, kMouseButtons> buttonsUp_{};
    std::array<bool, static_cast<int>(Key::Count)> keys_{};
    std::array<bool, static_cast<int>(Key::Count)> keysDown_{};
    std::array<bool, static_cast<int>(Key::Count)> keysUp_{};
    Vec3 tilt_{0, 0, 0};
};

// The world's input system, added on first use.
Input& GetInput(World& world);

}  // namespace sl
