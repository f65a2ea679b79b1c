// The mixer mirrors the engine's voices. Sounds end in the mixer on the wall clock, a little
// apart from the engine's own clock, and the channel a finished sound leaves is handed to the
// next one: the voice that left it must no longer stop it or turn it down.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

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

// A mono 16-bit WAV of one constant level, 0.25 s at 16 kHz.
void WriteLevelWav(const std::string& path, int16_t level) {
    const std::vector<int16_t> samples(4000, level);
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    const uint32_t riff = 36 + bytes, fmtSize = 16, rate = 16000, byteRate = 32000;
    const uint16_t pcm = 1, mono = 1, align = 2, bits = 16;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite("RIFF", 1, 4, f);
    std::fwrite(&riff, 4, 1, f);
    std::fwrite("WAVEfmt ", 1, 8, f);
    std::fwrite(&fmtSize, 4, 1, f);
    std::fwrite(&pcm, 2, 1, f);
    std::fwrite(&mono, 2, 1, f);
    std::fwrite(&rate, 4, 1, f);
    std::fwrite(&byteRate, 4, 1, f);
    std::fwrite(&align, 2, 1, f);
    std::fwrite(&bits, 2, 1, f);
    std::fwrite("data", 1, 4, f);
    std::fwrite(&bytes, 4, 1, f);
    std::fwrite(samples.data(), 2, samples.size(), f);
    std::fclose(f);
}

// What the mixer sends to the device: how many samples sat at the level, and how many at 0.
struct Heard {
    int16_t level = 0;
    std::atomic<int> atLevel{0};
    std::atomic<int> silent{0};
    static void PostMix(void* self, Uint8* stream, int len) {
        auto* h = static_cast<Heard*>(self);
        const auto* pcm = reinterpret_cast<const int16_t*>(stream);
        for (int i = 0; i < len / 2; ++i) {
            if (std::abs(pcm[i] - h->level) <= 64) ++h->atLevel;
            if (pcm[i] == 0) ++h->silent;
        }
    }
    void Reset() {
        atLevel = 0;
        silent = 0;
    }
    // Waits (wall clock) until `count` more samples have come out at the level or in silence.
    bool WaitFor(std::atomic<int>& counter, int count) {
        for (int i = 0; i < 300 && counter < count; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return counter >= count;
    }
};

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

// A long clip plays from its file in the data folder named by STREETLINE_DATA: the channel holds
// a small buffer, not the decoded clip, and the device hears the file; a looping voice wraps at
// the file's end, a single one falls silent there while the engine still holds its voice.
TEST_F(Sound, ALongClipPlaysFromItsFileInTheDataFolder) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "sound_output_stream";
    fs::create_directories(dir / "sounds");
    const int16_t level = 12000;
    WriteLevelWav((dir / "sounds/Level.wav").string(), level);
    const char* before = std::getenv("STREETLINE_DATA");
    const std::string kept = before ? before : "";
    setenv("STREETLINE_DATA", dir.string().c_str(), 1);
    out.SetStreamSeconds(0.2f);
    Heard heard;
    heard.level = level;
    Mix_SetPostMix(&Heard::PostMix, &heard);
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    const int quarterSecond = freq * channels / 4;

    for (const bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "looping" : "once");
        World w;
        auto& o = w.CreateObject("Music");
        auto& src = o.AddComponent<AudioSource>();
        src.playOnAwake = false;
        src.loop = loop;
        src.SetClip(MakeAudioClip("Level", 30.0f, "sounds/Level.wav"));
        w.Step(1.0f / 64);
        src.Play();
        out.Update(w);
        ASSERT_EQ(Mix_Playing(-1), 1);
        for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch) {
            if (Mix_Playing(ch)) {
                EXPECT_LT(Mix_GetChunk(ch)->alen, static_cast<Uint32>(freq * channels * 2 / 4))
                    << "the channel holds less than the clip";
            }
        }
        heard.Reset();
        // Most of the file's quarter second (the resampler softens its edges).
        EXPECT_TRUE(heard.WaitFor(heard.atLevel, quarterSecond / 2)) << "the file is heard";
        // Past the file's quarter second: wrapped, or silent with the channel still held.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        heard.Reset();
        if (loop)
            EXPECT_TRUE(heard.WaitFor(heard.atLevel, quarterSecond)) << "a looping voice wraps";
        else
            EXPECT_TRUE(heard.WaitFor(heard.silent, quarterSecond)) << "a single one ends with its file";
        EXPECT_EQ(Mix_Playing(-1), 1);
        src.Stop();
        out.Update(w);
        EXPECT_EQ(Mix_Playing(-1), 0);
    }
    Mix_SetPostMix(nullptr, nullptr);
    if (before)
        setenv("STREETLINE_DATA", kept.c_str(), 1);
    else
        unsetenv("STREETLINE_DATA");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace sl::frontend
