// The tracked car's HUD marker: the distance read-out, near (health bar) or far (pointer) at
// 120 m, and what shows only while the car is on screen.
#include <gtest/gtest.h>

#include "missions/CarHealthTracker.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/vehicles/Camera.h"

namespace sl::testing {
namespace {

// Builds a fresh world for each row with a camera, a player at the origin and a target, wires a
// tracker to its UI parts by hand, runs one frame and reads what the parts show. Distance and
// visibility are separate questions: the first picks bar or pointer, the second hides the icon and
// text, and the bar's fill depends on both. With the player at the origin, a row's target position
// is also its offset from the player.
TEST(CarHealthTracker, DistanceNearOrFarAndOnScreen) {
    struct Case {
        const char* name;
        Vec3 target;
        const char* text;
        bool near;
        bool onScreen;
    };
    // The limit is tested on the raw distance, not the printed one: 119.6 prints as 120 m and is
    // still near. Halves go to the even number, so 2.5 gives 2 and 3.5 gives 4. The last row is
    // sqrt(80² + 10²) = 80.6, printed as 81.
    const Case cases[] = {
        {"ahead and near", {0, 0, 50}, "50 m", true, true},
        {"just under 120", {0, 0, 119.6f}, "120 m", true, true},
        {"exactly 120 is far", {0, 0, 120}, "120 m", false, true},
        {"far ahead", {0, 0, 400}, "400 m", false, true},
        {"a half rounds down to even", {0, 0, 2.5f}, "2 m", true, true},
        {"a half rounds up to even", {0, 0, 3.5f}, "4 m", true, true},
        {"behind the camera", {0, 0, -50}, "50 m", true, false},
        {"in front but off to the side", {80, 0, 10}, "81 m", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        GameObject& camObj = w.CreateObject("Cam");
        camObj.AddComponent<Camera>();
        GameObject& player = w.CreateObject("Player");
        GameObject& target = w.CreateObject("Target");
        target.GetTransform().SetPosition(c.target);

        GameObject& canvas = w.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<RectTransform>().Stretch();
        GameObject& marker = w.CreateObject("CarBarTracker", &canvas);
        auto& tracker = marker.AddComponent<CarHealthTracker>();
        tracker.rectTransform = &marker.AddComponent<RectTransform>();
        auto& icon = w.CreateObject("Icon", &marker).AddComponent<Image>();
        auto& barBack = w.CreateObject("BarBack", &marker).AddComponent<Image>();
        auto& barFill = w.CreateObject("BarFill", &marker).AddComponent<Image>();
        auto& distance = w.CreateObject("Distance", &marker).AddComponent<Text>();
        GameObject& pointer = w.CreateObject("Tracker", &marker);
        // The fill sits in both lists, so it needs the car near and on screen, while the back of
        // the bar is only in HealthBar and follows distance alone.
        tracker.TargetUI = {&icon, &barFill};
        tracker.HealthBar = {&barBack, &barFill};
        tracker.distanceText = &distance;
        tracker.Tracker = &pointer;
        tracker.targetTransform = &target;
        tracker.playerTransform = &player;
        w.Step(1.0f / 64.0f);

        EXPECT_EQ(distance.GetText(), c.text);
        EXPECT_EQ(barBack.IsEnabled(), c.near);
        EXPECT_EQ(pointer.IsActiveSelf(), !c.near);
        EXPECT_EQ(icon.IsEnabled(), c.onScreen);
        EXPECT_EQ(barFill.IsEnabled(), c.near && c.onScreen);
        EXPECT_EQ(distance.IsEnabled(), c.onScreen);
        // Only a target straight ahead lands in the middle of the view, where both anchors are
        // 0.5.
        if (c.onScreen && c.target.x == 0) {
            EXPECT_FLOAT_EQ(tracker.rectTransform->anchorMin.x, 0.5f);
            EXPECT_FLOAT_EQ(tracker.rectTransform->anchorMin.y, 0.5f);
        }
    }
}

// Without both ends set it waits and touches nothing.
TEST(CarHealthTracker, WithoutATargetNothingChanges) {
    World w;
    GameObject& marker = w.CreateObject("CarBarTracker");
    auto& tracker = marker.AddComponent<CarHealthTracker>();
    // The dash is a text the tracker would never write as a distance, so any update would show.
    auto& distance = marker.AddComponent<Text>("-");
    tracker.distanceText = &distance;
    // Only the player is set; targetTransform stays empty, and the frame must pass without using
    // it.
    tracker.playerTransform = &w.CreateObject("Player");
    w.Step(1.0f / 64.0f);
    EXPECT_EQ(distance.GetText(), "-");
    EXPECT_EQ(tracker.currentDistance, 0);
}

}  // namespace
}  // namespace sl::testing
