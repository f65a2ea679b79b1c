// Timed sequences: when they run, when they wait, when they stop.
#include <gtest/gtest.h>

#include <utility>

#include "Recorder.h"

namespace sl::test {
namespace {

// Checks coroutine sequences against a world stepped by hand. Runner's coroutines append events
// tagged with the current frame number around their waits, so a test can tell on which frame a
// sequence resumed. SequenceFixture owns the world and the Runner: a test starts a sequence
// through the Runner, steps frames through the fixture, then looks at the events, the handles and
// the sequencer's running count. Expected frame numbers count from 0 and rely on kFrame being 1/64
// s, so 1 s is 64 frames.
class Runner : public Component {
public:
    std::vector<std::string> events;
    bool gate = false;

    Sequence Wait(float seconds, std::string tag) {
        events.push_back(tag + ":begin@" + std::to_string(GetTime().frameCount));
        co_await WaitSeconds(seconds);
        events.push_back(tag + ":end@" + std::to_string(GetTime().frameCount));
    }
    Sequence WaitReal(float seconds) {
        co_await WaitRealSeconds(seconds);
        events.push_back("real@" + std::to_string(GetTime().frameCount));
    }
    Sequence WaitGate() {
        co_await WaitUntil([this] { return gate; });
        events.push_back("gate@" + std::to_string(GetTime().frameCount));
    }
    Sequence Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame{};
            events.push_back("frame@" + std::to_string(GetTime().frameCount));
        }
    }
    // The child handle is written through the pointer before the parent first suspends, so the
    // caller can inspect or outlive-test the child as soon as StartSequence returns.
    Sequence Parent(SequenceHandle* child) {
        *child = StartSequence(Wait(1.0f, "child"));
        co_await *child;
        events.push_back("parent:after-child@" + std::to_string(GetTime().frameCount));
    }
    Sequence StopsItself() {
        events.push_back("self:1");
        // Stopping cannot cut a coroutine off in the middle of a segment: the next event is still
        // recorded, and the co_await after it is where the sequence ends for good.
        StopAllSequences();
        events.push_back("self:2 runs to the next wait");
        co_await NextFrame{};
        events.push_back("self:3 never");
    }
};

struct SequenceFixture {
    World world;
    // Members initialise in declaration order, and obj needs world just as r needs obj, so these
    // three must not be reordered.
    GameObject& obj = world.CreateObject("Owner");
    Runner& r = obj.AddComponent<Runner>();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    // Matches the whole text including the frame number, so a false result rules out only that
    // exact frame, not the event on another one.
    bool Has(const std::string& e) const {
        return std::find(r.events.begin(), r.events.end(), e) != r.events.end();
    }
};

TEST(Sequence, FirstSegmentRunsInsideTheStartCall) {
    SequenceFixture f;
    auto h = f.r.StartSequence(f.r.Wait(1.0f, "a"));
    EXPECT_EQ(f.r.events, (std::vector<std::string>{"a:begin@0"}));
    EXPECT_TRUE(h.IsRunning());
}

TEST(Sequence, SecondsWaitEndsOnTheExactFrame) {
    SequenceFixture f;
    f.r.StartSequence(f.r.Wait(2.5f, "a"));  // at time 0
    f.Frames(10);
    f.r.StartSequence(f.r.Wait(2.5f, "b"));  // at frame 10
    // This brings the count to 10 + 149 = 159, one frame short of the 160 that 2.5 s takes, to
    // catch a wait that ends early.
    f.Frames(149);
    EXPECT_FALSE(f.Has("a:end@159"));
    f.Frames(1);
    EXPECT_TRUE(f.Has("a:end@160")) << "2.5 s at 1/64 s a frame is 160 frames";
    f.Frames(10);
    EXPECT_TRUE(f.Has("b:end@170"));
}

TEST(Sequence, TimeScaleZeroFreezesSecondsButNotConditionsOrRealTime) {
    SequenceFixture f;
    f.r.StartSequence(f.r.Wait(0.5f, "game"));
    f.r.StartSequence(f.r.WaitReal(0.5f));
    f.r.StartSequence(f.r.WaitGate());
    // Set before the first step, so the game wait keeps its full 0.5 s (32 frames) while real time
    // goes on and ends at frame 32.
    f.world.SetTimeScale(0);
    f.Frames(100);
    EXPECT_FALSE(f.Has("game:end@32"));
    EXPECT_TRUE(f.Has("real@32"));
    f.r.gate = true;
    f.Frames(1);
    EXPECT_TRUE(f.Has("gate@101"));
    // The real and gate waits are done; the one left is the frozen game wait.
    EXPECT_EQ(f.world.GetSequencer().RunningCount(), 1u);
    f.world.SetTimeScale(1);
    // Game time starts to flow after frame 101, so the untouched 32 frames end at 101 + 32 = 133.
    f.Frames(32);
    EXPECT_TRUE(f.Has("game:end@133"));
}

TEST(Sequence, NextFrameResumesOncePerFrame) {
    SequenceFixture f;
    f.r.StartSequence(f.r.Frames(3));
    // Two frames more than the loop needs, to show that nothing is recorded after the third.
    f.Frames(5);
    EXPECT_EQ(f.r.events, (std::vector<std::string>{"frame@1", "frame@2", "frame@3"}));
}

