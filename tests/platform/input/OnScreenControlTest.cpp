// The touch driving controls of the HUD: held while pressed, released on every way of letting go.
#include <gtest/gtest.h>

#include "../ui/UiScene.h"
#include "platform/input/OnScreenButton.h"
#include "platform/input/OnScreenStick.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"

namespace sl::test {
namespace {

// Brake at (300, 200) and throttle at (500, 200), each 150 x 150, side by side on the HUD.
struct HudScene : UiScene {
    Input& in = GetInput(world);
    EventSystem& es = GetEventSystem(world);
    GameObject& brakeObject = Element("Brake", {300, 200}, {150, 150});
    OnScreenButton& brake = brakeObject.AddComponent<OnScreenButton>(InputAction::Brake);
    GameObject& throttleObject = Element("Throttle", {500, 200}, {150, 150});
    OnScreenButton& throttle = throttleObject.AddComponent<OnScreenButton>(InputAction::Throttle);

    float Throttle() {
        world.Step(kFrame);
        return in.GetAction(InputAction::Throttle);
    }
    float Brake() const { return in.GetAction(InputAction::Brake); }
};

TEST(OnScreenButton, HoldsItsActionWhilePressed) {
    HudScene s;
    s.in.SetTouch(0, {500, 200}, TouchPhase::Began);
    EXPECT_EQ(s.Throttle(), 1.0f);
    EXPECT_TRUE(s.in.GetActionDown(InputAction::Throttle));
    EXPECT_TRUE(s.throttle.IsPressed());
    EXPECT_EQ(s.Throttle(), 1.0f);  // held across frames
    s.in.SetTouch(0, {510, 210}, TouchPhase::Moved);
    EXPECT_EQ(s.Throttle(), 1.0f);  // a wobble on the button
    s.in.SetTouch(0, {510, 210}, TouchPhase::Ended);
    EXPECT_EQ(s.Throttle(), 0.0f);  // let go in the frame the finger lifts
    EXPECT_TRUE(s.in.GetActionUp(InputAction::Throttle));
    EXPECT_FALSE(s.throttle.IsPressed());

    // A tap shorter than a frame still presses the pedal for one frame.
    s.in.SetTouch(1, {500, 200}, TouchPhase::Began);
    s.in.SetTouch(1, {500, 200}, TouchPhase::Ended);
    EXPECT_EQ(s.Throttle(), 1.0f);
    EXPECT_EQ(s.Throttle(), 0.0f);
}

TEST(OnScreenButton, ReleasesOnEveryWayOfLettingGo) {
    struct Case {
        const char* name;
        std::function<void(HudScene&)> letGo;
    };
    const Case cases[] = {
        {"Lifted",
         [](HudScene& s) {
             s.es.PointerUp(0, {500, 200});
         }},
        {"Cancelled", [](HudScene& s) { s.es.PointerCancel(0); }},
        {"SlidOff",
         [](HudScene& s) {
             s.es.PointerMove(0, {500, 600});
         }},
        {"Hidden", [](HudScene& s) { s.throttleObject.SetActive(false); }},
        {"Disabled", [](HudScene& s) { s.throttle.SetEnabled(false); }},
        {"LockedByGroup",
         [](HudScene& s) { s.canvasObject.AddComponent<CanvasGroup>().interactable = false; }},
        {"Destroyed", [](HudScene& s) { s.world.Destroy(&s.throttleObject); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HudScene s;
        s.es.PointerDown(0, {500, 200});
        ASSERT_EQ(s.Throttle(), 1.0f);
        c.letGo(s);
        s.world.Step(kFrame);
        EXPECT_EQ(s.Throttle(), 0.0f);
    }
}

TEST(OnScreenButton, AThumbRollsFromBrakeToThrottle) {
    HudScene s;
    s.es.PointerDown(0, {300, 200});
    s.Throttle();
    EXPECT_EQ(s.Brake(), 1.0f);
    s.es.PointerMove(0, {420, 200});  // the gap between the two
    EXPECT_EQ(s.Throttle(), 0.0f);
    EXPECT_EQ(s.Brake(), 0.0f);
    s.es.PointerMove(0, {480, 200});
    EXPECT_EQ(s.Throttle(), 1.0f);
    EXPECT_EQ(s.Brake(), 0.0f);
}

TEST(OnScreenButton, OtherHoldsOfTheActionSurviveTheTouch) {
    HudScene s;
    // Two fingers on the throttle, and the keyboard holding it too.
    s.es.PointerDown(0, {480, 200});
    s.es.PointerDown(1, {520, 200});
    s.in.Hold(InputAction::Throttle);
    s.es.PointerUp(0, {480, 200});
    EXPECT_EQ(s.Throttle(), 1.0f);
    s.es.PointerUp(1, {520, 200});
    EXPECT_EQ(s.Throttle(), 1.0f);  // the key is still down
    s.in.Release(InputAction::Throttle);
    EXPECT_EQ(s.Throttle(), 0.0f);

    // And the other way round: the key lifted while a finger holds the button.
    s.es.PointerDown(2, {500, 200});
    s.in.Hold(InputAction::Throttle);
    s.in.Release(InputAction::Throttle);
    s.world.Step(kFrame);
    EXPECT_EQ(s.Throttle(), 1.0f);
}

TEST(OnScreenButton, ANotInteractableButtonIgnoresPresses) {
    HudScene s;
    s.throttle.interactable = false;
    s.es.PointerDown(0, {500, 200});
    EXPECT_EQ(s.Throttle(), 0.0f);
    EXPECT_FALSE(s.throttle.IsPressed());
}

TEST(OnScreenStick, SetsItsAxesFromThePointerOffset) {
    HudScene s;
    GameObject& o = s.Element("Joystick", {1500, 300}, {300, 300});
    auto& stick = o.AddComponent<OnScreenStick>();
    s.es.PointerDown(0, {1550, 300});
    s.world.Step(kFrame);
    EXPECT_FLOAT_EQ(s.in.GetAxis("Horizontal"), 0.5f);
    EXPECT_FLOAT_EQ(s.in.GetAxis("Vertical"), 0.0f);
    s.es.PointerMove(0, {1800, 600});  // far past the rim: held to the unit circle
    s.world.Step(kFrame);
    EXPECT_NEAR(s.in.GetAxis("Horizontal"), std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(s.in.GetAxis("Vertical"), std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(glm::length(stick.GetValue()), 1.0f, 1e-5f);
    s.es.PointerUp(0, {1800, 600});
    s.world.Step(kFrame);
    EXPECT_EQ(s.in.GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(s.in.GetAxis("Vertical"), 0.0f);

    s.es.PointerDown(0, {1400, 200});
    o.SetActive(false);
    s.world.Step(kFrame);
    EXPECT_EQ(s.in.GetAxis("Horizontal"), 0.0f);
}

}  // namespace
}  // namespace sl::test
