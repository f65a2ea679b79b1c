// The mixer mirrors the engine's voices. Sounds end in the mixer on the wall clock, a little
// apart from the engine's own clock, and the channel a finished sound leaves is handed to the
// next one: the voice that left it must no longer stop it or turn it down.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "frontend/SoundOutput.h"
#include "platform/World.h"
#include "platform/media/AudioSource.h"
#include "platform/media/AudioSystem.h"

namespace sl::frontend {
namespace {

AudioSource& Source(World& w, const std::string& name, float length) {
    auto& o = w.CreateObject(name);
    auto& s = o.AddComponent<AudioSource>();
    s.playOnAwake = false;
    s.SetClip(MakeAudioClip(name, length));
    return s;
}

// Waits (wall clock) until the mixer has played everything out.
bool MixerFallsSilent() {
    for (int i = 0; i < 300 && Mix_Playing(-1) > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return Mix_Playing(-1) == 0;
}

// Every playing channel's volume, 0..MIX_MAX_VOLUME; -1 when none plays.
int PlayingVolume() {
    int volume = -1;
    for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
        if (Mix_Playing(ch)) volume = Mix_Volume(ch, -1);
    return volume;
}

class Sound : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (!out.Open()) GTEST_SKIP() << "no audio driver, not even the dummy one";
    }
    SoundOutput out;
};

TEST_F(Sound, AChannelPassedOnIsNotStoppedOrTurnedDownByTheVoiceThatLeftIt) {
    struct Case {
        const char* name;
        bool blipLeavesWithTheNewSound;  // else the engine still holds the blip, muted
    };
    for (const Case c : {Case{"the blip's voice ends as the tone starts", true},
                         Case{"the blip's voice lingers, turned down", false}}) {
        SCOPED_TRACE(c.name);
        World w;
        // The tone is built first, so the mixer hears about it before the blip each frame.
        AudioSource& tone = Source(w, "Tone", 5.0f);
        AudioSource& blip = Source(w, "Blip", 0.05f);
        w.Step(1.0f / 64);
        blip.Play();
        out.Update(w);
        ASSERT_EQ(Mix_Playing(-1), 1);
        // The world is not stepped, so the engine still counts the blip as playing.
        ASSERT_TRUE(MixerFallsSilent());
        out.Update(w);
        EXPECT_EQ(Mix_Playing(-1), 0) << "a sound played out is not started again";

        if (c.blipLeavesWithTheNewSound)
            blip.Stop();
        else
            blip.SetVolume(0.0f);
        tone.Play();
        out.Update(w);
        EXPECT_EQ(Mix_Playing(-1), 1) << "the tone plays";
        EXPECT_EQ(PlayingVolume(), MIX_MAX_VOLUME) << "at its own volume";
        tone.Stop();
        blip.Stop();
        out.Update(w);
        EXPECT_EQ(Mix_Playing(-1), 0);
    }
}

}  // namespace
}  // namespace sl::frontend
