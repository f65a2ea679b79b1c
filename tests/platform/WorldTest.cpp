// Objects, lifecycle, handles, messages and the frame.
#include <gtest/gtest.h>

#include <limits>

#include "Recorder.h"

namespace sl::test {
namespace {

// One row of the table: `run` plays a script on a fresh world, and `expected` is the trace it must
// leave. Entries that start with | are pushed by the script itself, so they show whether a
// callback came inside a call or later.
struct LifecycleCase {
    // Becomes the last part of the gtest name through the generator at the end of the suite, so it
    // must be unique and hold no spaces or punctuation.
    const char* name;
    // Builds the objects and performs the actions; the trace is cleared by `mark` calls.
    std::function<void(World&, Trace&)> run;
    const char* expected;
};

// Only per-frame events matter here; physics steps are covered separately.
void StepNoFixed(World& w) {
    // With steps 1000 s long, the 1/64 s of one frame cannot bring a fixed step due, so the trace
    // holds no entries from physics steps.
    w.GetTime().fixedDeltaTime = 1000.0f;
    w.Step(kFrame);
}

class LifecycleTable : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleTable, Trace) {
    // Declared before the world, hence destroyed after it: the recorders inside the world keep a
    // pointer to this trace.
    Trace trace;
    World world;
    GetParam().run(world, trace);
    EXPECT_EQ(Join(trace), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    World, LifecycleTable,
    ::testing::Values(
        LifecycleCase{"CreationBeforeFirstEnableThenStartBeforeUpdate",
                      [](World& w, Trace& t) {
                          // Between BeginBuild and EndBuild new components wait, which is why
                          // |built comes before A.Awake. Without the pair, AddComponent would wake
                          // the recorder at once, as the last row shows.
                          w.BeginBuild();
                          auto& a = w.CreateObject("A");
                          a.AddComponent<Recorder>(&t);
                          t.push_back("|built");
                          w.EndBuild();
                          StepNoFixed(w);
                      },
                      "|built A.Awake A.OnEnable A.Start A.Update A.LateUpdate"},
        LifecycleCase{"AuthoredHiddenWakesAtFirstShowing",
                      [](World& w, Trace& t) {
                          w.BeginBuild();
                          auto& a = w.CreateObject("A");
                          a.AddComponent<Recorder>(&t);
                          // Hidden before the build ends, so neither EndBuild nor the frame wakes
                          // it. The first SetActive(true) brings Awake and OnEnable inside the
                          // call; Start is missing because no frame follows.
                          a.SetActive(false);
                          w.EndBuild();
                          StepNoFixed(w);
                          t.push_back("|show");
                          a.SetActive(true);
                      },
                      "|show A.Awake A.OnEnable"},
        LifecycleCase{"EnableAndDisableOnlyOnAChange",
                      [](World& w, Trace& t) {
                          auto& a = w.CreateObject("A");
                          a.AddComponent<Recorder>(&t);
                          // Drops the Awake and OnEnable of the set-up. Of the four calls below,
                          // the first asks for the state A already has, the second disables, the
                          // third repeats and the fourth enables: two changes, two entries.
                          t.clear();
                          a.SetActive(true);
                          a.SetActive(false);
                          a.SetActive(false);
                          a.SetActive(true);
                      },
                      "A.OnDisable A.OnEnable"},
        LifecycleCase{"HiddenParentSilencesChildren",
                      [](World& w, Trace& t) {
                          auto& p = w.CreateObject("P");
                          p.AddComponent<Recorder>(&t);
                          auto& c = w.CreateObject("C", &p);
                          c.AddComponent<Recorder>(&t);
                          t.clear();
                          // C stops being live together with P although its own flag is still on,
                          // so one call gives both OnDisable entries, parent first.
                          p.SetActive(false);
                          t.push_back("|");
                          c.SetActive(false);  // already silent: no callback
                          StepNoFixed(w);      // nothing runs for either
                          p.SetActive(true);   // child stays hidden by its own flag
                          t.push_back("|");
                          c.SetActive(true);
                      },
                      "P.OnDisable C.OnDisable | P.OnEnable | C.OnEnable"},
        LifecycleCase{"HiddenMidFrameGetsNothingForTheRestOfTheFrame",
                      [](World& w, Trace& t) {
                          auto& a = w.CreateObject("A");
                          auto& ra = a.AddComponent<Recorder>(&t);
                          auto& b = w.CreateObject("B");
                          b.AddComponent<Recorder>(&t);
                          ObjectRef bref = b.Ref();
                          ra.onUpdate = [bref](Recorder&) {
                              if (bref) bref->SetActive(false);
                          };
                          // This frame takes A past its Start and already hides B once. After the
                          // clear B is shown again, so the second frame begins with both live; A
                          // updates first and hides B before its turn, hence no B.Update.
                          StepNoFixed(w);
                          t.clear();
                          bref->SetActive(true);
                          StepNoFixed(w);
                      },
                      "B.OnEnable A.Update B.OnDisable A.LateUpdate"},
        LifecycleCase{"DisabledComponentWakesButGetsNoFrameCallbacks",
                      [](World& w, Trace& t) {
                          w.BeginBuild();
                          auto& a = w.CreateObject("A");
                          auto& r = a.AddComponent<Recorder>(&t);
                          // Awake follows the object being live, not the component being enabled,
                          // so it comes at EndBuild all the same. OnEnable and Start are held back
                          // until SetEnabled(true) and the frame after it.
                          r.SetEnabled(false);
                          w.EndBuild();
                          StepNoFixed(w);
                          t.push_back("|");
                          r.SetEnabled(true);
                          StepNoFixed(w);
                      },
                      "A.Awake | A.OnEnable A.Start A.Update A.LateUpdate"},
        LifecycleCase{"DestroyInsideOwnUpdateIsSafeAndFinal",
                      [](World& w, Trace& t) {
                          auto& a = w.CreateObject("A");
                          auto& r = a.AddComponent<Recorder>(&t);
                          // Destroying from inside the callback lets Update finish, then cuts off
                          // LateUpdate in the same frame. OnDisable and OnDestroy come once each,
                          // and the second frame adds nothing.
                          r.onUpdate = [&w](Recorder& self) {
                              w.Destroy(&self.GetGameObject());
                              w.Destroy(&self.GetGameObject());  // twice does nothing
                          };
                          StepNoFixed(w);
                          StepNoFixed(w);
                      },
                      "A.Awake A.OnEnable A.Start A.Update A.OnDisable A.OnDestroy"},
        LifecycleCase{"ComponentAddedToALiveObjectWakesAtOnce",
                      [](World& w, Trace& t) {
                          // No build is open, so A is live from the start and AddComponent itself
                          // runs Awake and OnEnable, between the two markers. Start still waits
                          // for the next frame.
                          auto& a = w.CreateObject("A");
                          t.push_back("|");
                          a.AddComponent<Recorder>(&t);
                          t.push_back("|");
                          StepNoFixed(w);
                      },
                      "| A.Awake A.OnEnable | A.Start A.Update A.LateUpdate"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(World, HandlesReadMissingAfterDestroyEvenWhenTheSlotIsReused) {
    Trace t;
    World w;
    auto& parent = w.CreateObject("Parent");
    auto& child = w.CreateObject("Child", &parent);
    auto* rec = &child.AddComponent<Recorder>(&t);
    ObjectRef pref = parent.Ref(), cref = child.Ref();
    Ref<Recorder> rref(rec);
    ASSERT_TRUE(pref && cref && rref);

    w.Destroy(&parent);
    EXPECT_FALSE(pref);
    EXPECT_FALSE(cref) << "children go with their parent";
    EXPECT_FALSE(rref);
    EXPECT_EQ(w.Find("Child"), nullptr);
    w.Step(kFrame);  // frees the memory; the slots may now be reused

    // Two objects were destroyed, so two new ones give both freed slots a chance to be taken
    // again. If a handle knew its slot only, pref or cref could now lead to a stranger.
    auto& fresh = w.CreateObject("Fresh");
    auto& fresh2 = w.CreateObject("Fresh2");
    EXPECT_TRUE(fresh.Ref());
    EXPECT_TRUE(fresh2.Ref());
    EXPECT_FALSE(pref) << "a reused slot must not revive an old handle";
    EXPECT_FALSE(cref);
    EXPECT_EQ(w.ObjectCount(), 2u);
}

// The tag searches keep what they found between calls: each change after a search shows in the
// next one, in creation order.
TEST(World, TagSearchesFollowRetagsCreationsAndDestruction) {
    World w;
    auto& a = w.CreateObject("A");
    auto& b = w.CreateObject("B");
    a.SetTag("Cop");
    // Searching between the changes matters: it fills the kept result that the next retag must
    // make stale. With one search at the end, a list that is never refreshed would still pass.
    EXPECT_EQ(w.FindAllWithTag("Cop"), std::vector<GameObject*>{&a});
    b.SetTag("Cop");
    EXPECT_EQ(w.FindAllWithTag("Cop"), (std::vector<GameObject*>{&a, &b}));
    a.SetTag("Player");
    EXPECT_EQ(w.FindWithTag("Cop"), &b);
    EXPECT_EQ(w.FindWithTag("Player"), &a);
    auto& c = w.CreateObject("C");
    c.SetTag("Cop");
    EXPECT_EQ(w.FindAllWithTag("Cop"), (std::vector<GameObject*>{&b, &c}));
    w.Destroy(&b);
    EXPECT_EQ(w.FindAllWithTag("Cop"), std::vector<GameObject*>{&c});
    w.Step(0.02f);  // the destroyed object is freed
    EXPECT_EQ(w.FindAllWithTag("Cop"), std::vector<GameObject*>{&c});
    EXPECT_EQ(w.FindWithTag("Nobody"), nullptr);
}

TEST(World, FindByNameTagAndPathSeesLiveObjectsOnly) {
    World w;
    auto& root = w.CreateObject("HUD");
    auto& panel = w.CreateObject("Panel", &root);
    auto& button = w.CreateObject("Button", &panel);
    button.SetTag("Player");
    auto& hidden = w.CreateObject("Button");
    hidden.SetTag("Player");
    hidden.SetActive(false);

    EXPECT_EQ(w.Find("Button"), &button);
    EXPECT_EQ(w.FindWithTag("Player"), &button);
    EXPECT_EQ(w.FindPath("HUD/Panel/Button"), &button);
    EXPECT_EQ(button.Path(), "HUD/Panel/Button");
    EXPECT_EQ(w.FindAllWithTag("Player").size(), 1u);

    panel.SetActive(false);
    EXPECT_EQ(w.Find("Button"), nullptr);
    EXPECT_EQ(w.FindPath("HUD/Panel/Button"), nullptr);
    hidden.SetActive(true);
    EXPECT_EQ(w.Find("Button"), &hidden);

    // A hidden namesake earlier among the children does not hide a live one after it.
    auto& menu = w.CreateObject("Menu");
    w.CreateObject("Page", &menu).SetActive(false);
    auto& page = w.CreateObject("Page", &menu);
    auto& title = w.CreateObject("Title", &page);
    EXPECT_EQ(w.FindPath("Menu/Page/Title"), &title);
    EXPECT_EQ(w.FindPath("Menu/Page"), &page);
}

// The structure version: caches over the objects trust it to move on every change they could
// see, and rebuild only when it does, so it must stay put through frames that change nothing.

// A component that does nothing: adding it is a change of structure and of nothing else.
class Inert : public Component {};

// A (root) with child B, and C (root).
struct VersionStage {
    // Members are initialised in the order written, and the objects below use earlier ones: all
    // three need the world, and B needs A. Moving a line up would use a member before it exists.
    World world;
    GameObject& a = world.CreateObject("A");
    GameObject& b = world.CreateObject("B", &a);
    GameObject& c = world.CreateObject("C");
};

TEST(World, StructureVersionMovesOnEveryStructuralChangeAndOnNothingElse) {
    struct Case {
        const char* name;
        std::function<void(VersionStage&)> prepare;  // before the version is read
        std::function<void(VersionStage&)> change;
        bool moves;
    };
    const auto nothing = [](VersionStage&) {};
    const Case cases[] = {
        {"Create", nothing, [](VersionStage& s) { s.world.CreateObject("D"); }, true},
        {"Destroy", nothing, [](VersionStage& s) { s.world.Destroy(&s.b); }, true},
        // A cache built between a Destroy and the end of the frame may hold what it frees.
        {"FrameFreeingTheDestroyed", [](VersionStage& s) { s.world.Destroy(&s.b); },
         [](VersionStage& s) { s.world.Step(kFrame); }, true},
        {"Rename", nothing, [](VersionStage& s) { s.b.SetName("Other"); }, true},
        {"Reparent", nothing, [](VersionStage& s) { s.b.SetParent(&s.c); }, true},
        {"MakeARoot", nothing, [](VersionStage& s) { s.b.SetParent(nullptr); }, true},
        {"Hide", nothing, [](VersionStage& s) { s.a.SetActive(false); }, true},
        {"Show", [](VersionStage& s) { s.a.SetActive(false); },
         [](VersionStage& s) { s.a.SetActive(true); }, true},
        {"AddComponent", nothing, [](VersionStage& s) { s.b.AddComponent<Inert>(); }, true},
        {"FrameMovingThings", nothing,
         [](VersionStage& s) {
             // Pose, tag and layer are not structure, and neither is a frame that frees nothing. A
             // cache that depends on a tag therefore cannot take an unmoved version as proof that
             // it is fresh.
             s.b.GetTransform().SetPosition({1, 2, 3});
             s.b.SetTag("Player");
             s.b.SetLayer(3);
             s.world.Step(kFrame);
         },
         false},
        {"SameParentAgain", nothing, [](VersionStage& s) { s.b.SetParent(&s.a); }, false},
        {"ShowTheShown", nothing, [](VersionStage& s) { s.b.SetActive(true); }, false},
        {"DestroyTheDestroyed", [](VersionStage& s) { s.world.Destroy(&s.b); },
         [](VersionStage& s) { s.world.Destroy(&s.b); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VersionStage s;
        c.prepare(s);
        const uint64_t before = s.world.StructureVersion();
        c.change(s);
        EXPECT_EQ(s.world.StructureVersion() != before, c.moves);
    }
}

TEST(World, ReparentKeepsWorldPoseAndRefusesCycles) {
    World w;
    auto& a = w.CreateObject("A");
    a.GetTransform().SetPosition({10, 0, 0});
    a.GetTransform().SetRotation(Euler(0, 90, 0));
    auto& b = w.CreateObject("B");
    b.GetTransform().SetPosition({10, 0, 5});

    b.SetParent(&a);
    EXPECT_NEAR(glm::length(b.GetTransform().GetPosition() - Vec3(10, 0, 5)), 0.0f, 1e-5f);
    // Yaw 90 turns forward (+Z) to right (+X): B, 5 m ahead in world Z, is 5 m to A's left.
    EXPECT_NEAR(glm::length(b.GetTransform().GetLocalPosition() - Vec3(-5, 0, 0)), 0.0f, 1e-5f);

    // B is already under A, so A under B would close a loop, and a walk up the parents would not
    // end. The call leaves A a root and logs the refusal.
    a.SetParent(&b);  // would make a cycle
    EXPECT_EQ(a.GetParent(), nullptr);
    EXPECT_TRUE(w.GetLog().Contains("Cannot parent A"));

    a.SetActive(false);
    EXPECT_FALSE(b.IsLive());
    b.SetParent(nullptr);
    EXPECT_TRUE(b.IsLive()) << "leaving a hidden parent shows it";

    // Under an object destroyed this frame, the child would outlive its parent's memory.
    auto& doomed = w.CreateObject("Doomed");
    w.Destroy(&doomed);
    b.SetParent(&doomed);
    EXPECT_EQ(b.GetParent(), nullptr);
    EXPECT_TRUE(w.GetLog().Contains("Cannot parent B under the destroyed Doomed"));
    // Frees Doomed. A path names the parents too, so a plain "B" shows that no link to the freed
    // object was left behind.
    w.Step(1.0f / 64.0f);
    EXPECT_EQ(b.Path(), "B");
}

TEST(World, TemplateCopiesAtAPoseAndWakeWhenBuilt) {
    Trace t;
    World w;
    // The template opens no build of its own: Instantiate does that around it, so the root reads
    // as not live in here and wakes after the template has returned.
    Template car = [&t](World& world) -> GameObject& {
        auto& root = world.CreateObject("Car");
        root.AddComponent<Recorder>(&t);
        auto& wheel = world.CreateObject("Wheel", &root);
        wheel.GetTransform().SetLocalPosition({1, 0, 2});
        t.push_back(root.IsLive() ? "live-while-building" : "waiting");
        return root;
    };
    GameObject* a = w.Instantiate(car, {0, 0, 100}, Euler(0, 180, 0));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Join(t), "waiting Car.Awake Car.OnEnable");
    // The local (1, 0, 2) turned by 180 degrees of yaw becomes (-1, 0, -2); added to the car's (0,
    // 0, 100) it gives (-1, 0, 98).
    const Vec3 wheel = a->FindChild("Wheel")->GetTransform().GetPosition();
    EXPECT_NEAR(glm::length(wheel - Vec3(-1, 0, 98)), 0.0f, 1e-4f);
    GameObject* b = w.Instantiate(car, {5, 0, 0}, Identity());
    EXPECT_NE(a, b);
    // Two cars of two objects each, root and wheel, make 4. The template itself adds no object,
    // and a new object carries the tag Untagged.
    EXPECT_EQ(w.FindAllWithTag("Untagged").size(), 4u);
}

class Radio : public Component {
public:
    std::vector<std::string> heard;
    void Awake() override {
        OnMessage("ChaseStarted", [this](const MessageArg& a) {
            // ArgAs gives null when the message carries no int, which keeps a message without an
            // argument apart from one carrying 0.
            const int* n = ArgAs<int>(a);
            heard.push_back(n ? "chase " + std::to_string(*n) : "chase");
        });
    }
};

TEST(World, MessagesReachEnabledHandlersAndUnhandledOnesAreLogged) {
    World w;
    auto& car = w.CreateObject("Cop");
    auto& r1 = car.AddComponent<Radio>();
    auto& r2 = car.AddComponent<Radio>();
    // r2 woke inside AddComponent and has registered its handler by now, so its silence below
    // comes from being disabled and not from having nothing to call.
    r2.SetEnabled(false);

    EXPECT_TRUE(w.SendMessage(&car, "ChaseStarted", 3));
    EXPECT_TRUE(w.SendMessage(&car, "ChaseStarted"));
    EXPECT_EQ(r1.heard, (std::vector<std::string>{"chase 3", "chase"}));
    EXPECT_TRUE(r2.heard.empty()) << "a disabled component hears nothing";

    // False means nobody heard it: here no handler has that name, further down the object is
    // hidden. One enabled listener out of two was enough for true above.
    EXPECT_FALSE(w.SendMessage(&car, "ChaseEnded"));
    EXPECT_TRUE(w.GetLog().Contains("Message ChaseEnded had no receiver on Cop"));
    car.SetActive(false);
    EXPECT_FALSE(w.SendMessage(&car, "ChaseStarted"));
}

class StepCounter : public Component {
public:
    int steps = 0;
    float stepDelta = 0;
    void FixedUpdate() override {
        ++steps;
        stepDelta = GetTime().deltaTime;
    }
};

TEST(World, FixedStepsFollowGameTimeAndFramesAreClamped) {
    World w;
    auto& c = w.CreateObject("C").AddComponent<StepCounter>();
    // 64 frames of 1/64 s make exactly 1 s, and 1 s / 0.02 s = 50 steps. 1/64 has an exact binary
    // form, so the summed time carries no rounding.
    for (int i = 0; i < 64; ++i) w.Step(kFrame);
    EXPECT_EQ(c.steps, 50) << "one second of 0.02 s steps";
    EXPECT_FLOAT_EQ(c.stepDelta, 0.02f);
    EXPECT_DOUBLE_EQ(w.GetTime().time, 1.0);
    EXPECT_EQ(w.GetTime().frameCount, 64u);

    w.Step(5.0f);  // a stall: the frame is clamped, and at most 8 steps run
    EXPECT_FLOAT_EQ(w.GetTime().unscaledDeltaTime, 1.0f / 3.0f);
    // 1/3 s holds 16 whole steps of 0.02 s, but 8 is the limit: 50 + 8 = 58. The steps left out
    // are dropped, not owed, or the half-speed count below would exceed 0.5 / 0.02 = 25.
    EXPECT_EQ(c.steps, 58);

    w.SetTimeScale(0.5f);
    for (int i = 0; i < 64; ++i) w.Step(kFrame);
    EXPECT_EQ(c.steps, 58 + 25);
    EXPECT_FLOAT_EQ(w.GetTime().deltaTime, kFrame * 0.5f);
    w.SetTimeScale(0);
    w.Step(kFrame);
    EXPECT_EQ(c.steps, 83);

    // A scale that is not a number would poison game time for good: it is refused.
    w.SetTimeScale(1);
    w.SetTimeScale(std::numeric_limits<float>::quiet_NaN());
    w.SetTimeScale(std::numeric_limits<float>::infinity());
    EXPECT_EQ(w.GetTime().timeScale, 1.0f);
    EXPECT_EQ(w.GetLog().Count("refused; it stays 1"), 2u);
    const double before = w.GetTime().time;
    for (int i = 0; i < 64; ++i) w.Step(kFrame);
    EXPECT_DOUBLE_EQ(w.GetTime().time, before + 1.0);
    EXPECT_EQ(c.steps, 83 + 50);
}

TEST(Random, SeededRangesAreExactAndRepeatable) {
    Random a(42), b(42);
    std::vector<int> seen(5, 0);
    for (int i = 0; i < 2000; ++i) {
        const int v = a.Range(3, 8);
        // b is drawn in step with a, int and float alike. Leaving out one draw of b would shift
        // its stream and make the later comparisons disagree.
        ASSERT_EQ(v, b.Range(3, 8));
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 8) << "the maximum is exclusive";
        ++seen[v - 3];
        const float f = a.Range(-1.0f, 1.0f);
        ASSERT_EQ(f, b.Range(-1.0f, 1.0f));
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    // 2000 draws over 5 values average 400 each. The seeds are fixed, so the outcome does not vary
    // from run to run.
    for (int n : seen) EXPECT_GT(n, 300);
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(2.0f, 2.0f), 2.0f);
    const std::vector<int> list{7, 8, 9};
    // Pick hands back a pointer into the list, which leaves null free to mean that the list was
    // empty.
    const int* p = a.Pick(std::span<const int>(list));
    ASSERT_NE(p, nullptr);
    EXPECT_GE(*p, 7);
    EXPECT_EQ(a.Pick(std::span<const int>()), nullptr);
    Random c(43);
    EXPECT_NE(Random(42).NextU32(), c.NextU32());
}

TEST(Math, EulerRoundTripsAndAxesFollowTheConvention) {
    const Quat q = Euler(10, 250, 30);
    const Vec3 e = EulerAngles(q);
    // Angles are degrees in the order pitch, yaw, roll, and yaw comes back as 250, not as the
    // equal -110.
    EXPECT_NEAR(e.x, 10, 1e-3);
    EXPECT_NEAR(e.y, 250, 1e-3);
    EXPECT_NEAR(e.z, 30, 1e-3);
    EXPECT_NEAR(glm::length(Euler(0, 90, 0) * kForward - kRight), 0, 1e-6);
    EXPECT_LT((Euler(30, 0, 0) * kForward).y, 0) << "positive pitch lowers the nose";
    EXPECT_NEAR(glm::length(LookRotation({1, 0, 1}) * kForward - glm::normalize(Vec3(1, 0, 1))), 0,
                1e-5);
}

}  // namespace
}  // namespace sl::test
