// Input sampled once a frame: held values, edges, axes, touches and names.
#include <gtest/gtest.h>

#include <functional>

#include "platform/Recorder.h"
#include "platform/input/Input.h"

namespace sl::test {
namespace {

// ---- Edges ---------------------------------------------------------------------------------

struct Frame {
    // May be empty, written {} in the table: the frame then steps with no new input. The test
    // checks for that, because calling an empty std::function throws.
    std::function<void(Input&)> before;  // writes between the previous frame and this one
    float value;
    bool down, up;
};

// One row of the table. The name becomes part of the generated test name, so it must be unique and
// made of letters, digits or underscores.
struct EdgeCase {
    const char* name;
    std::vector<Frame> frames;  // each checks Throttle after its step
};

class Edges : public ::testing::TestWithParam<EdgeCase> {};

// All frames of a case run in one world, so each row's expectation builds on the rows before it.
// An edge belongs to a single frame: a hold of 1 reads down in its first frame and not in the
// next, while the value stays 1.
TEST_P(Edges, ThrottleFrameByFrame) {
    World w;
    Input& in = GetInput(w);
    int n = 0;
    for (const Frame& f : GetParam().frames) {
        SCOPED_TRACE("frame " + std::to_string(++n));
        if (f.before) f.before(in);
        w.Step(kFrame);
        EXPECT_FLOAT_EQ(in.GetAction(InputAction::Throttle), f.value);
        EXPECT_EQ(in.GetActionDown(InputAction::Throttle), f.down);
        EXPECT_EQ(in.GetActionUp(InputAction::Throttle), f.up);
        // Held has no column of its own: it must agree with the value, so any strength above zero
        // counts as held.
        EXPECT_EQ(in.GetActionHeld(InputAction::Throttle), f.value > 0);
    }
}

// Builds the write for one frame. The value and source are captured by copy because the returned
// closure runs long after this call has ended; references would dangle.
const auto kHold = [](float v, InputSource s = kDefaultSource) {
    return [v, s](Input& in) { in.Hold(InputAction::Throttle, v, s); };
};
const auto kRelease = [](InputSource s = kDefaultSource) {
    return [s](Input& in) { in.Release(InputAction::Throttle, s); };
};

// Edges follow the combined value, not single sources. In StrongestSourceWins 0.3 and 0.7 give
// 0.7, and dropping source 7 falls back to 0.3 with no up edge, since the value did not reach
// zero. In the clamping case 5 reads as 1, a hold of 0 acts as a release, and a NaN after it reads
// as 0 with no edge.
INSTANTIATE_TEST_SUITE_P(Input, Edges,
                         ::testing::Values(EdgeCase{"HoldAcrossFrames",
                                                    {{kHold(1), 1, true, false},
                                                     {{}, 1, false, false},
                                                     {kRelease(), 0, false, true},
                                                     {{}, 0, false, false}}},
                                           EdgeCase{"TapBetweenFramesIsNotLost",
                                                    {{[](Input& in) {
                                                          // Both writes land before one sample. The frame
                                                          // still reports 0.6 with a down edge, and the
                                                          // release shows up one frame later as the up edge.
                                                          in.Hold(InputAction::Throttle, 0.6f);
                                                          in.Release(InputAction::Throttle);
                                                      },
                                                      0.6f, true, false},
                                                     {{}, 0, false, true}}},
                                           EdgeCase{"ReleaseAndPressWithinAFrameStaysHeld",
                                                    {{kHold(1), 1, true, false},
                                                     {[](Input& in) {
                                                          // The reverse order of the tap: the action was held
                                                          // at the last sample and is held again at this one,
                                                          // so neither edge appears.
                                                          in.Release(InputAction::Throttle);
                                                          in.Hold(InputAction::Throttle);
                                                      },
                                                      1, false, false}}},
                                           EdgeCase{"HeldUntilEverySourceLetsGo",
                                                    {{kHold(1, 0), 1, true, false},
                                                     {kHold(1, 7), 1, false, false},
                                                     {kRelease(0), 1, false, false},
                                                     {kRelease(7), 0, false, true}}},
                                           EdgeCase{"StrongestSourceWins",
                                                    {{kHold(0.3f, 0), 0.3f, true, false},
                                                     {kHold(0.7f, 7), 0.7f, false, false},
                                                     {kRelease(7), 0.3f, false, false}}},
                                           EdgeCase{"ValuesAreClampedAndZeroReleases",
                                                    {{kHold(5), 1, true, false},
                                                     {kHold(0), 0, false, true},
                                                     {kHold(std::nanf("")), 0, false, false}}},
                                           EdgeCase{"ReleasingASourceReleasesItsHolds",
                                                    {{kHold(1, 3), 1, true, false},
                                                     {[](Input& in) { in.ReleaseSource(3); }, 0,
                                                      false, true}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Input, EveryCallbackOfAFrameSeesTheSameSample) {
    // A writer updated before the reader, and one after: the reader sees neither until the
    // next frame, and then both components agree.
    World w;
    Input& in = GetInput(w);
    std::vector<float> seenBefore, seenAfter;
    class Probe : public Component {
    public:
        // Called unguarded by Update, so every probe needs its fn set before the first Step.
        std::function<void()> fn;
        void Update() override { fn(); }
    };
    auto& early = w.CreateObject("Early").AddComponent<Probe>();
    auto& writer = w.CreateObject("Writer").AddComponent<Probe>();
    auto& late = w.CreateObject("Late").AddComponent<Probe>();
    early.fn = [&] { seenBefore.push_back(in.GetAction(InputAction::Nitro)); };
    writer.fn = [&] {
        // The hold is written during the second step, so readers get 0, 0 and then 1 in the third.
        if (w.GetTime().frameCount == 2) in.Hold(InputAction::Nitro);
    };
    late.fn = [&] { seenAfter.push_back(in.GetAction(InputAction::Nitro)); };
    for (int i = 0; i < 3; ++i) w.Step(kFrame);
    EXPECT_EQ(seenBefore, (std::vector<float>{0, 0, 1}));
    // Late runs after the writer in the same frame, yet must record the same values as early.
    EXPECT_EQ(seenAfter, seenBefore);
    in.Sample();  // a second sample in the same frame changes nothing
    // The down edge of the third step must survive the extra sample. Comparing the held value with
    // itself would have cleared it.
    EXPECT_TRUE(in.GetActionDown(InputAction::Nitro));
}

TEST(Input, AxesCombineSourcesAndBoundActions) {
    World w;
    Input& in = GetInput(w);
    in.Hold(InputAction::SteerLeft);
    in.SetAxis("Vertical", 0.5f, 4);
    in.Hold(InputAction::Throttle);
    in.Hold(InputAction::Ascend, 0.25f);
    // Adds to the full left steer held above: 0.4 - 1 = -0.6.
    in.SetAxis("Horizontal", 0.4f);
    in.SetAxis("Boost", 2.0f);
    w.Step(kFrame);
    EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), -0.6f);
    EXPECT_FLOAT_EQ(in.GetSteer(), -0.6f);
    EXPECT_FLOAT_EQ(in.GetAxis("Vertical"), 1.0f);  // 0.5 + 1, clamped
    // The 0.25 comes from the Ascend hold alone; nothing sets this axis directly.
    EXPECT_FLOAT_EQ(in.GetAxis("Power"), 0.25f);
    EXPECT_FLOAT_EQ(in.GetAxis("Boost"), 1.0f);
    // Has to come before the unknown name is read below, as that read does log.
    EXPECT_FALSE(w.GetLog().Contains("axis"));

    EXPECT_EQ(in.GetAxis("Nope"), 0.0f);
    EXPECT_EQ(in.GetAxis("Nope"), 0.0f);
    // Two reads of the same unknown name leave one line in the log, so polling it each frame does
    // not flood it.
    EXPECT_EQ(w.GetLog().Count("no axis named \"Nope\""), 1u);

    // Source 4 is zeroed by hand, but the 0.4 on Horizontal is left for ReleaseAll to clear along
    // with the holds.
    in.SetAxis("Vertical", 0, 4);
    in.ReleaseAll();
    w.Step(kFrame);
    EXPECT_EQ(in.GetAxis("Vertical"), 0.0f);
    EXPECT_EQ(in.GetAxis("Horizontal"), 0.0f);
}

TEST(Input, TiltSteersWhenChosenWithSensitivity) {
    World w;
    Input& in = GetInput(w);
    in.SetTilt({0.175f, -0.9f, -0.3f});
    w.Step(kFrame);
    EXPECT_EQ(in.GetTilt(), Vec3(0.175f, -0.9f, -0.3f));
    EXPECT_EQ(in.GetSteer(), 0.0f);  // buttons mode
    // Takes effect without another Step: the steer is worked out from the sampled tilt and the
    // current settings when it is asked for.
    in.steerWithTilt = true;
    // 0.175 / 0.35 = 0.5.
    EXPECT_NEAR(in.GetSteer(), 0.5f, 1e-5f);  // sensitivity 0.5: full lock at 0.35 g
    in.tiltSensitivity = 1.0f;
    EXPECT_FLOAT_EQ(in.GetSteer(), 1.0f);
    in.Hold(InputAction::SteerLeft);
    w.Step(kFrame);
    // Tilt gives 1 to the right and the button 1 to the left, so they cancel out.
    EXPECT_FLOAT_EQ(in.GetSteer(), 0.0f);
}

TEST(Input, TouchesReportTheirPhasesFrameByFrame) {
    World w;
    Input& in = GetInput(w);
    // Gives "-" for an id with no touch. The names are indexed by the enum's value, so their order
    // must match the order of TouchPhase.
    auto phaseOf = [&](int id) -> std::string {
        const Touch* t = in.GetTouch(id);
        if (!t) return "-";
        const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
        return names[static_cast<int>(t->phase)];
    };
    in.SetTouch(2, {10, 10}, TouchPhase::Began);
    w.Step(kFrame);
    EXPECT_EQ(phaseOf(2), "Began");
    // No write for the finger in this frame, so a touch that is still down turns Stationary by
    // itself.
    w.Step(kFrame);
    EXPECT_EQ(phaseOf(2), "Stationary");
    in.SetTouch(2, {30, 15}, TouchPhase::Moved);
    in.SetTouch(5, {500, 500}, TouchPhase::Began);
    in.SetTouch(5, {500, 500}, TouchPhase::Ended);  // a tap shorter than a frame
    w.Step(kFrame);
    EXPECT_EQ(phaseOf(2), "Moved");
    // Measured from the position of the previous frame: (30 - 10, 15 - 10).
    EXPECT_EQ(in.GetTouch(2)->deltaPosition, Vec2(20, 5));
    EXPECT_EQ(phaseOf(5), "Began");
    EXPECT_EQ(in.TouchCount(), 2);
    in.SetTouch(2, {30, 15}, TouchPhase::Canceled);
    w.Step(kFrame);
    EXPECT_EQ(phaseOf(2), "Canceled");
    // The end of the short tap was held back a frame, so that its Began could be seen first.
    EXPECT_EQ(phaseOf(5), "Ended");
    // Ended and Canceled each last one frame, after which both touches are gone.
    w.Step(kFrame);
    EXPECT_EQ(in.TouchCount(), 0);
    in.SetTouch(9, {1, 1}, TouchPhase::Ended);  // never began: ignored
    w.Step(kFrame);
    EXPECT_EQ(in.TouchCount(), 0);
}

TEST(Input, PointerMovementFeedsTheMouseAxes) {
    World w;
    Input& in = GetInput(w);
    in.SetMousePosition({100, 100});
    w.Step(kFrame);
    EXPECT_EQ(in.GetAxis("Mouse X"), 0.0f);  // no jump from the origin
    in.SetMousePosition({130, 80});
    in.SetMouseButton(0, true);
    w.Step(kFrame);
    // A tenth of the distance moved: 130 - 100 = 30 gives 3, and 80 - 100 = -20 gives -2 on the
    // other axis.
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse Y"), -2.0f);
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    // One moving finger turns the camera as the mouse does; two do not.
    in.SetTouch(0, {0, 0}, TouchPhase::Began);
    w.Step(kFrame);
    in.SetTouch(0, {50, 0}, TouchPhase::Moved);
    w.Step(kFrame);
    // The mouse has stayed put since, so the 5 comes from the finger's 50 alone.
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), 5.0f);
    in.SetTouch(1, {0, 0}, TouchPhase::Began);
    // The same 50 as before, which would read 5 again if the second finger were not down.
    in.SetTouch(0, {100, 0}, TouchPhase::Moved);
    w.Step(kFrame);
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), 0.0f);
    in.SetMouseButton(0, false);
    w.Step(kFrame);
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    EXPECT_FALSE(in.GetMouseButton(0));
    // A button that was not written to reads as up.
    EXPECT_FALSE(in.GetMouseButton(7));
}

