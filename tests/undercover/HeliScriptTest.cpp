// The fly verb: its lines checked before anything runs, the height it holds, the hand-back.
#include <gtest/gtest.h>

#include "content/HeliObjects.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/physics/Collider.h"
#include "platform/script/ScriptRunner.h"
#include "undercover/HeliPilot.h"
#include "undercover/HeliScript.h"
#include "undercover/HelicopterController.h"

namespace sl::test {
namespace heli_script_test {

struct Field {
    World w{1};
    ScriptRunner runner{w};
    content::HeliObjects heli;
    Field() {
        GameObject& ground = w.CreateObject("Ground");
        ground.GetTransform().SetPosition({0, -1, 0});
        ground.AddComponent<BoxCollider>(Vec3(2000, 2, 2000));
        w.CreateObject("Pad").GetTransform().SetPosition({120, 0, -80});
        heli = content::AddPlayerHelicopter(w, nullptr, {0, 0, 0}, 0.0f, content::LoadHeliSettings(w));
        runner.SetOutput(nullptr, nullptr);
        RegisterHeliScriptCommands(runner);
    }
};

TEST(HeliScript, BadLinesAreMalformedBeforeAnythingRuns) {
    for (const char* line : {"fly", "fly sideways", "fly to", "fly point 1", "fly point a b", "fly to Pad at",
                             "fly to Pad at -3", "fly to Pad fast", "fly hold", "fly hold high", "fly off now"}) {
        Field f;
        EXPECT_FALSE(f.runner.Load(std::string("wait 1\n") + line + "\n")) << line;
        EXPECT_EQ(f.runner.ExitCode(), ScriptRunner::kMalformed) << line;
        EXPECT_EQ(f.runner.FailedLine(), 2) << line;
        EXPECT_EQ(f.w.GetTime().frameCount, 0u);
    }
}

// From the very first frame (before the helicopter's start) the held height is the start
// hover; a height beyond what the force can hold is held at the top with a line; off hands
// the stick back, so the player's (idle) input leaves the force where it was.
TEST(HeliScript, HoldsTheStartHoverThenTheHeightAskedAndHandsBack) {
    Field f;
    ASSERT_TRUE(f.runner.Load("fly to Pad direct\nfly hold 200\nfly off\nwait 1\n"));
    EXPECT_EQ(f.runner.Run(), ScriptRunner::kPassed) << (f.runner.Messages().empty() ? "" : f.runner.Messages().back());
    EXPECT_TRUE(f.w.GetLog().Contains("HeliPilot: flying to (120.0, 34.6, -80.0) over 1 points at 34.6 m"));
    EXPECT_TRUE(f.w.GetLog().Contains("HeliPilot: 200.0 m cannot be held; holding 89.7 m"));
    const HelicopterController& c = *f.heli.controller;
    EXPECT_EQ(c.Pilot(), nullptr);
    const Vec3 at = c.GetTransform().GetPosition();
    EXPECT_NEAR(at.x, 120.0f, 6.0f);
    EXPECT_NEAR(at.z, -80.0f, 6.0f);
    EXPECT_NEAR(at.y, 89.7f, 3.0f);
    const float force = c.EngineForce();
    ASSERT_TRUE(f.runner.Load("wait 1\n"));
    EXPECT_EQ(f.runner.Run(), ScriptRunner::kPassed);
    EXPECT_EQ(c.EngineForce(), force);
}

}  // namespace heli_script_test
}  // namespace sl::test
