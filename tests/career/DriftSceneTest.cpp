// The drift scenes played through the input actions a player's keys, pad or on-screen buttons
// raise: the pilot's choices go in as held and released actions, the cars ride their splines,
// the HUD shows the run, and the result reaches the career's screens through "Loading".
#include <gtest/gtest.h>

#include <string>

#include "../FrameStep.h"
#include "career/DriftPilot.h"
#include "career/DriftRunner.h"
#include "career/GameManager.h"
#include "content/Scenes.h"
#include "platform/GameObject.h"
#include "platform/Preferences.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "platform/input/Input.h"
#include "profile/ProfileKeys.h"

namespace sl::test {
namespace drift_scene_test {

struct DriftScene {
    World world{5};
    Input& input = GetInput(world);
    bool held[3] = {false, false, false};

    explicit DriftScene(const char* scene) {
        content::RegisterScenes(world);
        world.Prefs().SetString(keys::DriftTut, "Done");
        GetGameManager(world).GameType = "Mission";
        GetGameManager(world).isWin = true;
        world.Scenes().Load(scene);
    }
    DriftRunner* Runner() { return world.FindComponent<DriftRunner>(); }
    void Set(int i, InputAction a, bool on) {
        if (held[i] == on) return;
        held[i] = on;
        if (on) input.Hold(a); else input.Release(a);
    }
    // The pilot decides from the run; its taps go in as a press one frame and a release the next.
    void Play(const std::string& scene, DriftStyle style, float seconds = 60) {
        DriftPilot pilot(style);
        for (int f = 0; f < static_cast<int>(seconds / kFrame) && world.Scenes().ActiveName() == scene; ++f) {
            DriftRunner* r = Runner();
            if (!r) break;
            const DriftInput in = pilot.Decide(*r->Run());
            Set(0, InputAction::Handbrake, in.handbrakeTap);
            Set(1, InputAction::ShiftGear, in.driftTap);
            Set(2, InputAction::Throttle, in.pedalHeld);
            world.Step(kFrame);
        }
    }
};

TEST(DriftScene, PerfectRunOnTheRunwayWinsAndHandsTheResultToStats) {
    DriftScene s("DriftRunway");
    DriftRunner* r = s.Runner();
    ASSERT_NE(r, nullptr);
    GameObject* car = r->PlayerCar.Get();
    ASSERT_NE(car, nullptr);
    const Vec3 start = car->GetTransform().GetPosition();
    // Through the start and into the first corner.
    s.Play("DriftRunway", DriftStyle::Perfect, 9);
    ASSERT_TRUE(r->Run()->launched);
    EXPECT_GT(Distance(car->GetTransform().GetPosition(), start), 20.0f) << "the car rides its spline";
    EXPECT_TRUE(r->HandbrakeButton.Get() && !r->HandbrakeButton->IsActiveSelf()) << "the handbrake goes at the launch";
    s.Play("DriftRunway", DriftStyle::Perfect, 60);
    Preferences& p = s.world.Prefs();
    EXPECT_EQ(p.GetString(keys::WinStatus), "Win");
    EXPECT_GT(p.GetInt(keys::CurrentPoints), 6 * 1700);
    EXPECT_EQ(GetLoadingLevel(s.world).Level, "Stats");
    EXPECT_NE(s.world.Scenes().ActiveName(), "DriftRunway");
}

TEST(DriftScene, IdleRunInLondonFailsWithTheRetryPrompt) {
    DriftScene s("DriftLondon");
    s.Play("DriftLondon", DriftStyle::Idle, 25);
    DriftRunner* r = s.Runner();
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->Run()->failed);
    ASSERT_TRUE(r->Prompt.Get());
    EXPECT_TRUE(r->Prompt->IsActiveSelf());
    EXPECT_FALSE(s.world.Prefs().HasKey(keys::WinStatus));
    r->Retry();
    s.world.Step(kFrame);
    EXPECT_EQ(GetLoadingLevel(s.world).Level, "DriftLondon") << "the retry reloads the run";
}

}  // namespace drift_scene_test
}  // namespace sl::test
