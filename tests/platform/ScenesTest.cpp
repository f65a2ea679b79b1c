// Scene registry and loads: what goes, what stays, and when.
#include <gtest/gtest.h>

#include "Recorder.h"

namespace sl::test {
namespace {

// Plain data rather than a component: it is reached through the world's Static, so it belongs to
// no scene object.
struct Career {
    std::string nextScene;
};

class Hub : public Component {
public:
    void Awake() override { GetWorld().SetSingleton(this); }
};

struct Fixture {
    Trace trace;  // outlives the world, whose teardown still reports
    World world;
    Fixture() {
        // Builders run at a load, not at registration, and capture this, so a fixture must stay at
        // its address.
        world.Scenes().Register("City", [this](World& w) {
            auto& hub = w.CreateObject("Hub");
            hub.AddComponent<Hub>();
            hub.AddComponent<Recorder>(&trace);
            auto& music = w.CreateObject("MusicManager");
            music.SetKeepAcrossLoads();
            music.AddComponent<Recorder>(&trace);
        });
        world.Scenes().Register("Loading", [this](World& w) {
            w.CreateObject("Spinner").AddComponent<Recorder>(&trace);
        });
    }
};

TEST(Scenes, LoadReplacesTheSceneButKeptObjectsStayAndTheirCopiesRemoveThemselves) {
    Fixture f;
    ASSERT_TRUE(f.world.Scenes().Load("City"));
    GameObject* music = f.world.Find("MusicManager");
    ASSERT_NE(music, nullptr);
    EXPECT_NE(f.world.GetSingleton<Hub>(), nullptr);
    f.world.Static<Career>().nextScene = "Track1";
    f.trace.clear();

    f.world.Scenes().Load("Loading");
    // MusicManager is absent because a kept object is neither disabled nor woken again. No Start
    // appears, since no frame has been stepped.
    EXPECT_EQ(Join(f.trace), "Hub.OnDisable Hub.OnDestroy Spinner.Awake Spinner.OnEnable");
    EXPECT_EQ(f.world.GetSingleton<Hub>(), nullptr) << "per-scene singletons are cleared";
    EXPECT_EQ(f.world.Find("MusicManager"), music);
    f.trace.clear();

    f.world.Scenes().Load("City");
    EXPECT_EQ(Join(f.trace), "Spinner.OnDisable Spinner.OnDestroy Hub.Awake Hub.OnEnable")
        << "the second MusicManager never wakes";
    // Hub and the first MusicManager make 2; a leftover copy would make 3.
    EXPECT_EQ(f.world.FindAllWithTag("Untagged").size(), 2u);
    EXPECT_EQ(f.world.Find("MusicManager"), music);
    EXPECT_EQ(f.world.Static<Career>().nextScene, "Track1") << "static settings survive";
    EXPECT_EQ(f.world.Scenes().ActiveName(), "City");
}

TEST(Scenes, ALoadAskedInsideAFrameHappensAtItsEnd) {
    Fixture f;
    f.world.Scenes().Load("City");
    auto& hub = *f.world.Find("Hub");
    auto& rec = *hub.GetComponent<Recorder>();
    // Hub updates before MusicManager, so a load that ran at once would cut off
    // MusicManager.Update and both LateUpdate entries expected below.
    rec.onUpdate = [](Recorder& self) { self.GetWorld().Scenes().Load("Loading"); };
    // Drops the Awake and OnEnable entries of the load; Start is still to come, in the first step.
    f.trace.clear();
    f.world.Step(kFrame);
    EXPECT_EQ(Join(f.trace),
              "Hub.Start MusicManager.Start Hub.Update MusicManager.Update Hub.LateUpdate "
              "MusicManager.LateUpdate Hub.OnDisable Hub.OnDestroy Spinner.Awake Spinner.OnEnable");
}

TEST(Scenes, BackgroundLoadWaitsForActivation) {
    Fixture f;
    f.world.Scenes().Load("Loading");
    auto load = f.world.Scenes().LoadAsync("City");
    load->allowSceneActivation = false;
    // Ten frames with activation held back: progress rests at 0.9 and the old scene stays active
    // with its objects.
    for (int i = 0; i < 10; ++i) f.world.Step(kFrame);
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    EXPECT_FALSE(load->isDone);
    EXPECT_EQ(f.world.Scenes().ActiveName(), "Loading");
    EXPECT_NE(f.world.Find("Spinner"), nullptr);

    load->allowSceneActivation = true;
    // One step after the release is enough to finish the load and swap the scenes.
    f.world.Step(kFrame);
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(f.world.Scenes().ActiveName(), "City");
    EXPECT_EQ(f.world.Find("Spinner"), nullptr);
}

TEST(Scenes, UnknownNamesAreLoggedAndChangeNothing) {
    Fixture f;
    f.world.Scenes().Load("City");
    EXPECT_FALSE(f.world.Scenes().Load("Nowhere"));
    // An unknown name still yields a handle that can be read, but isDone stays false, so a caller
    // can't rely on it alone to notice the failure.
    auto load = f.world.Scenes().LoadAsync("Nowhere");
    f.world.Step(kFrame);
    f.world.Step(kFrame);
    EXPECT_FALSE(load->isDone);
    EXPECT_EQ(f.world.Scenes().ActiveName(), "City");
    // One line for each of the two requests; logging again on every step would raise the count.
    EXPECT_EQ(f.world.GetLog().Count("Scene 'Nowhere' is not registered"), 2u);
}

}  // namespace
}  // namespace sl::test