// A sequence started from Update suspends in the frame whose sequence phase is still to come;
// it must not resume in that same phase, even when its wait is already over.
TEST(Sequence, EveryWaitLastsUntilALaterFrameAlsoWhenStartedFromUpdate) {
    struct Case {
        const char* name;
        std::function<Sequence(Runner&)> body;
    };
    const Case cases[] = {
        {"zero game seconds", [](Runner& r) { return r.Wait(0.0f, "w"); }},
        {"zero real seconds", [](Runner& r) { return r.WaitReal(0.0f); }},
        {"condition already true",
         [](Runner& r) {
             r.gate = true;
             return r.WaitGate();
         }},
        {"next frame", [](Runner& r) { return r.Frames(1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the fixture so that it outlives the world, whose Recorder holds a
        // pointer to it.
        Trace trace;
        SequenceFixture f;
        auto& starter = f.world.CreateObject("Starter").AddComponent<Recorder>(&trace);
        bool started = false;
        starter.onUpdate = [&](Recorder&) {
            // exchange returns the old value, so the sequence starts in the first Update only; a
            // second start would spoil the running counts below.
            if (!std::exchange(started, true)) f.r.StartSequence(c.body(f.r));
        };
        f.Frames(1);
        EXPECT_EQ(f.world.GetSequencer().RunningCount(), 1u) << "resumed in the frame it began";
        f.Frames(1);
        EXPECT_EQ(f.world.GetSequencer().RunningCount(), 0u);
        // The bodies name their events differently, so only the part from '@' is compared: begun
        // in frame 1, each must resume in frame 2.
        EXPECT_EQ(f.r.events.back().substr(f.r.events.back().find('@')), "@2");
    }
}

TEST(Sequence, StoppedByHidingDestroyingHandleAndStopAll) {
    struct Case {
        const char* name;
        std::function<void(SequenceFixture&, SequenceHandle)> stop;
    };
    const Case cases[] = {
        {"hide owner", [](SequenceFixture& f, SequenceHandle) { f.obj.SetActive(false); }},
        {"hide a parent",
         [](SequenceFixture& f, SequenceHandle) {
             auto& p = f.world.CreateObject("P");
             f.obj.SetParent(&p);
             p.SetActive(false);
         }},
        {"destroy owner", [](SequenceFixture& f, SequenceHandle) { f.world.Destroy(&f.obj); }},
        {"handle", [](SequenceFixture& f, SequenceHandle h) { f.r.StopSequence(h); }},
        {"stop all", [](SequenceFixture& f, SequenceHandle) { f.r.StopAllSequences(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SequenceFixture f;
        // 0.25 s is 16 frames, so stopping after 2 catches the sequence in the middle of its wait.
        auto h = f.r.StartSequence(f.r.Wait(0.25f, "a"));
        f.Frames(2);
        c.stop(f, h);
        EXPECT_FALSE(h.IsRunning());
        EXPECT_EQ(f.world.GetSequencer().RunningCount(), 0u);
        // A destroyed owner cannot be shown again, and stepping frames may free it, so this case
        // ends before either happens.
        if (f.obj.IsDestroyed()) continue;
        f.obj.SetActive(true);
        f.Frames(64);
        EXPECT_FALSE(f.Has("a:end@16")) << "a stopped sequence never resumes";
    }
}

TEST(Sequence, StartingOnAHiddenObjectIsRefusedWithALogLine) {
    SequenceFixture f;
    f.obj.SetActive(false);
    EXPECT_FALSE(f.r.StartSequence(f.r.Wait(1, "a")).IsRunning());
    // Wait records its begin event ahead of its first co_await, so an empty list shows that merely
    // creating the Sequence runs none of its body.
    EXPECT_TRUE(f.r.events.empty());
    EXPECT_TRUE(f.world.GetLog().Contains("Sequence not started: Owner is not live"));
}

TEST(Sequence, AChildOutlivesItsStoppedParentAndAnAwaitingParentWaitsForIt) {
    SequenceFixture f;
    SequenceHandle child;
    auto parent = f.r.StartSequence(f.r.Parent(&child));
    EXPECT_TRUE(child.IsRunning());
    f.Frames(64);
    EXPECT_TRUE(f.Has("child:end@64"));
    // One spare frame lets a late parent show itself: it would record 65, and the check for 64
    // would fail.
    f.Frames(1);
    EXPECT_TRUE(f.Has("parent:after-child@64")) << "resumed in the frame the child ended";

    SequenceHandle child2;
    parent = f.r.StartSequence(f.r.Parent(&child2));
    // Started at frame 65, child2 is due at 65 + 64 = 129; only the parent's handle is stopped
    // here.
    f.r.StopSequence(parent);
    EXPECT_FALSE(parent.IsRunning());
    EXPECT_TRUE(child2.IsRunning()) << "children are independent unless awaited";
    f.Frames(64);
    EXPECT_TRUE(f.Has("child:end@129"));
    EXPECT_FALSE(f.Has("parent:after-child@129"));
}

TEST(Sequence, StoppingItselfRunsOnToTheNextWaitThenEnds) {
    SequenceFixture f;
    auto h = f.r.StartSequence(f.r.StopsItself());
    EXPECT_FALSE(h.IsRunning());
    f.Frames(3);
    EXPECT_EQ(f.r.events, (std::vector<std::string>{"self:1", "self:2 runs to the next wait"}));
}

TEST(Sequence, SlotsAreReusedWithoutReviving) {
    SequenceFixture f;
    auto a = f.r.StartSequence(f.r.Wait(0.0f, "a"));
    f.Frames(2);  // a ends, its slot is freed
    auto b = f.r.StartSequence(f.r.Wait(10.0f, "b"));
    // If b took over the freed slot, a handle that compared nothing but the slot would now report
    // b as its own.
    EXPECT_FALSE(a.IsRunning());
    EXPECT_TRUE(b.IsRunning());
    f.r.StopSequence(a);  // stopping a stale handle leaves b alone
    EXPECT_TRUE(b.IsRunning());
}

}  // namespace
}  // namespace sl::test
