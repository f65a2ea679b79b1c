// The frame passes and type lookups walk per-callback and per-type lists: changes made during a
// pass, classes that inherit their callbacks, and finds kept current as components come and go.
#include <gtest/gtest.h>

#include <algorithm>

#include "Recorder.h"
#include "platform/Random.h"

namespace sl::test {
namespace {

// A Recorder with hooks on the callbacks Recorder has none for.
class HookedRecorder : public Recorder {
public:
    using Recorder::Recorder;
    std::function<void(HookedRecorder&)> onStart;
    std::function<void(HookedRecorder&)> onLateUpdate;
    void Start() override {
        Recorder::Start();
        if (onStart) onStart(*this);
    }
    void LateUpdate() override {
        Recorder::LateUpdate();
        if (onLateUpdate) onLateUpdate(*this);
    }
};

// One frame without physics steps, so only per-frame callbacks show.
void OneFrameNoSteps(World& w) {
    w.GetTime().fixedDeltaTime = 1000.0f;
    w.Step(kFrame);
}

// Live objects named by the letters, one recorder each, started and past their first frame.
std::vector<Recorder*> StartedRecorders(World& w, Trace& t, std::string_view names) {
    std::vector<Recorder*> out;
    for (char n : names) out.push_back(&w.CreateObject(std::string(1, n)).AddComponent<Recorder>(&t));
    OneFrameNoSteps(w);
    return out;
}

// Runs fn once, from the first Update of r.
void OnFirstUpdate(Recorder& r, std::function<void()> fn) {
    r.onUpdate = [fn, done = false](Recorder&) mutable {
        if (!std::exchange(done, true)) fn();
    };
}

struct PassCase {
    const char* name;
    // Sets the world up, clears the trace and steps the frames whose trace is checked.
    std::function<void(World&, Trace&)> run;
    const char* expected;
};

class FramePassTable : public ::testing::TestWithParam<PassCase> {};

TEST_P(FramePassTable, Trace) {
    Trace trace;
    World world;
    GetParam().run(world, trace);
    EXPECT_EQ(Join(trace), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    World, FramePassTable,
    ::testing::Values(
        PassCase{"EnablingALaterComponentCallsItInThisPass",
                 [](World& w, Trace& t) {
                     auto r = StartedRecorders(w, t, "AB");
                     r[1]->SetEnabled(false);
                     OnFirstUpdate(*r[0], [b = r[1]] { b->SetEnabled(true); });
                     t.clear();
                     OneFrameNoSteps(w);
                 },
                 "A.Update B.OnEnable B.Update A.LateUpdate B.LateUpdate"},
        // Z's entry was swept away while it was disabled, so enabling it inserts before the
        // component being called: the pass must neither call A again nor skip B.
        PassCase{"EnablingAnEarlierComponentWaitsForTheNextPass",
                 [](World& w, Trace& t) {
                     auto r = StartedRecorders(w, t, "ZAB");
                     r[0]->SetEnabled(false);
                     OneFrameNoSteps(w);
                     OnFirstUpdate(*r[1], [z = r[0]] { z->SetEnabled(true); });
                     t.clear();
                     OneFrameNoSteps(w);
                 },
                 "A.Update Z.OnEnable B.Update Z.LateUpdate A.LateUpdate B.LateUpdate"},
        PassCase{"ShowingALaterObjectCallsItInThisPass",
                 [](World& w, Trace& t) {
                     auto r = StartedRecorders(w, t, "ABC");
                     r[1]->GetGameObject().SetActive(false);
                     OneFrameNoSteps(w);
                     OnFirstUpdate(*r[0], [b = r[1]] { b->GetGameObject().SetActive(true); });
                     t.clear();
                     OneFrameNoSteps(w);
                 },
                 "A.Update B.OnEnable B.Update C.Update A.LateUpdate B.LateUpdate C.LateUpdate"},
        PassCase{"DisablingALaterComponentSkipsIt",
                 [](World& w, Trace& t) {
                     auto r = StartedRecorders(w, t, "AB");
                     OnFirstUpdate(*r[0], [b = r[1]] { b->SetEnabled(false); });
                     t.clear();
                     OneFrameNoSteps(w);
                 },
                 "A.Update B.OnDisable A.LateUpdate"},
        PassCase{"DisabledAndEnabledAgainInThePassIsStillCalled",
                 [](World& w, Trace& t) {
                     auto r = StartedRecorders(w, t, "AB");
                     OnFirstUpdate(*r[0], [b = r[1]] {
                         b->SetEnabled(false);
                         b->SetEnabled(true);
                     });
                     t.clear();
                     OneFrameNoSteps(w);
                 },
                 "A.Update B.OnDisable B.OnEnable B.Update A.LateUpdate B.LateUpdate"},
        PassCase{"DestroyingALaterObjectSilencesItAndItsChildrenAtOnce",
                 [](World& w, Trace& t) {
                     auto& a = w.CreateObject("A").AddComponent<Recorder>(&t);
                     auto& b = w.CreateObject("B");
                     b.AddComponent<Recorder>(&t);
                     w.CreateObject("C", &b).AddComponent<Recorder>(&t);
                     OneFrameNoSteps(w);
                     OnFirstUpdate(a, [&w, ref = b.Ref()] { w.Destroy(ref); });
                     t.clear();
                     OneFrameNoSteps(w);
                     OneFrameNoSteps(w);
                 },
                 "A.Update B.OnDisable C.OnDisable B.OnDestroy C.OnDestroy A.LateUpdate "
                 "A.Update A.LateUpdate"},
        PassCase{"HidingAParentSilencesALaterChildForTheRestOfTheFrame",
                 [](World& w, Trace& t) {
                     auto& a = w.CreateObject("A").AddComponent<Recorder>(&t);
                     auto& p = w.CreateObject("P");
                     w.CreateObject("C", &p).AddComponent<Recorder>(&t);
                     w.CreateObject("D").AddComponent<Recorder>(&t);
                     OneFrameNoSteps(w);
                     OnFirstUpdate(a, [&p] { p.SetActive(false); });
                     t.clear();
                     OneFrameNoSteps(w);
                 },
                 "A.Update C.OnDisable D.Update A.LateUpdate D.LateUpdate"},
        PassCase{"HiddenAndShownByItsOwnUpdateKeepsItsLaterComponents",
                 [](World& w, Trace& t) {
                     auto& a = w.CreateObject("A");
                     auto& first = a.AddComponent<Recorder>(&t);
                     a.AddComponent<Recorder>(&t);
                     OneFrameNoSteps(w);
                     OnFirstUpdate(first, [&a] {
                         a.SetActive(false);
                         a.SetActive(true);
                     });
                     t.clear();
                     OneFrameNoSteps(w);
                 },
                 "A.Update A.OnDisable A.OnDisable A.OnEnable A.OnEnable A.Update A.LateUpdate "
                 "A.LateUpdate"},
        // What is added in a pass starts next frame, and then takes its place by object and by
        // position on the object: Z's second recorder runs before A although added after it.
        PassCase{"AddedOrCreatedInAPassStartsNextFrameInObjectOrder",
                 [](World& w, Trace& t) {
                     auto r = StartedRecorders(w, t, "ZA");
                     OnFirstUpdate(*r[1], [&w, &t, z = r[0]] {
                         z->GetGameObject().AddComponent<Recorder>(&t);
                         w.CreateObject("N").AddComponent<Recorder>(&t);
                     });
                     t.clear();
                     OneFrameNoSteps(w);
                     t.push_back("|");
                     OneFrameNoSteps(w);
                 },
                 "Z.Update A.Update Z.Awake Z.OnEnable N.Awake N.OnEnable Z.LateUpdate A.LateUpdate "
                 "| Z.Start N.Start Z.Update Z.Update A.Update N.Update Z.LateUpdate Z.LateUpdate "
                 "A.LateUpdate N.LateUpdate"},
        PassCase{"DisabledInItsOwnStartGetsNoFrameCallbacks",
                 [](World& w, Trace& t) {
                     auto& a = w.CreateObject("A").AddComponent<HookedRecorder>(&t);
                     a.onStart = [](HookedRecorder& self) { self.SetEnabled(false); };
                     w.CreateObject("B").AddComponent<Recorder>(&t);
                     t.clear();
                     OneFrameNoSteps(w);
                     OneFrameNoSteps(w);
                 },
                 "A.Start A.OnDisable B.Start B.Update B.LateUpdate B.Update B.LateUpdate"},
        PassCase{"ALateUpdateDestroyingAnEarlierObjectStopsItNextFrame",
                 [](World& w, Trace& t) {
                     w.CreateObject("A").AddComponent<Recorder>(&t);
                     auto& b = w.CreateObject("B").AddComponent<HookedRecorder>(&t);
                     OneFrameNoSteps(w);
                     b.onLateUpdate = [&w](HookedRecorder&) { w.Destroy(w.Find("A")); };
                     t.clear();
                     OneFrameNoSteps(w);
                     OneFrameNoSteps(w);
                 },
                 "A.Update B.Update A.LateUpdate B.LateUpdate A.OnDisable A.OnDestroy "
                 "B.Update B.LateUpdate"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Which callbacks a class has --------------------------------------------------------------

class StepsOnly : public Component {
public:
    explicit StepsOnly(Trace* t) : t_(t) {}
    void FixedUpdate() override { t_->push_back("FixedUpdate"); }

protected:
    Trace* t_;
};
class FramesToo : public StepsOnly {
public:
    using StepsOnly::StepsOnly;
    void Update() override { t_->push_back("Update"); }
};
class DeclaresNothing : public FramesToo {
public:
    using FramesToo::FramesToo;
};
class AddsLateUpdate : public DeclaresNothing {
public:
    using DeclaresNothing::DeclaresNothing;
    void LateUpdate() override { t_->push_back("LateUpdate"); }
};
// Update comes from a base component and from an unrelated interface: the name is ambiguous in
// the class, and the component's override must still be called.
class Ticker {
public:
    virtual ~Ticker() = default;
    virtual void Update() {}
};
class TickingTruck : public FramesToo, public Ticker {
public:
    using FramesToo::FramesToo;
};
// Overrides privately: the world cannot take the name, and must still call it.
class PrivateLateUpdate : public Component {
public:
    explicit PrivateLateUpdate(Trace* t) : t_(t) {}

private:
    void LateUpdate() override { t_->push_back("LateUpdate"); }
    Trace* t_;
};

struct DeclaredCase {
    const char* name;
    std::function<void(GameObject&, Trace*)> add;
    const char* expected;  // one frame with one physics step
};

class DeclaredCallbackTable : public ::testing::TestWithParam<DeclaredCase> {};

TEST_P(DeclaredCallbackTable, AreCalled) {
    Trace t;
    World w;
    w.GetTime().fixedDeltaTime = kFrame;
    GetParam().add(w.CreateObject("O"), &t);
    w.Step(kFrame);
    EXPECT_EQ(Join(t), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    World, DeclaredCallbackTable,
    ::testing::Values(
        DeclaredCase{"OwnOverride", [](GameObject& o, Trace* t) { o.AddComponent<StepsOnly>(t); },
                     "FixedUpdate"},
        DeclaredCase{"AddedToABaseOverride",
                     [](GameObject& o, Trace* t) { o.AddComponent<FramesToo>(t); },
                     "FixedUpdate Update"},
        DeclaredCase{"InheritedFromAGrandparent",
                     [](GameObject& o, Trace* t) { o.AddComponent<DeclaresNothing>(t); },
                     "FixedUpdate Update"},
        DeclaredCase{"DerivedOfADerivedAddingOne",
                     [](GameObject& o, Trace* t) { o.AddComponent<AddsLateUpdate>(t); },
                     "FixedUpdate Update LateUpdate"},
        DeclaredCase{"AmbiguousWithAnInterface",
                     [](GameObject& o, Trace* t) { o.AddComponent<TickingTruck>(t); },
                     "FixedUpdate Update"},
        DeclaredCase{"PrivateOverride",
                     [](GameObject& o, Trace* t) { o.AddComponent<PrivateLateUpdate>(t); },
                     "LateUpdate"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Type lookups ---------------------------------------------------------------------------

class Vehicleish : public Component {};
class Truckish : public Vehicleish {};
class HasSiren {
public:
    virtual ~HasSiren() = default;
};
class PoliceTruckish : public Truckish, public HasSiren {};
class Unrelated : public Component {};

// What a find returned before the lists: every live object in creation order, each one's
// components in order, by dynamic_cast.
template <class T>
std::vector<T*> ScanForLookup(const World& w) {
    std::vector<T*> out;
    for (GameObject* o : w.Objects())
        if (o->IsLive())
            for (const auto& c : o->Components())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
void ExpectLookupMatchesScan(const World& w, const std::string& when) {
    const std::vector<T*> expected = ScanForLookup<T>(w);
    EXPECT_EQ(w.FindComponents<T>(), expected) << when;
    EXPECT_EQ(w.FindComponent<T>(), expected.empty() ? nullptr : expected.front()) << when;
}

TEST(WorldLookup, FindsABaseOrInterfaceInCreationOrderAndOnlyLive) {
    World w;
    auto& a = w.CreateObject("A");
    auto& b = w.CreateObject("B");
    auto* truck = &a.AddComponent<Truckish>();
    auto* car = &b.AddComponent<Vehicleish>();
    EXPECT_EQ(w.FindComponents<Vehicleish>(), (std::vector<Vehicleish*>{truck, car}));

    // Added after the list exists, to the earlier object: it comes before B's, not last.
    auto* police = &a.AddComponent<PoliceTruckish>();
    EXPECT_EQ(w.FindComponents<Vehicleish>(), (std::vector<Vehicleish*>{truck, police, car}));
    EXPECT_EQ(w.FindComponents<HasSiren>(), (std::vector<HasSiren*>{police}));
    EXPECT_EQ(w.FindComponent<Truckish>(), truck);

    car->SetEnabled(false);  // a disabled component is still found
    a.SetActive(false);
    EXPECT_EQ(w.FindComponent<Vehicleish>(), car);
    EXPECT_EQ(w.FindComponent<HasSiren>(), nullptr);
    a.SetActive(true);
    w.Destroy(&a);
    EXPECT_EQ(w.FindComponents<Vehicleish>(), (std::vector<Vehicleish*>{car})) << "at once";

    w.BeginBuild();
    auto& built = w.CreateObject("Built");
    auto* waiting = &built.AddComponent<Truckish>();
    EXPECT_EQ(w.FindComponent<Truckish>(), nullptr) << "not live before the build ends";
    w.EndBuild();
    EXPECT_EQ(w.FindComponent<Truckish>(), waiting);
    EXPECT_EQ(w.FindComponent<Unrelated>(), nullptr);
}

// A component looking itself up from its own Awake finds itself, also when its type's list
// already exists.
class FindsItselfWhenWoken : public Component {
public:
    FindsItselfWhenWoken* found = nullptr;
    void Awake() override { found = GetWorld().FindComponent<FindsItselfWhenWoken>(); }
};

TEST(WorldLookup, AComponentFindsItselfFromItsAwake) {
    World w;
    EXPECT_EQ(w.FindComponent<FindsItselfWhenWoken>(), nullptr);
    auto& c = w.CreateObject("A").AddComponent<FindsItselfWhenWoken>();
    EXPECT_EQ(c.found, &c);
}

// A seeded run of adds, creations under random parents, shows, hides, builds, destroys and
// frames (which free memory and reuse slots): after each, every lookup agrees with the scan.
TEST(WorldLookup, AgreesWithAWholeSceneScanThroughARandomRun) {
    World w;
    Random rng(2024);
    std::vector<ObjectRef> objects;
    auto pick = [&]() -> GameObject* {
        if (objects.empty()) return nullptr;
        return objects[static_cast<size_t>(rng.Range(0, static_cast<int>(objects.size())))].Get();
    };
    ExpectLookupMatchesScan<Vehicleish>(w, "empty");  // one list exists before anything is made
    for (int step = 0; step < 600; ++step) {
        const int op = rng.Range(0, 10);
        GameObject* o = pick();
        if (op <= 2 || !o) {
            GameObject* parent = rng.Range(0, 2) ? pick() : nullptr;
            objects.push_back(w.CreateObject("O" + std::to_string(step), parent).Ref());
        } else if (op <= 5) {
            switch (rng.Range(0, 4)) {
                case 0: o->AddComponent<Vehicleish>(); break;
                case 1: o->AddComponent<Truckish>(); break;
                case 2: o->AddComponent<PoliceTruckish>(); break;
                default: o->AddComponent<Unrelated>(); break;
            }
        } else if (op == 6) {
            o->SetActive(!o->IsActiveSelf());
        } else if (op == 7) {
            w.Destroy(o);
        } else if (op == 8) {
            w.BeginBuild();
            w.CreateObject("Built", o).AddComponent<Truckish>();
            ExpectLookupMatchesScan<Truckish>(w, "during a build at step " + std::to_string(step));
            w.EndBuild();
        } else {
            w.Step(kFrame);
            objects.erase(std::remove_if(objects.begin(), objects.end(),
                                         [](const ObjectRef& r) { return !r; }),
                          objects.end());
        }
        const std::string when = "after step " + std::to_string(step);
        ExpectLookupMatchesScan<Vehicleish>(w, when);
        ExpectLookupMatchesScan<Truckish>(w, when);
        ExpectLookupMatchesScan<HasSiren>(w, when);
        if (step >= 300) ExpectLookupMatchesScan<Component>(w, when);  // a list made late
        if (HasFailure()) return;
    }
}

}  // namespace
}  // namespace sl::test
