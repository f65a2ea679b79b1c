// Every way a player drives reaches the same driving actions: keys, controller buttons and
// axes, and touches on the on-screen buttons.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>

#include "frontend/InputMapper.h"
#include "platform/World.h"
#include "platform/input/OnScreenButton.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"

namespace sl::frontend {
namespace {

// Builds SDL events by hand, feeds them to an InputMapper made for a World, steps that world and
// reads the driving values back from its Input. Each HandleEvent call also gets the drawable size,
// which must match the one the event's position was worked out for. Values are read after a step,
// and after two where an on-screen button is involved. Mouse tilt and the stored bindings are
// exercised through BeforeStep, called ahead of the step. The player's bindings pass from one
// mapper to the next through the world's Prefs, which outlive a mapper.
constexpr int kWindowW = 1920, kWindowH = 1080;

// Sets the scancode alone, so the mapper has to recognise a key by its position on the keyboard.
// The keysym's sym stays 0, as does repeat, which makes each press a fresh one.
SDL_Event Key(SDL_Scancode sc, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    return e;
}
// The pad's id, cbutton.which, stays 0 here; a test with several pads must set it on the returned
// event.
SDL_Event Button(SDL_GameControllerButton b, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = static_cast<Uint8>(b);
    return e;
}
// Takes v from -1 to 1; anything beyond would not fit the signed 16 bits. The cast drops the
// fraction, so 0.5 becomes 16383, which is 0.49998 of full travel, and -1 becomes -32767.
SDL_Event AxisEvent(SDL_GameControllerAxis a, float v) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(a);
    e.caxis.value = static_cast<Sint16>(v * 32767.0f);
    return e;
}
// A finger at window pixels (x, y from the top-left), as SDL reports touches: as fractions of
// the window.
SDL_Event Finger(Uint32 type, float x, float y, int width = kWindowW, int height = kWindowH) {
    SDL_Event e{};
    e.type = type;
    // One fixed id for down and up, so the release belongs to the finger that pressed.
    e.tfinger.fingerId = 3;
    e.tfinger.x = x / static_cast<float>(width);
    e.tfinger.y = y / static_cast<float>(height);
    return e;
}

// SDL_Event is a union, so the position goes into the member that the type selects: motion for a
// move, button for a press or release. Positions are whole window points, unlike a finger's
// fractions.
SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// A canvas with one on-screen throttle button in the lower right (x 1600..1800, y 100..300
// in canvas units, origin lower left).
RectTransform& AddOnScreenThrottle(World& w) {
    auto& canvas = w.CreateObject("HUD");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>().Stretch();
    auto& b = w.CreateObject("ThrottleButton", &canvas);
    auto& rt = b.AddComponent<RectTransform>();
    // With anchor and pivot both at the lower left, anchoredPosition is the button's own lower
    // left corner measured from the canvas's, so the rectangle can be read straight off the next
    // lines: 1600 + 200 = 1800 and 100 + 200 = 300.
    rt.SetAnchor({0, 0});
    rt.pivot = {0, 0};
    rt.anchoredPosition = {1600, 100};
    rt.sizeDelta = {200, 200};
    b.AddComponent<Image>();
    b.AddComponent<OnScreenButton>(InputAction::Throttle);
    // The rectangle is handed back so that a test can move or resize the button afterwards; it
    // belongs to the world and must not be used after it.
    return rt;
}

// One way of driving: all of press is sent before the value is read, then all of release, which
// must bring the action back to 0. One input may stand in several cases, as Space does for
// Handbrake and ShiftGear, since a case checks a single action.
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
        {"Up",
         {Key(SDL_SCANCODE_UP, true)},
         {Key(SDL_SCANCODE_UP, false)},
         InputAction::Throttle,
         1},
        {"S", {Key(SDL_SCANCODE_S, true)}, {Key(SDL_SCANCODE_S, false)}, InputAction::Brake, 1},
        {"Left",
         {Key(SDL_SCANCODE_LEFT, true)},
         {Key(SDL_SCANCODE_LEFT, false)},
         InputAction::SteerLeft,
         1},
        {"D",
         {Key(SDL_SCANCODE_D, true)},
         {Key(SDL_SCANCODE_D, false)},
         InputAction::SteerRight,
         1},
        {"Space",
         {Key(SDL_SCANCODE_SPACE, true)},
         {Key(SDL_SCANCODE_SPACE, false)},
         InputAction::Handbrake,
         1},
        {"Shift",
         {Key(SDL_SCANCODE_LSHIFT, true)},
         {Key(SDL_SCANCODE_LSHIFT, false)},
         InputAction::Nitro,
         1},
        {"Space shifts gear too",
         {Key(SDL_SCANCODE_SPACE, true)},
         {Key(SDL_SCANCODE_SPACE, false)},
         InputAction::ShiftGear,
         1},
        {"Right Shift",
         {Key(SDL_SCANCODE_RSHIFT, true)},
         {Key(SDL_SCANCODE_RSHIFT, false)},
         InputAction::ShiftGear,
         1},
        {"N", {Key(SDL_SCANCODE_N, true)}, {Key(SDL_SCANCODE_N, false)}, InputAction::Nitro, 1},
        {"pad X shifts gear",
         {Button(SDL_CONTROLLER_BUTTON_X, true)},
         {Button(SDL_CONTROLLER_BUTTON_X, false)},
         InputAction::ShiftGear,
         1},
        {"Esc",
         {Key(SDL_SCANCODE_ESCAPE, true)},
         {Key(SDL_SCANCODE_ESCAPE, false)},
         InputAction::Pause,
         1},
        {"pad A",
         {Button(SDL_CONTROLLER_BUTTON_A, true)},
         {Button(SDL_CONTROLLER_BUTTON_A, false)},
         InputAction::Nitro,
         1},
        {"pad X",
         {Button(SDL_CONTROLLER_BUTTON_X, true)},
         {Button(SDL_CONTROLLER_BUTTON_X, false)},
         InputAction::Handbrake,
         1},
        {"pad Start",
         {Button(SDL_CONTROLLER_BUTTON_START, true)},
         {Button(SDL_CONTROLLER_BUTTON_START, false)},
         InputAction::Pause,
         1},
        {"right trigger",
         {AxisEvent(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.5f)},
         {AxisEvent(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0)},
         InputAction::Throttle,
         0.5f},
        {"left trigger",
         {AxisEvent(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1)},
         {AxisEvent(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0)},
         InputAction::Brake,
         1},
        {"touch on the throttle button",
         {Finger(SDL_FINGERDOWN, 1700, kWindowH - 200)},
         {Finger(SDL_FINGERUP, 1700, kWindowH - 200)},
         InputAction::Throttle,
         1},
        {"mouse on the throttle button",
         {Mouse(SDL_MOUSEMOTION, 1700, kWindowH - 200),
          Mouse(SDL_MOUSEBUTTONDOWN, 1700, kWindowH - 200)},
         {Mouse(SDL_MOUSEBUTTONUP, 1700, kWindowH - 200)},
         InputAction::Throttle,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world and mapper for each case, so nothing still held in one can satisfy the next.
        World w;
        AddOnScreenThrottle(w);
        InputMapper mapper(w);
        Input& input = GetInput(w);
        w.Step(1.0f / 64);
        for (const auto& e : c.press) mapper.HandleEvent(e, kWindowW, kWindowH);
        w.Step(1.0f / 64);
        w.Step(1.0f / 64);  // on-screen buttons hold from the pointer's frame on
        // The tolerance is for the axis rounding: a half-pulled trigger arrives as 16383 of 32767,
        // a little under 0.5. The check after the release is exact.
        EXPECT_NEAR(input.GetAction(c.action), c.value, 1e-3f);
        for (const auto& e : c.release) mapper.HandleEvent(e, kWindowW, kWindowH);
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
    // A stick at 0.1 is sent as 3276 of 32767, the small offset a resting stick may report.
    // Steering must be exactly 0 for it, not merely small, or the car would drift.
    mapper.HandleEvent(AxisEvent(SDL_CONTROLLER_AXIS_LEFTX, 0.1f), kWindowW, kWindowH);
    w.Step(1.0f / 64);
    EXPECT_EQ(input.GetSteer(), 0.0f) << "inside the dead zone";
    mapper.HandleEvent(AxisEvent(SDL_CONTROLLER_AXIS_LEFTX, -1.0f), kWindowW, kWindowH);
    w.Step(1.0f / 64);
    EXPECT_NEAR(input.GetSteer(), -1.0f, 1e-3f);

    mapper.HandleEvent(Finger(SDL_FINGERDOWN, 200, 200), kWindowW,
                       kWindowH);  // top left: no button there
    // Two steps, because an on-screen button takes effect late: after one step a wrongly pressed
    // throttle might not show yet, and the check would pass for the wrong reason.
    w.Step(1.0f / 64);
    w.Step(1.0f / 64);
    EXPECT_EQ(input.GetAction(InputAction::Throttle), 0.0f);
}

// The controls can be moved and resized (the layout editor does it); a touch finds them where
// they are now, in a window of any size and on a screen with two pixels to the point.
TEST(InputMapper, PointersFindTheControlsWhereTheLayoutPutsThem) {
    // pointScale is the number of drawable pixels to one window point. It matters to the mouse,
    // which SDL reports in points; a touch comes as a fraction of the window and needs no such
    // factor.
    struct Setup {
        const char* name;
        int width, height;  // drawable pixels
        float pointScale;
        bool touch;
    };
    const Setup setups[] = {
        {"touch, small window", 1280, 720, 1.0f, true},
        {"mouse, small window", 1280, 720, 1.0f, false},
        {"mouse, two pixels a point", 1920, 1080, 2.0f, false},
    };
    for (const Setup& s : setups) {
        SCOPED_TRACE(s.name);
        World w;
        RectTransform& rt = AddOnScreenThrottle(w);
        // Moved to the upper left and made larger, as a saved layout would.
        rt.anchoredPosition = {100, 700};
        // The button now covers x 100..400 and y 700..950 in canvas units, well clear of its old
        // place.
        rt.sizeDelta = {300, 250};
        // As the window does every frame.
        GetScreenSize(w) = ScreenSize{static_cast<float>(s.width), static_cast<float>(s.height)};
        InputMapper mapper(w);
        // Without this the mapper could not tell points from pixels: at two pixels to the point, a
        // click meant for pixel 380 arrives as 190.
        mapper.SetPointScale(s.pointScale);
        Input& input = GetInput(w);
        w.Step(1.0f / 64);
        // Where a point of the canvas (1920x1080, y up) lands in window points (y down).
        const float canvasToPixels = static_cast<float>(s.width) / 1920.0f;
        // Presses or releases at a canvas point. The width alone gives the scale, which holds
        // because both window sizes are 16:9 like the canvas. At 1280x720 the factor is 2/3, so
        // canvas (380, 900) becomes pixel (253.3, 120); at 1920x1080 with two pixels to the point
        // it is pixel (380, 180), sent as point (190, 90).
        auto press = [&](float cx, float cy, bool down) {
            const float px = cx * canvasToPixels,
                        py = static_cast<float>(s.height) - cy * canvasToPixels;
            if (s.touch) {
                mapper.HandleEvent(
                    Finger(down ? SDL_FINGERDOWN : SDL_FINGERUP, px, py, s.width, s.height),
                    s.width, s.height);
            } else {
                const int x = static_cast<int>(px / s.pointScale),
                          y = static_cast<int>(py / s.pointScale);
                // The pointer moves to the spot before the button changes, as with a real mouse.
                mapper.HandleEvent(Mouse(SDL_MOUSEMOTION, x, y), s.width, s.height);
                mapper.HandleEvent(Mouse(down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, x, y),
                                   s.width, s.height);
            }
            w.Step(1.0f / 64);
            w.Step(1.0f / 64);
        };
        press(1700, 200, true);  // where it was built
        EXPECT_EQ(input.GetAction(InputAction::Throttle), 0.0f) << "the old place is empty";
        // Let go before trying the new place, so that the next press starts with the pointer up.
        press(1700, 200, false);
        // With the old 200x200 size the button would end at x 300, so 380 is a hit only if the new
        // size counts as well as the new position.
        press(380, 900, true);  // inside the moved and enlarged rectangle, past its old size
        EXPECT_EQ(input.GetAction(InputAction::Throttle), 1.0f) << "the new place drives";
        press(380, 900, false);
        EXPECT_EQ(input.GetAction(InputAction::Throttle), 0.0f);
    }
}

// Pad 1 holds the trigger and X, pad 2 holds A. Pad 1 then goes away without any release events,
// so the mapper has to remember which pad each held input came from.
TEST(InputMapper, UnpluggingOnePadReleasesOnlyWhatThatPadHeld) {
    World w;
    InputMapper mapper(w);
    Input& input = GetInput(w);
    SDL_Event trigger = AxisEvent(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f);
    trigger.caxis.which = 1;
    SDL_Event nitro = Button(SDL_CONTROLLER_BUTTON_A, true);
    nitro.cbutton.which = 2;
    SDL_Event handbrake = Button(SDL_CONTROLLER_BUTTON_X, true);
    handbrake.cbutton.which = 1;
    for (const SDL_Event& e : {trigger, nitro, handbrake})
        mapper.HandleEvent(e, kWindowW, kWindowH);
    w.Step(1.0f / 64);
    // These must hold first, or the zeros after the removal would prove nothing.
    ASSERT_EQ(input.GetAction(InputAction::Throttle), 1.0f);
    ASSERT_EQ(input.GetAction(InputAction::Handbrake), 1.0f);

    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    // For a removal SDL puts the instance id here, the same number that axis and button events
    // carry in which; for an added device it would be a device index instead.
    removed.cdevice.which = 1;
    mapper.HandleEvent(removed, kWindowW, kWindowH);
    w.Step(1.0f / 64);
    EXPECT_EQ(input.GetAction(InputAction::Throttle), 0.0f) << "the unplugged pad's trigger";
    EXPECT_EQ(input.GetAction(InputAction::Handbrake), 0.0f) << "a button still down as it went";
    EXPECT_EQ(input.GetAction(InputAction::Nitro), 1.0f) << "the other pad keeps its button";
}

TEST(InputMapper, TiltFromTheMouseStaysLevelUntilTheMouseIsInTheWindow) {
    World w;
    InputMapper mapper(w);
    Input& input = GetInput(w);
    input.steerWithTilt = true;
    // Runs one frame with the mouse at x, or with no mouse event at all when x is empty.
    // BeforeStep comes ahead of the step so that the step sees the new tilt.
    auto steerWithMouseAt = [&](std::optional<int> x) {
        if (x) mapper.HandleEvent(Mouse(SDL_MOUSEMOTION, *x, kWindowH / 2), kWindowW, kWindowH);
        mapper.BeforeStep();
        w.Step(1.0f / 64);
        return input.GetSteer();
    };
    EXPECT_EQ(steerWithMouseAt(std::nullopt), 0.0f) << "no mouse seen yet: held level";
    // The last pixel is 1919 of 1920, which on a scale from -1 to 1 is 1919 / 960 - 1 = 0.999,
    // hence the tolerance.
    EXPECT_NEAR(steerWithMouseAt(kWindowW - 1), 1.0f, 0.01f);
    EXPECT_NEAR(steerWithMouseAt(0), -1.0f, 0.01f);
    EXPECT_NEAR(steerWithMouseAt(kWindowW / 2), 0.0f, 0.01f);
    input.steerWithTilt = false;
    EXPECT_EQ(steerWithMouseAt(kWindowW - 1), 0.0f)
        << "tilt steering off: the mouse does not steer";
}

TEST(InputMapper, TypingGoesToTheFocusedFieldAndNotToTheCar) {
    World w;
    auto& canvas = w.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>().Stretch();
    auto& fieldObj = w.CreateObject("NameField", &canvas);
    fieldObj.AddComponent<RectTransform>().sizeDelta = {400, 80};
    auto& field = fieldObj.AddComponent<InputField>();
    InputMapper mapper(w);
    Input& input = GetInput(w);
    w.Step(1.0f / 64);
    // The field is focused directly, with no click, and must have accepted it before keys are
    // sent; otherwise W would drive.
    ASSERT_TRUE(field.Activate());

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "Wes");
    // Letters come from the text event, not from the key: if the W key press typed one as well,
    // the result would be "WWe". "Wes" less one Backspace leaves "We".
    for (const SDL_Event& e : {Key(SDL_SCANCODE_W, true), text, Key(SDL_SCANCODE_BACKSPACE, true)})
        mapper.HandleEvent(e, kWindowW, kWindowH);
    w.Step(1.0f / 64);
    EXPECT_EQ(field.GetText(), "We");
    EXPECT_EQ(input.GetAction(InputAction::Throttle), 0.0f) << "W typed a letter";

