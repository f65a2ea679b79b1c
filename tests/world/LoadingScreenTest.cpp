// The loading scene that leads back into the world: whole-second waits around a held
// background load, then the world.
#include <gtest/gtest.h>

#include "FrameStep.h"
#include "content/Scenes.h"
#include "platform/Scenes.h"
#include "platform/World.h"
#include "world/GameplayManager.h"
#include "world/LoadingScreen.h"

namespace sl {
namespace {

void Frames(World& w, int n) {
    for (int i = 0; i < n; ++i) w.Step(kFrame);
}

TEST(LoadingScreen, OWLoadingWaitsLoadsHeldWaitsAndActivatesTheWorld) {
    // A paused game (a popup left the time scale at 0) must not strand the player here.
    for (const float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(timeScale);
        World world(3);
        content::RegisterScenes(world);
        world.SetTimeScale(timeScale);
        ASSERT_TRUE(world.Scenes().Load("OWLoading"));
        auto* loader = world.FindComponent<LoadingScreen>();
        ASSERT_NE(loader, nullptr);
        const int delayFrames = loader->LoadDelay * 64;
        ASSERT_GT(delayFrames, 0);

        Frames(world, delayFrames - 1);
        EXPECT_EQ(loader->GetLoad(), nullptr);
        Frames(world, 1);
        ASSERT_NE(loader->GetLoad(), nullptr);
        const auto load = loader->GetLoad();  // the loader goes with its scene
        EXPECT_FALSE(load->allowSceneActivation);

        // Loaded in the background, but held until the second wait is over.
        Frames(world, delayFrames - 1);
        EXPECT_FLOAT_EQ(load->progress, 0.9f);
        EXPECT_EQ(world.Scenes().ActiveName(), "OWLoading");
        Frames(world, 1);
        EXPECT_TRUE(load->isDone);
        EXPECT_EQ(world.Scenes().ActiveName(), "OpenWorld");
        EXPECT_NE(world.FindComponent<GameplayManager>(), nullptr);
    }
}

TEST(LoadingScreen, AnUnknownSceneIsReportedAndNothingLoads) {
    World world(3);
    world.Scenes().Register("Here", [](World& w) {
        auto& loader = w.CreateObject("Loader").AddComponent<LoadingScreen>();
        loader.LoadDelay = 1;
        loader.SceneToLoad = "Nowhere";
    });
    ASSERT_TRUE(world.Scenes().Load("Here"));
    Frames(world, 3 * 64);
    EXPECT_EQ(world.Scenes().ActiveName(), "Here");
    EXPECT_TRUE(world.GetLog().Contains("LoadingScreen: no scene named \"Nowhere\""));
}

}  // namespace
}  // namespace sl
