// The smoothing helpers: the critically damped approach (no overshoot, the speed limit, one
// long frame against many short ones), the shortest-way angle blend and the rotation blends.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Math.h"

namespace sl {

namespace math_test {

// Runs SmoothDamp from current toward target for seconds in frames of dt; the largest position
// and the largest speed seen.
struct Run {
    // Approach fills the first two fields by position, so their order matters. highest starts far
    // below any position used here, so the first frame replaces it.
    float position = 0, velocity = 0, highest = -1e9f, fastest = 0;
};
// Keeps the velocity between frames, as SmoothDamp reads it and writes it back through its
// reference argument. A caller that reset it each frame would lose the motion built up so far.
Run Approach(float current, float target, float smoothTime, float maxSpeed, float dt, float seconds,
             float velocity = 0.0f) {
    Run r{current, velocity};
    // The small slack stops rounding in the summed time from adding one frame too many.
    for (float t = 0; t < seconds - 1e-6f; t += dt) {
        const float before = r.position;
        r.position = SmoothDamp(r.position, target, r.velocity, smoothTime, maxSpeed, dt);
        r.highest = std::max(r.highest, r.position);
        // Measured from the distance really moved and not from the velocity SmoothDamp reports, so
        // the limit is tested on what a player would see.
        r.fastest = std::max(r.fastest, std::fabs(r.position - before) / dt);
    }
    return r;
}

}  // namespace math_test

using math_test::Approach;

TEST(SmoothDamp, ApproachesWithoutPassingTheTarget) {
    const struct {
        const char* name;
        float smoothTime, maxSpeed, dt, velocity;
    } cases[] = {
        {"short frames", 0.9f, 5.0f, 1.0f / 64.0f, 0.0f},
        {"a long frame", 0.9f, 5.0f, 1.0f / 3.0f, 0.0f},
        {"tiny smoothing time", 0.001f, 1000.0f, 1.0f / 64.0f, 0.0f},
        {"arriving fast toward the target", 0.5f, 100.0f, 1.0f / 64.0f, 40.0f},
        {"moving away at first", 0.5f, 100.0f, 1.0f / 64.0f, -40.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = Approach(0.0f, 10.0f, c.smoothTime, c.maxSpeed, c.dt, 30.0f, c.velocity);
        // No tolerance on purpose: the start lies below the target, so even a rounding error past
        // 10 counts as an overshoot.
        EXPECT_LE(r.highest, 10.0f) << "never past the target";
        EXPECT_NEAR(r.position, 10.0f, 1e-3f) << "settles on it";
    }
}

TEST(SmoothDamp, OneLongFrameLandsWhereManyShortOnesDo) {
    // Without the speed limit the step is the spring's exact solution over the frame.
    for (const float dt : {0.25f, 1.0f / 3.0f}) {
        SCOPED_TRACE(dt);
        // Each run needs a velocity of its own, because every call changes the one it is given.
        float vShort = 2.0f, vLong = 2.0f;
        float pShort = 0.0f;
        // Sixty-four steps of dt / 64 cover the same time as the one long step. The maximum speed
        // of a million is far too high to matter here.
        for (int i = 0; i < 64; ++i) pShort = SmoothDamp(pShort, 10.0f, vShort, 0.9f, 1e6f, dt / 64.0f);
        const float pLong = SmoothDamp(0.0f, 10.0f, vLong, 0.9f, 1e6f, dt);
        EXPECT_NEAR(pLong, pShort, 1e-4f);
        EXPECT_NEAR(vLong, vShort, 1e-4f) << "the shared velocity too";
    }
    float v = 3.0f;
    EXPECT_EQ(SmoothDamp(4.0f, 10.0f, v, 0.9f, 5.0f, 0.0f), 4.0f) << "no time, no move";
    EXPECT_EQ(v, 3.0f);
}

TEST(SmoothDamp, AFarTargetIsApproachedAtNoMoreThanTheMaximumSpeed) {
    for (const float maxSpeed : {5.0f, 15.0f, 20.0f}) {
        SCOPED_TRACE(maxSpeed);
        // Even at 20 units a second, ten seconds cover at most 200 of the 500 units, so the target
        // stays far away for the whole run.
        const auto r = Approach(0.0f, 500.0f, 0.9f, maxSpeed, 1.0f / 64.0f, 10.0f);
        EXPECT_LE(r.fastest, maxSpeed * 1.001f);
        // The upper bound alone would also pass for a value that hardly moves.
        EXPECT_GT(r.fastest, maxSpeed * 0.5f) << "and it does hurry";
    }
}

TEST(SmoothDamp, VectorsFollowTheSameRules) {
    Vec3 v{0};
    Vec3 p{0, 0, 0};
    const Vec3 target{30, 20, -40};
    float fastest = 0;
    for (int i = 0; i < 64 * 40; ++i) {
        const Vec3 before = p;
        p = SmoothDamp(p, target, v, 0.5f, 15.0f, 1.0f / 64.0f);
        // Multiplying by 64 is dividing by the frame time of 1/64 second.
        fastest = std::max(fastest, Distance(p, before) * 64.0f);
        // The path starts at the origin, so its distance from there may not exceed the target's,
        // about 53.9.
        ASSERT_LE(Distance(p, {0, 0, 0}), glm::length(target) + 1e-3f) << "never past the target";
    }
    EXPECT_LT(Distance(p, target), 1e-3f);
    EXPECT_LE(fastest, 15.0f * 1.001f);
    // A long frame of the exact spring matches short ones (far maximum speed).
    Vec3 vs{1, 0, 0}, vl{1, 0, 0};
    Vec3 ps{0};
    for (int i = 0; i < 64; ++i) ps = SmoothDamp(ps, target, vs, 0.9f, 1e6f, 0.25f / 64.0f);
    const Vec3 pl = SmoothDamp(Vec3(0), target, vl, 0.9f, 1e6f, 0.25f);
    EXPECT_LT(Distance(pl, ps), 1e-3f);
}

TEST(Angles, BlendTheShortWayRound) {
    const struct {
        float a, b, t, delta, blended;
    } cases[] = {
        {10, 30, 0.5f, 20, 20},     {350, 10, 0.5f, 20, 360},    {10, 350, 0.5f, -20, 0},
        {0, 180, 1.0f, 180, 180},   {-170, 170, 0.5f, -20, -180}, {90, 450, 0.3f, 0, 90},
        {0, 90, 0.0f, 90, 0},       {0, 90, 2.0f, 90, 90},       {720, -90, 1.0f, -90, 630},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " -> " + std::to_string(c.b));
        EXPECT_NEAR(DeltaAngle(c.a, c.b), c.delta, 1e-3f);
        EXPECT_NEAR(LerpAngle(c.a, c.b, c.t), c.blended, 1e-3f);
    }
}

TEST(Rotations, SlerpAndTurnTowardByWeight) {
    const Quat east = Euler(0, 90, 0);
    const Quat west = Euler(0, -90, 0);
    const Quat north = Identity();
    const auto yaw = [](const Quat& q) { return EulerAngles(q).y; };
    EXPECT_NEAR(yaw(Slerp(north, east, 0.5f)), 45.0f, 1e-3f);
    EXPECT_NEAR(yaw(Slerp(north, -east, 0.5f)), 45.0f, 1e-3f) << "the same rotation, written negated";
    EXPECT_NEAR(yaw(Slerp(Euler(0, 170, 0), Euler(0, -170, 0), 0.5f)), 180.0f, 1e-2f) << "across 180";
    // East and west are exactly half a turn apart, where both ways round are equally short, so the
    // extra half degree settles the direction. Weights outside 0 to 1 are clamped: -1 stays at 90,
    // and 3 ends at 270.5 like 1 does.
    for (const auto& [w, expected] : {std::pair{0.0f, 90.0f}, {1.0f, 270.0f}, {-1.0f, 90.0f}, {3.0f, 270.0f}}) {
        SCOPED_TRACE(w);
        EXPECT_NEAR(yaw(Slerp(east, west * Euler(0, 0.5f, 0), w)), expected + (w >= 1 ? 0.5f : 0.0f), 1e-2f);
    }

    // Turning toward a direction: weight 0 keeps, 1 faces it; a zero direction keeps.
    const Quat pitched = Euler(30, 0, 0);
    EXPECT_NEAR(Angle(TurnToward(north, {1, 0, 0}, 1.0f) * kForward, {1, 0, 0}), 0.0f, 1e-2f);
    EXPECT_NEAR(Angle(TurnToward(north, {1, 0, 0}, 0.0f) * kForward, kForward), 0.0f, 1e-2f);
    EXPECT_NEAR(Angle(TurnToward(pitched, Vec3(0), 0.5f) * kForward, pitched * kForward), 0.0f, 1e-2f);

    // About the vertical axis only: the height of the direction is dropped and no pitch is left.
    const Quat flat = TurnTowardFlat(pitched, {0, -50, 10}, 1.0f);
    EXPECT_NEAR((flat * kForward).y, 0.0f, 1e-4f);
    EXPECT_NEAR(Angle(flat * kForward, kForward), 0.0f, 1e-2f);
    // Flattened, the direction points along x, a yaw of 90 degrees, and half the weight gives 45.
    const Quat half = TurnTowardFlat(north, {10, 30, 0}, 0.5f);
    EXPECT_NEAR(yaw(half), 45.0f, 1e-2f);
    EXPECT_NEAR((half * kUp).y, 1.0f, 1e-4f) << "upright";
    // A vertical direction has nothing left once its height is dropped, so the rotation is kept as
    // for a zero direction.
    EXPECT_NEAR(Angle(TurnTowardFlat(east, {0, 1, 0}, 1.0f) * kForward, east * kForward), 0.0f, 1e-2f);
}

}  // namespace sl