TEST(Input, KeysHaveEdgesLikeActions) {
    World w;
    Input& in = GetInput(w);
    // Pressed and released before one sample: down and held show in the first frame, up in the
    // second.
    in.SetKey(Key::LeftShift, true);
    in.SetKey(Key::LeftShift, false);
    w.Step(kFrame);
    EXPECT_TRUE(in.GetKeyDown(Key::LeftShift));
    EXPECT_TRUE(in.GetKey(Key::LeftShift));
    w.Step(kFrame);
    EXPECT_TRUE(in.GetKeyUp(Key::LeftShift));
    EXPECT_FALSE(in.GetKey(Key::LeftShift));
}

TEST(InputAction, NamesRoundTripAndLooseSpellingsMatch) {
    // Walks the enum by number, so its values must run from 0 to kInputActionCount - 1 without
    // gaps.
    for (int i = 0; i < kInputActionCount; ++i) {
        const auto a = static_cast<InputAction>(i);
        EXPECT_EQ(ActionFromName(ActionName(a)), a) << ActionName(a);
    }
    // Case, spaces, hyphens and underscores do not matter, but the letters must match in full:
    // "nitros" finds nothing. Nor do separators alone or an empty name.
    const std::pair<const char*, std::optional<InputAction>> cases[] = {
        {"throttle", InputAction::Throttle},
        {"steer_left", InputAction::SteerLeft},
        {"STEER-RIGHT", InputAction::SteerRight},
        {"Camera Change", InputAction::CameraChange},
        {"nitros", std::nullopt},
        {"", std::nullopt},
        {"__", std::nullopt}};
    for (const auto& [name, action] : cases) EXPECT_EQ(ActionFromName(name), action) << name;
}

}  // namespace
}  // namespace sl::test