    mapper.HandleEvent(Key(SDL_SCANCODE_RETURN, true), kWindowW, kWindowH);  // ends the editing
    // W is still down from the typing. It is released first so that the next event is a new press,
    // made after the field has let go of the keyboard.
    mapper.HandleEvent(Key(SDL_SCANCODE_W, false), kWindowW, kWindowH);
    mapper.HandleEvent(Key(SDL_SCANCODE_W, true), kWindowW, kWindowH);
    w.Step(1.0f / 64);
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(input.GetAction(InputAction::Throttle), 1.0f) << "W drives again";
}

}  // namespace
}  // namespace sl::frontend

namespace sl::frontend {
namespace {

// The player's own bindings: asked for by the settings, kept in the profile, read again by the
// next start, reset by deleting them.
TEST(InputMapper, RemappedKeysAndButtonsAreKeptAndReset) {
    // Both mappers share this world, and so its Prefs. The first one is destroyed at the end of
    // the inner block, which leaves the stored text as the second one's source for the new
    // bindings.
    World w;
    Input& in = GetInput(w);
    // Steps once and then reads, so events sent just before the call are counted.
    const auto held = [&](InputAction a) {
        w.Step(1.0f / 64.0f);
        return in.GetActionHeld(a);
    };
    {
        InputMapper m(w);
        m.BeforeStep();
        const std::string defaults = w.Prefs().GetString(kKeyBindingsKey);
        EXPECT_NE(defaults.find("Throttle=W,Up"), std::string::npos) << defaults;

        // A pending request takes the next key or button press as the new binding and is cleared
        // by it. That press is used up, so the player does not accelerate while choosing a key.
        in.rebindRequest = InputAction::Throttle;
        m.HandleEvent(Key(SDL_SCANCODE_I, true), kWindowW, kWindowH);
        EXPECT_FALSE(in.rebindRequest.has_value());
        EXPECT_FALSE(held(InputAction::Throttle)) << "the key that was bound drives nothing yet";
        // Released before the next request, so no key is left down when the following press is
        // captured.
        m.HandleEvent(Key(SDL_SCANCODE_I, false), kWindowW, kWindowH);
        in.rebindRequest = InputAction::Nitro;
        m.HandleEvent(Button(SDL_CONTROLLER_BUTTON_Y, true), kWindowW, kWindowH);
        m.HandleEvent(Button(SDL_CONTROLLER_BUTTON_Y, false), kWindowW, kWindowH);
        // Escape cancels a request and binds nothing.
        in.rebindRequest = InputAction::Brake;
        m.HandleEvent(Key(SDL_SCANCODE_ESCAPE, true), kWindowW, kWindowH);
        m.HandleEvent(Key(SDL_SCANCODE_ESCAPE, false), kWindowW, kWindowH);
        EXPECT_FALSE(in.rebindRequest.has_value());
    }
    const std::string stored = w.Prefs().GetString(kKeyBindingsKey);
    EXPECT_NE(stored.find("Throttle=I;"), std::string::npos) << stored;
    // The cancelled request left Brake with its defaults; Escape was not stored for it.
    EXPECT_NE(stored.find("Brake=S,Down"), std::string::npos) << stored;

    // A new start reads them back.
    InputMapper m(w);
    m.BeforeStep();
    m.HandleEvent(Key(SDL_SCANCODE_I, true), kWindowW, kWindowH);
    EXPECT_TRUE(held(InputAction::Throttle));
    m.HandleEvent(Key(SDL_SCANCODE_I, false), kWindowW, kWindowH);
    m.HandleEvent(Key(SDL_SCANCODE_W, true), kWindowW, kWindowH);
    EXPECT_FALSE(held(InputAction::Throttle)) << "the old key let go of it";
    m.HandleEvent(Key(SDL_SCANCODE_W, false), kWindowW, kWindowH);
    m.HandleEvent(Button(SDL_CONTROLLER_BUTTON_Y, true), kWindowW, kWindowH);
    EXPECT_TRUE(held(InputAction::Nitro));
    // Y now means Nitro and must not change the camera too. No step is needed here, since held()
    // on the line above has just taken one with the button down.
    EXPECT_FALSE(in.GetActionHeld(InputAction::CameraChange));
    m.HandleEvent(Button(SDL_CONTROLLER_BUTTON_Y, false), kWindowW, kWindowH);

    // Damaged text: one line, the bindings in use stay.
    w.Prefs().SetString(kKeyBindingsKey, "Throttle=NoSuchKey");
    m.BeforeStep();
    EXPECT_TRUE(w.GetLog().Contains("unreadable"));
    m.HandleEvent(Key(SDL_SCANCODE_I, true), kWindowW, kWindowH);
    EXPECT_TRUE(held(InputAction::Throttle));
    m.HandleEvent(Key(SDL_SCANCODE_I, false), kWindowW, kWindowH);

    // Reset: the settings delete the key; the defaults are back and written out again.
    w.Prefs().DeleteKey(kKeyBindingsKey);
    // The same mapper picks up the missing key, with no restart: W drives again, and the default
    // text is back in Prefs.
    m.BeforeStep();
    m.HandleEvent(Key(SDL_SCANCODE_W, true), kWindowW, kWindowH);
    EXPECT_TRUE(held(InputAction::Throttle));
    EXPECT_NE(w.Prefs().GetString(kKeyBindingsKey).find("Throttle=W,Up"), std::string::npos);
}

}  // namespace
}  // namespace sl::frontend
