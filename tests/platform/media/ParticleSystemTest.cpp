// Particle systems as on/off state: play, stop, emission, duration and children.
#include <gtest/gtest.h>

#include "../Recorder.h"
#include "platform/media/ParticleSystem.h"

namespace sl::test {
namespace {

// Puts one system on a parent and one on its child, so a call on smoke can be seen to reach fire
// or to leave it alone. Clearing playOnAwake before EndBuild means nothing is playing when a test
// body begins.
struct ParticleFixture : ::testing::Test {
    World world;
    GameObject* exhaustObj = nullptr;
    GameObject* flameObj = nullptr;
    ParticleSystem* smoke = nullptr;
    ParticleSystem* fire = nullptr;

    ParticleFixture() {
        world.BeginBuild();  // set up before they wake, as a scene would
        exhaustObj = &world.CreateObject("Exhaust");
        flameObj = &world.CreateObject("Flame", exhaustObj);
        smoke = &exhaustObj->AddComponent<ParticleSystem>();
        fire = &flameObj->AddComponent<ParticleSystem>();
        smoke->playOnAwake = fire->playOnAwake = false;
        world.EndBuild();
    }
};

TEST_F(ParticleFixture, PlayAndStopReachLiveChildren) {
    smoke->Play();
    EXPECT_TRUE(smoke->IsPlaying());
    EXPECT_TRUE(fire->IsPlaying());
    smoke->Stop(false);
    EXPECT_FALSE(smoke->IsPlaying());
    EXPECT_TRUE(fire->IsPlaying());
    smoke->Stop();
    EXPECT_FALSE(fire->IsPlaying());

    flameObj->SetActive(false);
    smoke->Play();
    EXPECT_FALSE(fire->IsPlaying()) << "a hidden effect plays nothing";
}

TEST_F(ParticleFixture, EmissionSwitchesEmittingWithoutStopping) {
    smoke->Play(false);
    smoke->emissionEnabled = false;
    EXPECT_TRUE(smoke->IsPlaying());
    EXPECT_FALSE(smoke->IsEmitting());
    smoke->emissionEnabled = true;
    EXPECT_TRUE(smoke->IsEmitting());
}

TEST_F(ParticleFixture, NonLoopingStopsAfterItsDurationOfGameTime) {
    smoke->loop = false;
    smoke->duration = 0.5f;
    fire->duration = 0.5f;
    smoke->Play();
    world.SetTimeScale(0.5f);
    // At half speed 1.0 s of stepping is 0.5 s of game time, the whole duration. The run stops one
    // frame short of that, so the single Step after it must be what ends smoke.
    world.RunFor(1.0f - kFrame);
    EXPECT_TRUE(smoke->IsPlaying());
    world.Step(kFrame);
    EXPECT_FALSE(smoke->IsPlaying());
    EXPECT_TRUE(fire->IsPlaying()) << "looping";
    EXPECT_FLOAT_EQ(fire->GetPlaybackTime(), 0.5f);
}

TEST_F(ParticleFixture, HidingStopsAndClearsShowingPlaysOnAwake) {
    smoke->Play();
    // Read after Play, so that a rise in the count can come only from the hiding.
    const uint32_t clears = smoke->ClearCount();
    exhaustObj->SetActive(false);
    EXPECT_FALSE(smoke->IsPlaying());
    EXPECT_FALSE(fire->IsPlaying());
    EXPECT_GT(smoke->ClearCount(), clears);
    // Set on fire alone and while it is hidden: showing the parent again starts fire, but does not
    // resume smoke, although smoke was playing when it was hidden.
    fire->playOnAwake = true;
    exhaustObj->SetActive(true);
    EXPECT_FALSE(smoke->IsPlaying());
    EXPECT_TRUE(fire->IsPlaying());
}

}  // namespace
}  // namespace sl::test
