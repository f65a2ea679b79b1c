#pragma once
// Sound through SDL2_mixer: mirrors the engine's playing voices to mixer channels each frame,
// and hums the player's engine with a pitch that follows its speed. Without a sound device the
// game runs silent.

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace sl {
class World;
struct AudioClip;
}

namespace sl::frontend {

class SoundOutput {
public:
    SoundOutput() = default;
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // False (and silent from then on) when no device can be opened.
    bool Open();
    bool IsOpen() const { return open_; }
    // Once a frame after the world stepped.
    void Update(World& world);
    // 0 for silence; otherwise the engine's speed in km/h and whether the throttle is on.
    void SetEngine(float speedKmh, bool running);
    // The drag cars' engine: a note that follows the engine source's pitch (the rev needle).
    void SetEngineNote(float pitch);

private:
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    static void EngineCallback(void* self, uint8_t* stream, int len);

    bool open_ = false;
    int rate_ = 44100;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<std::vector<int16_t>> synthesized_;
    struct Channel {
        int channel = -1;
        bool paused = false;
    };
    std::map<uint64_t, Channel> voices_;
    std::atomic<float> engineHz_{0.0f};
    std::atomic<float> engineGain_{0.0f};
    double phase_ = 0.0;
};

}  // namespace sl::frontend
