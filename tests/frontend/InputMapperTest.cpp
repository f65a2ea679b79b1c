// Every way a player drives reaches the same driving actions: keys, controller buttons and
// axes, and touches on the on-screen buttons.
#include <gtest/gtest.h>

#include <functional>

#include "frontend/InputMapper.h"
#include "platform/World.h"
#include "platform/input/OnScreenButton.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace sl::frontend {
namespace {

constexpr int kW = 1920, kH = 1080;

SDL_Event Key(SDL_Scancode sc, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    return e;
}
SDL_Event Button(SDL_GameControllerButton b, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = static_cast<Uint8>(b);
    return e;
}
SDL_Event AxisEvent(SDL_GameControllerAxis a, float v) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(a);
    e.caxis.value = static_cast<Sint16>(v * 32767.0f);
    return e;
}
// A finger at window pixels (x, y from the top-left), as SDL reports touches.
SDL_Event Finger(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = 3;
    e.tfinger.x = x / kW;
    e.tfinger.y = y / kH;
    return e;
}

// A canvas with one on-screen throttle button in the lower right (x 1600..1800, y 100..300
// in canvas units, origin lower left).
void AddOnScreenThrottle(World& w) {
    auto& canvas = w.CreateObject("HUD");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>().Stretch();
    auto& b = w.CreateObject("ThrottleButton", &canvas);
    auto& rt = b.AddComponent<RectTransform>();
    rt.SetAnchor({0, 0});
    rt.pivot = {0, 0};
    rt.anchoredPosition = {1600, 100};
    rt.sizeDelta = {200, 200};
    b.AddComponent<Image>();
    b.AddComponent<OnScreenButton>(InputAction::Throttle);
}

struct Case {
    const char* name;
    std::vector<SDL_Event> press;
    std::vector<SDL_Event> release;
    InputAction action;
    float value;  // expected while pressed
};

TEST(InputMapper, KeysControllerAndTouchDriveTheSameActions) {
    const std::vector<Case> cases = {
        {"W", {Key(SDL_SCANCODE_W, true)}, {Key(SDL_SCANCODE_W, false)}, InputAction::Throttle, 1},
        {"Up", {Key(SDL_SCANCODE_UP, true)}, {Key(SDL_SCANCODE_UP, false)}, InputAction::Throttle, 1},
        {"S", {Key(SDL_SCANCODE_S, true)}, {Key(SDL_SCANCODE_S, false)}, InputAction::Brake, 1},
        {"Left", {Key(SDL_SCANCODE_LEFT, true)}, {Key(SDL_SCANCODE_LEFT, false)}, InputAction::SteerLeft, 1},
        {"D", {Key(SDL_SCANCODE_D, true)}, {Key(SDL_SCANCODE_D, false)}, InputAction::SteerRight, 1},
        {"Space", {Key(SDL_SCANCODE_SPACE, true)}, {Key(SDL_SCANCODE_SPACE, false)}, InputAction::Handbrake, 1},
        {"Shift", {Key(SDL_SCANCODE_LSHIFT, true)}, {Key(SDL_SCANCODE_LSHIFT, false)}, InputAction::Nitro, 1},
        {"Esc", {Key(SDL_SCANCODE_ESCAPE, true)}, {Key(SDL_SCANCODE_ESCAPE, false)}, InputAction::Pause, 1},
        {"pad A", {Button(SDL_CONTROLLER_BUTTON_A, true)}, {Button(SDL_CONTROLLER_BUTTON_A, false)},
         InputAction::Nitro, 1},
        {"pad X", {Button(SDL_CONTROLLER_BUTTON_X, true)}, {Button(SDL_CONTROLLER_BUTTON_X, false)},
         InputAction::Handbrake, 1},
        {"pad Start", {Button(SDL_CONTROLLER_BUTTON_START, true)},
         {Button(SDL_CONTROLLER_BUTTON_START, false)}, InputAction::Pause, 1},
        {"right trigger", {AxisEvent(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.5f)},
         {AxisEvent(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0)}, InputAction::Throttle, 0.5f},
        {"left trigger", {AxisEvent(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1)},
         {AxisEvent(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0)}, InputAction::Brake, 1},
        {"touch on the throttle button", {Finger(SDL_FINGERDOWN, 1700, kH - 200)},
         {Finger(SDL_FINGERUP, 1700, kH - 200)}, InputAction::Throttle, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        AddOnScreenThrottle(w);
        InputMapper mapper(w);
        Input& input = GetInput(w);
        w.Step(1.0f / 64);
        for (const auto& e : c.press) mapper.HandleEvent(e, kW, kH);
        w.Step(1.0f / 64);
        w.Step(1.0f / 64);  // on-screen buttons hold from the pointer's frame on
        EXPECT_NEAR(input.GetAction(c.action), c.value, 1e-3f);
        for (const auto& e : c.release) mapper.HandleEvent(e, kW, kH);
        w.Step(1.0f / 64);
        w.Step(1.0f / 64);
        EXPECT_EQ(input.GetAction(c.action), 0.0f) << "released";
    }
}

TEST(InputMapper, StickSteersPastTheDeadZoneAndTouchOffTheButtonsDoesNotDrive) {
    World w;
    AddOnScreenThrottle(w);
    InputMapper mapper(w);
    Input& input = GetInput(w);
    mapper.HandleEvent(AxisEvent(SDL_CONTROLLER_AXIS_LEFTX, 0.1f), kW, kH);
    w.Step(1.0f / 64);
    EXPECT_EQ(input.GetSteer(), 0.0f) << "inside the dead zone";
    mapper.HandleEvent(AxisEvent(SDL_CONTROLLER_AXIS_LEFTX, -1.0f), kW, kH);
    w.Step(1.0f / 64);
    EXPECT_NEAR(input.GetSteer(), -1.0f, 1e-3f);

    mapper.HandleEvent(Finger(SDL_FINGERDOWN, 200, 200), kW, kH);  // top left: no button there
    w.Step(1.0f / 64);
    w.Step(1.0f / 64);
    EXPECT_EQ(input.GetAction(InputAction::Throttle), 0.0f);
}

}  // namespace
}  // namespace sl::frontend
