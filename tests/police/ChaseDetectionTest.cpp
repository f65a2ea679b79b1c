// The chase detection on a cop car's AI driver: when "ChaseStarted" and "ChaseEnded" go out as
// the player moves in and out of the detection radius, in one table, and the driver's reset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameStep.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/vehicles/AIDriver.h"
#include "police/ChaseDetection.h"

namespace sl {

namespace chase_detection_test {

// Hears the car's messages as its CopChaseCheck would.
class Heard : public Component {
public:
    std::vector<double> starts, ends;
    void Awake() override {
        OnMessage("ChaseStarted", [this](const MessageArg&) { starts.push_back(GetTime().time); });
        OnMessage("ChaseEnded", [this](const MessageArg&) { ends.push_back(GetTime().time); });
    }
};

// The player's distance from the cop from a time on.
struct Leg {
    double from;
    float distance;
};

struct Case {
    const char* name;
    AINavigationMode mode;
    std::vector<Leg> legs;
    double runFor;
    int starts, ends;
    double endsAt = -1;  // the chase-end message's time, when there is one
};

constexpr float kRadius = 50.0f;  // 1.1 x: 55

struct Scene {
    World world{3};
    GameObject* player = nullptr;
    AIDriver* driver = nullptr;
    ChaseDetection* detection = nullptr;
    Heard* heard = nullptr;

    explicit Scene(AINavigationMode mode) {
        world.BeginBuild();
        GameObject& cop = world.CreateObject("CopCar");
        driver = &cop.AddComponent<AIDriver>();
        driver->navigationMode = mode;
        driver->detectionRadius = static_cast<int>(kRadius);
        detection = &cop.AddComponent<ChaseDetection>();
        heard = &cop.AddComponent<Heard>();
        player = &world.CreateObject("PlayerCar");
        player->SetTag("Player");
        player->GetTransform().SetPosition({0, 0, 500});
        world.EndBuild();
    }
    void Run(const std::vector<Leg>& legs, double until) {
        while (world.GetTime().time + 1e-9 < until) {
            const double t = world.GetTime().time;
            float d = 500.0f;
            for (const Leg& l : legs)
                if (t + 1e-9 >= l.from) d = l.distance;
            player->GetTransform().SetPosition({0, 0, d});
            world.Step(kFrame);
        }
    }
};

// Refreshes come once a second (at 1, 2, 3 ... s); the countdown is 5 s from the refresh that
// found the player gone.
const Case kCases[] = {
    {"seen within the radius: one start", AINavigationMode::ChaseTarget, {{0, 40}}, 3.5, 1, 0},
    {"following drivers chase too", AINavigationMode::FollowTarget, {{0, 40}}, 1.5, 1, 0},
    {"a route driver never chases", AINavigationMode::FollowWaypoints, {{0, 40}, {1.5, 80}}, 9, 0, 0},
    {"lost beyond 1.1 x: ends 5 s after the refresh that found it gone", AINavigationMode::ChaseTarget,
     {{0, 40}, {1.5, 60}}, 8, 1, 1, 7.0},
    {"not ended before the countdown runs out", AINavigationMode::ChaseTarget, {{0, 40}, {1.5, 60}}, 6.9, 1, 0},
    {"between 1.0 and 1.1 x with no countdown: the chase stays on", AINavigationMode::ChaseTarget,
     {{0, 40}, {1.5, 52}}, 12, 1, 0},
    {"between 1.0 and 1.1 x does not stop a running countdown", AINavigationMode::ChaseTarget,
     {{0, 40}, {1.5, 60}, {2.5, 52}}, 8, 1, 1, 7.0},
    {"back within the radius 4 s later: cancelled, no second start", AINavigationMode::ChaseTarget,
     {{0, 40}, {1.5, 60}, {5.5, 40}}, 14, 1, 0},
    {"seen again after the end: a new chase", AINavigationMode::ChaseTarget, {{0, 40}, {1.5, 60}, {8.5, 40}},
     9.5, 2, 1, 7.0},
};

TEST(ChaseDetection, StartsAndEndsByTheRadiusAndTheCountdown) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Scene s(c.mode);
        s.Run(c.legs, c.runFor);
        EXPECT_EQ(static_cast<int>(s.heard->starts.size()), c.starts);
        ASSERT_EQ(static_cast<int>(s.heard->ends.size()), c.ends);
        if (c.endsAt >= 0) {
            EXPECT_NEAR(s.heard->ends.front(), c.endsAt, 2 * kFrame);
        }
    }
}

// During the countdown the cop keeps after the player it lost; the end lets go.
TEST(ChaseDetection, TheCopKeepsAfterThePlayerUntilTheChaseEnds) {
    Scene s(AINavigationMode::ChaseTarget);
    s.Run({{0, 40}, {1.5, 60}}, 4);
    EXPECT_TRUE(s.detection->timerActive);
    EXPECT_EQ(s.driver->chaseTarget.Get(), s.player);
    s.Run({{0, 60}}, 7.5);
    EXPECT_TRUE(s.detection->chaseEnded);
    EXPECT_FALSE(s.driver->chaseTarget);
}

TEST(ChaseDetection, ResettingTheDriverClearsTheChaseSoTheNextSightingStartsOne) {
    Scene s(AINavigationMode::ChaseTarget);
    s.Run({{0, 40}, {1.5, 60}}, 3.5);
    ASSERT_TRUE(s.detection->timerActive);
    s.detection->chaseEndTimerDuration = 9;
    s.driver->ResetDriver();
    EXPECT_FALSE(s.detection->timerActive);
    EXPECT_FALSE(s.detection->once);
    EXPECT_FALSE(s.detection->chaseEnded);
    EXPECT_EQ(s.detection->chaseEndTimer, 0.0f);
    EXPECT_EQ(s.detection->chaseEndTimerDuration, 5.0f);
    EXPECT_TRUE(s.driver->targetsInZone.empty());
    s.Run({{0, 40}}, 5.5);
    EXPECT_EQ(s.heard->starts.size(), 2u);
    EXPECT_TRUE(s.heard->ends.empty());
}

}  // namespace chase_detection_test

}  // namespace sl
