// Dragging the screen turns the chase camera; a drag whose press began on a button never does.
#include "menus/FreeLookInput.h"

#include <gtest/gtest.h>

#include "FrameStep.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehicles/CarCamera.h"

namespace sl {
namespace free_look_input_test {

TEST(FreeLookInput, OnlyDragsThatBeginOnOpenScreenTurnTheCamera) {
    // Each device is tried from both starting points, so a rule that holds for the mouse but not
    // for touch is caught.
    const struct {
        const char* name;
        bool touch;
        Vec2 from;
        bool turns;
    } cases[] = {
        {"mouse on open screen", false, {1200, 600}, true},
        {"mouse pressed on a button, dragged off it", false, {150, 150}, false},
        {"finger on open screen", true, {1200, 600}, true},
        {"finger pressed on a button, dragged off it", true, {150, 150}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        GetScreenSize(w) = ScreenSize{1920, 1080};
        w.BeginBuild();
        GameObject& canvas = w.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<RectTransform>().Stretch();
        GameObject& button = w.CreateObject("Button", &canvas);
        auto& rt = button.AddComponent<RectTransform>();
        rt.SetAnchor({0, 0});
        rt.pivot = {0, 0};
        // The button covers (0, 0) to (300, 300), so (150, 150) starts on it and (1200, 600) on
        // open screen.
        rt.sizeDelta = {300, 300};
        button.AddComponent<Image>();
        button.AddComponent<Button>();
        GameObject& camObj = w.CreateObject("Cam");
        auto& cam = camObj.AddComponent<CarCamera>();
        camObj.AddComponent<FreeLookInput>().camera = &cam;
        w.EndBuild();

        Input& in = GetInput(w);
        Vec2 at = c.from;
        // Sends the current position, captured by reference, to the device under test. The mouse
        // has no phases, so its button counts as held until Ended.
        const auto put = [&](TouchPhase phase) {
            if (c.touch) {
                in.SetTouch(0, at, phase);
            } else {
                in.SetMousePosition(at);
                in.SetMouseButton(0, phase != TouchPhase::Ended);
            }
        };
        put(TouchPhase::Began);
        w.Step(kFrame);
        // Four moves of (100, 20) make (400, 80). From (150, 150) the pointer is past the button's
        // right edge after the second move, at x = 350, and the camera must still not turn.
        for (int i = 0; i < 4; ++i) {
            at += Vec2(100, 20);
            put(TouchPhase::Moved);
            w.Step(kFrame);
        }
        // The release repeats the last position, so it adds no movement.
        put(TouchPhase::Ended);
        w.Step(kFrame);
        if (c.turns) {
            // That is 0.001 per pixel: 400 gives 0.4, and 80 upwards gives -0.08, with the
            // vertical sign turned round.
            EXPECT_NEAR(cam.orbitX, 0.4f, 1e-4f) << "400 px at speed 1";
            EXPECT_NEAR(cam.orbitY, -0.08f, 1e-4f);
        } else {
            EXPECT_EQ(cam.orbitX, 0.0f);
            EXPECT_EQ(cam.orbitY, 0.0f);
        }
    }
}

}  // namespace free_look_input_test
}  // namespace sl
