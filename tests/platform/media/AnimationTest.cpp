// Animation clips: timing at a speed, ends, events, and what showing and hiding do.
#include <gtest/gtest.h>

#include "../Recorder.h"
#include "platform/media/Animation.h"

namespace sl::test {
namespace {

// Steps a small world through time and checks where a clip stands, whether it still plays and
// which events it has sent. The fixture puts one Animation on an object called Panel and collects
// the names passed to its end hook in `ends`. Tests add clips, start them with Play, advance time
// with Frames or one long Step, and then compare. The frame counts rest on kFrame being 1/64 s, so
// 32 frames bring a clip at speed 1 to exactly 0.5. Members are built in order, which is why the
// world comes before the object and the component.
struct AnimationFixture : ::testing::Test {
    World world;
    GameObject& panel = world.CreateObject("Panel");
    Animation& anim = panel.AddComponent<Animation>();
    std::vector<std::string> ends;

    AnimationFixture() {
        anim.onEnd = [this](const std::string& clip) { ends.push_back(clip); };
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
};

// ---- Ends -----------------------------------------------------------------------------------

struct EndCase {
    const char* name;
    float length;
    float speed;
    float timeScale;
    bool unscaled;
    // Length over the size of the speed, divided again by the time scale unless the clip is
    // unscaled: length 1.0 at speed 1 and scale 0.5 takes 2.0 s.
    float endsAfter;  // seconds of real time
    float endTime;    // where the clip stands once ended
};

class AnimationEnds : public AnimationFixture, public ::testing::WithParamInterface<EndCase> {};

TEST_P(AnimationEnds, AfterLengthOverSpeedWithOneEndEvent) {
    const EndCase& c = GetParam();
    world.SetTimeScale(c.timeScale);
    anim.unscaledTime = c.unscaled;
    anim.playAutomatically = false;
    anim.AddClip("Open", c.length);
    ASSERT_TRUE(anim.Play("Open", c.speed));

    // The cast loses no part of a frame because the listed times are whole multiples of kFrame:
    // 0.5 s gives 32. Stopping at frame 31 first catches a clip that ends early.
    const int frames = static_cast<int>(c.endsAfter / kFrame);
    Frames(frames - 1);
    EXPECT_TRUE(anim.IsPlaying("Open")) << "one frame before the end";
    EXPECT_TRUE(ends.empty());
    Frames(1);
    EXPECT_FALSE(anim.IsPlaying());
    EXPECT_EQ(ends, std::vector<std::string>{"Open"});
    // A clip that runs out keeps its last position, unlike a stopped one, which rewinds. With
    // speed -2 that position is 0.
    EXPECT_FLOAT_EQ(anim["Open"]->GetTime(), c.endTime);
    Frames(64);
    EXPECT_EQ(ends.size(), 1u) << "the end event fires once";
}

INSTANTIATE_TEST_SUITE_P(
    Animation, AnimationEnds,
    ::testing::Values(EndCase{"ForwardAtSpeedTwo", 1.0f, 2.0f, 1.0f, false, 0.5f, 1.0f},
                      EndCase{"ForwardAtHalfSpeed", 0.5f, 0.5f, 1.0f, false, 1.0f, 0.5f},
                      EndCase{"BackwardsFromTheEndToZero", 1.0f, -2.0f, 1.0f, false, 0.5f, 0.0f},
                      EndCase{"ScaledTimeRunsAtHalfScale", 1.0f, 1.0f, 0.5f, false, 2.0f, 1.0f},
                      EndCase{"UnscaledIgnoresTimeScaleZero", 1.0f, 1.0f, 0.0f, true, 1.0f, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimationFixture, ScaledClipStandsStillAtTimeScaleZero) {
    anim.AddClip("Open", 0.25f);
    anim.Play("Open");
    world.SetTimeScale(0.0f);
    // 128 frames are 2 s of real time, eight times the clip's length, so a clip that ignored the
    // scale would have ended.
    Frames(128);
    EXPECT_TRUE(anim.IsPlaying());
    EXPECT_FLOAT_EQ(anim["Open"]->GetTime(), 0.0f);
}

// The self-hiding panel: open forwards, then close by playing backwards from the end.
TEST_F(AnimationFixture, ReverseFromTheEndAfterAForwardPlay) {
    anim.AddClip("Slide", 1.0f);
    anim.Play("Slide", 4.0f);
    Frames(16);
    ASSERT_EQ(ends.size(), 1u);
    AnimationState* s = anim["Slide"];
    EXPECT_FLOAT_EQ(s->GetTime(), 1.0f);
    anim.Play("Slide");  // a finished clip starts over
    EXPECT_FLOAT_EQ(s->GetTime(), 0.0f);
    anim.Stop();

    // The start is placed by hand through the state here, while the last step of the test leaves
    // it to Play.
    s->SetTime(s->GetLength());
    s->speed = -4.0f;
    anim.Play("Slide");
    // A frame takes off 4/64, so 15 frames leave 1 - 15/16 = 1/16 and the sixteenth reaches 0.
    Frames(15);
    EXPECT_TRUE(anim.IsPlaying());
    EXPECT_NEAR(s->GetNormalizedTime(), 1.0f / 16.0f, 1e-6);
    Frames(1);
    EXPECT_FALSE(anim.IsPlaying());
    EXPECT_EQ(ends.size(), 2u);

    // Backwards from the stopped, rewound state starts at the end.
    anim.Stop();
    // Stop has rewound the clip to 0, where a backwards run would have nothing left to play, so
    // Play moves it to the end first.
    anim.Play("Slide", -1.0f);
    EXPECT_FLOAT_EQ(s->GetTime(), 1.0f);
}

TEST_F(AnimationFixture, PlayStopsOtherClipsAndKeepsARunningOne) {
    anim.AddClip("A", 2.0f);
    anim.AddClip("B", 2.0f);
    // The first clip added becomes the default, and Play without a name starts it.
    EXPECT_EQ(anim.defaultClip, "A");
    anim.Play();
    Frames(32);
    anim.Play("A");  // already playing: goes on
    EXPECT_FLOAT_EQ(anim["A"]->GetTime(), 0.5f);
    // A is stopped and rewound at once, with no frame stepped in between, just as Play would do
    // it.
    anim.CrossFade("B");
    EXPECT_FALSE(anim.IsPlaying("A"));
    EXPECT_FLOAT_EQ(anim["A"]->GetTime(), 0.0f) << "stopped clips rewind";
    EXPECT_TRUE(anim.IsPlaying("B"));
    EXPECT_FALSE(anim.IsPlaying("")) << "\"\" names the default clip, A";
    // Sampling sets the time without starting the clip: 1.5 of 2.0 is 0.75, and A still counts as
    // not playing.
    anim.Sample("A", 1.5f);
    EXPECT_FLOAT_EQ(anim["A"]->GetNormalizedTime(), 0.75f);
    EXPECT_FALSE(anim.IsPlaying("A"));
}

TEST_F(AnimationFixture, UnknownClipFailsWithOneLogLine) {
    EXPECT_FALSE(anim.Play("Nope"));
    EXPECT_FALSE(anim.Play("Nope", 2.0f));
    EXPECT_FALSE(anim.Play());
    // The two calls for Nope share one line although their speeds differ. The call without a name
    // gets a line of its own, with (default) in place of the name.
    EXPECT_EQ(world.GetLog().Count("no clip Nope on Panel"), 1u);
    EXPECT_EQ(world.GetLog().Count("no clip (default) on Panel"), 1u);
    EXPECT_EQ(anim.GetLength("Nope"), 0.0f);
}

TEST_F(AnimationFixture, LoopingClipWrapsWithoutEnding) {
    anim.AddClip("Spin", 1.0f, true);
    anim.Play("Spin", 1.0f);
    // 160 frames are 2.5 s, so the clip of 1 s wraps twice and stands at 0.5.
    Frames(160);
    EXPECT_TRUE(anim.IsPlaying());
    EXPECT_FLOAT_EQ(anim["Spin"]->GetTime(), 0.5f);
    // The clip is still running, so Play changes its direction but not its time. From 0.5, 48
    // frames go back 0.75 to -0.25, which wraps to 0.75.
    anim.Play("Spin", -1.0f);
    Frames(48);
    EXPECT_FLOAT_EQ(anim["Spin"]->GetTime(), 0.75f);
    EXPECT_TRUE(ends.empty());
}

// ---- Events ---------------------------------------------------------------------------------

struct EventSink : Component {
    std::vector<std::string> got;
    void Awake() override {
        // The lambda copies the pointer `name`, which stays good after the loop because it points
        // to a string literal.
        for (const char* name : {"Start", "Mid", "Last"})
            OnMessage(name, [this, name](const MessageArg& a) {
                // Null when the event carries no int, so an event with 7 is recorded as "Mid7" and
                // one without a value as plain "Start".
                const int* n = ArgAs<int>(a);
                got.push_back(std::string(name) + (n ? std::to_string(*n) : ""));
            });
    }
};

TEST_F(AnimationFixture, EventsFireInOrderCrossedAlsoAcrossWrapsAndBackwards) {
    auto& sink = panel.AddComponent<EventSink>();
    // The events are listed out of time order on purpose: they must fire by their time, not by
    // their place in the list.
    anim.AddClip({"Loop", 1.0f, true, {{0.5f, "Mid", 7}, {0.0f, "Start", {}}, {0.75f, "Last", {}}}});
    anim.Play("Loop");
    // Both edges count: the event at 0 fires although the clip starts on it, and the one at 0.5
    // fires on the frame that lands there.
    Frames(32);  // 0 .. 0.5
    EXPECT_EQ(sink.got, (std::vector<std::string>{"Start", "Mid7"}));
    // Mid must not fire again when this run starts from 0.5, the time it has already fired at.
    Frames(40);  // .. 1.125: past the wrap
    EXPECT_EQ(sink.got, (std::vector<std::string>{"Start", "Mid7", "Last", "Start"}));

    sink.got.clear();
    anim.Play("Loop", -1.0f);
    Frames(24);  // 0.125 back to 0.75 through the wrap at 0
    EXPECT_EQ(sink.got, (std::vector<std::string>{"Start", "Last"}));
}

TEST_F(AnimationFixture, OneLongFrameFiresEveryEventItCrosses) {
    auto& sink = panel.AddComponent<EventSink>();
    anim.AddClip({"Flash", 0.1f, false, {{0.02f, "Start", {}}, {0.05f, "Mid", 1}, {0.1f, "Last", {}}}});
    anim.Play("Flash");
    // A step of 0.25 s passes the whole 0.1 s clip, so the event at the very end has to fire along
    // with the earlier ones.
    world.Step(0.25f);
    EXPECT_EQ(sink.got, (std::vector<std::string>{"Start", "Mid1", "Last"}));
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(AnimationFixture, AHandlerThatHidesTheObjectStopsTheRest) {
    auto& sink = panel.AddComponent<EventSink>();
    // Takes the place of the handler that Awake registered for "Mid": the expected list holds
    // "hide" and no "Mid".
    sink.OnMessage("Mid", [this, &sink](const MessageArg&) {
        sink.got.push_back("hide");
        panel.SetActive(false);
    });
    anim.AddClip({"Close", 0.5f, false, {{0.25f, "Mid", {}}, {0.5f, "Last", {}}}});
    anim.Play("Close");
    world.Step(1.0f / 3.0f);  // crosses both events and the end in one frame
    EXPECT_EQ(sink.got, std::vector<std::string>{"hide"});
    EXPECT_TRUE(ends.empty());
}

// ---- Showing and hiding -------------------------------------------------------------------

TEST_F(AnimationFixture, HidingStopsAndRewindsShowingPlaysTheDefault) {
    anim.AddClip("Pulse", 2.0f);
    anim.AddClip("Other", 2.0f);
    anim.Play("Other");
    Frames(32);
    panel.SetActive(false);
    EXPECT_FALSE(anim.IsPlaying());
    EXPECT_FLOAT_EQ(anim["Other"]->GetTime(), 0.0f);

    // Showing starts Pulse, the first clip added, and not Other, which was running when the panel
    // was hidden.
    panel.SetActive(true);
    EXPECT_TRUE(anim.IsPlaying("Pulse"));

    // With this off, switching the component on again starts nothing. Switching it off still stops
    // the clip, as hiding does.
    anim.playAutomatically = false;
    anim.SetEnabled(false);
    EXPECT_FALSE(anim.IsPlaying());
    anim.SetEnabled(true);
    EXPECT_FALSE(anim.IsPlaying());
}

}  // namespace
}  // namespace sl::test

// ---- Layers ---------------------------------------------------------------------------------

namespace sl::test {
namespace {

TEST_F(AnimationFixture, ALayerReplacesOnlyItsOwnClips) {
    anim.playAutomatically = false;
    anim.AddClip("Move", 2.0f);
    anim.AddClip("Turn", 2.0f);
    anim.AddClip("Kick", 0.5f);
    ASSERT_TRUE(anim.Play("Move"));
    Frames(32);
    // The third argument is the layer, and calls without it use layer 0. Length 0.5 at speed 2
    // lasts 0.25 s, or 16 frames, while Move goes on from 0.5 to 0.75.
    ASSERT_TRUE(anim.Play("Kick", 2.0f, 1));
    EXPECT_TRUE(anim.IsPlaying("Move")) << "a clip on another layer leaves the move running";
    EXPECT_FLOAT_EQ(anim["Move"]->GetTime(), 0.5f);
    Frames(16);  // the kick at speed 2 ends after a quarter second
    EXPECT_FALSE(anim.IsPlaying("Kick"));
    EXPECT_EQ(ends, std::vector<std::string>{"Kick"});
    EXPECT_FLOAT_EQ(anim["Move"]->GetTime(), 0.75f);

    ASSERT_TRUE(anim.Play("Kick", 1.0f, 1));
    ASSERT_TRUE(anim.Play("Turn"));  // layer 0: replaces the move, not the kick
    EXPECT_FALSE(anim.IsPlaying("Move"));
    EXPECT_FLOAT_EQ(anim["Move"]->GetTime(), 0.0f);
    EXPECT_TRUE(anim.IsPlaying("Kick"));
    anim.Stop();
    EXPECT_FALSE(anim.IsPlaying()) << "Stop ends every layer";
}

}  // namespace
}  // namespace sl::test
