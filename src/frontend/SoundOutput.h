#pragma once
// Sound through SDL2_mixer: mirrors the engine's playing voices to mixer channels each frame,
// and plays the soundscape (the player's engine, tyres, wind and impacts, the police sirens with
// their distance and Doppler) through the car synthesiser on the mixer's music hook. Without a sound device the
// game runs silent. Short clips are decoded once and kept; long ones (the music) play from their
// file a piece at a time, so a track costs a few kilobytes instead of tens of megabytes.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/CarSynth.h"

struct Mix_Chunk;

namespace sl {
class World;
struct AudioClip;
}

namespace sl::frontend {

class SoundOutput {
public:
    SoundOutput();
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // False (and silent from then on) when no device can be opened.
    bool Open();
    bool IsOpen() const { return open_; }
    // Once a frame after the world stepped. The sirens of the mix are played by the synthesiser
    // in place of their clips, so those voices get no channel.
    void Update(World& world, const SoundscapeMix& mix = {});

    // Clips whose files last at least this long play from the file as they go (8 s unless set).
    void SetStreamSeconds(float seconds) { streamSeconds_ = seconds; }

private:
    struct Stream;
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    std::unique_ptr<Stream> StreamFor(const AudioClip& clip, bool loop);
    static void SynthCallback(void* self, uint8_t* stream, int len);
    static void StreamCallback(int channel, void* stream, int len, void* self);

    bool open_ = false;
    int rate_ = 44100;
    int deviceChannels_ = 2;
    float streamSeconds_ = 8.0f;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::string, bool> streamed_;  // per clip: plays from its file
    std::vector<std::vector<int16_t>> synthesized_;
    // A streamed voice plays this looping silence on its channel; the channel's effect writes
    // the decoded file over it, so the mixer's volume and pause apply as to any chunk.
    std::vector<uint8_t> silence_;
    Mix_Chunk* silenceChunk_ = nullptr;
    struct Channel {
        int channel = -1;
        bool paused = false;
        std::unique_ptr<Stream> stream;
    };
    std::map<uint64_t, Channel> voices_;
    std::unique_ptr<CarSynth> synth_;
    std::vector<float> synthBuffer_;
};

}  // namespace sl::frontend
