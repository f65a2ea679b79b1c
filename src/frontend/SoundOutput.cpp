#include "frontend/SoundOutput.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <set>

#include "frontend/WavStream.h"
#include "platform/World.h"
#include "platform/media/AudioSystem.h"
#include "platform/vehicles/CarCatalog.h"

namespace sl::frontend {

namespace {
constexpr int kChannels = 32;
constexpr size_t kDecodeFrames = 1024;  // decoded from the file at a time
constexpr size_t kSilenceFrames = 4096;
}

// One streamed voice: its file, and the converter from the file's rate and channels to the
// device's. Touched only by the mixer's thread while its channel plays.
struct SoundOutput::Stream {
    WavStream wav;
    SDL_AudioStream* convert = nullptr;
    bool loop = false;
    bool ended = false;
    std::vector<int16_t> pcm;
    ~Stream() {
        if (convert) SDL_FreeAudioStream(convert);
    }
};

SoundOutput::SoundOutput() = default;

SoundOutput::~SoundOutput() {
    if (!open_) return;
    Mix_HookMusic(nullptr, nullptr);
    Mix_HaltChannel(-1);
    voices_.clear();
    for (auto& [name, c] : chunks_) Mix_FreeChunk(c);
    if (silenceChunk_) Mix_FreeChunk(silenceChunk_);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SoundOutput::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(rate_, AUDIO_S16SYS, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    if (freq > 0) rate_ = freq;
    if (channels > 0) deviceChannels_ = channels;
    Mix_AllocateChannels(kChannels);
    Mix_HookMusic(&SoundOutput::EngineCallback, this);
    open_ = true;
    return true;
}

void SoundOutput::SetEngine(float speedKmh, bool running) {
    // Idle near 45 Hz, climbing with speed through a few implied gears.
    const float gearSpan = 60.0f;
    const float inGear = std::fmod(std::fabs(speedKmh), gearSpan) / gearSpan;
    const float gear = std::floor(std::fabs(speedKmh) / gearSpan);
    engineHz_ = running ? 45.0f + 70.0f * inGear + 12.0f * gear : 0.0f;
    engineGain_ = running ? 0.10f + 0.05f * inGear : 0.0f;
}

void SoundOutput::SetEngineNote(float pitch) {
    const float p = std::fmax(0.0f, std::fmin(pitch, 3.0f));
    engineHz_ = 20.0f + 95.0f * p;  // about 60 Hz at rest, 135 Hz at the limiter
    engineGain_ = 0.08f + 0.06f * std::fmin(p, 1.5f);
}

void SoundOutput::EngineCallback(void* self, uint8_t* stream, int len) {
    auto* s = static_cast<SoundOutput*>(self);
    auto* out = reinterpret_cast<int16_t*>(stream);
    const int frames = len / (2 * s->deviceChannels_);
    const double hz = s->engineHz_.load();
    const double gain = s->engineGain_.load();
    for (int i = 0; i < frames; ++i) {
        double v = 0;
        if (hz > 0) {
            s->phase_ += hz / s->rate_;
            if (s->phase_ >= 1.0) s->phase_ -= 1.0;
            // A rough saw with its second harmonic: reads as an engine at a distance.
            v = (2.0 * s->phase_ - 1.0) * 0.7 + std::sin(4.0 * M_PI * s->phase_) * 0.3;
        }
        const auto sample = static_cast<int16_t>(v * gain * 32767.0);
        for (int c = 0; c < s->deviceChannels_; ++c) out[s->deviceChannels_ * i + c] = sample;
    }
}

void SoundOutput::StreamCallback(int, void* stream, int len, void* self) {
    auto* s = static_cast<Stream*>(self);
    auto* out = static_cast<uint8_t*>(stream);
    while (len > 0) {
        const int got = SDL_AudioStreamGet(s->convert, out, len);
        if (got > 0) {
            out += got;
            len -= got;
            continue;
        }
        if (s->ended) break;
        const size_t frames = s->wav.Read(s->pcm.data(), kDecodeFrames);
        if (frames > 0)
            SDL_AudioStreamPut(s->convert, s->pcm.data(),
                               static_cast<int>(frames * static_cast<size_t>(s->wav.Channels()) * sizeof(int16_t)));
        if (frames < kDecodeFrames) {
            if (s->loop && s->wav.Frames() > 0) {
                s->wav.Rewind();
            } else {
                SDL_AudioStreamFlush(s->convert);
                s->ended = true;
            }
        }
    }
    if (len > 0) std::memset(out, 0, static_cast<size_t>(len));
}

std::unique_ptr<SoundOutput::Stream> SoundOutput::StreamFor(const AudioClip& clip, bool loop) {
    if (clip.file.empty()) return nullptr;
    auto known = streamed_.find(clip.name);
    if (known != streamed_.end() && !known->second) return nullptr;
    auto s = std::make_unique<Stream>();
    const bool opened = s->wav.Open(DataDirectory() + "/" + clip.file);
    const bool longClip = opened && static_cast<double>(s->wav.Frames()) >= streamSeconds_ * s->wav.Rate();
    streamed_[clip.name] = longClip;
    if (!longClip) return nullptr;
    s->convert = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(s->wav.Channels()), s->wav.Rate(),
                                    AUDIO_S16SYS, static_cast<Uint8>(deviceChannels_), rate_);
    if (!s->convert) return nullptr;
    s->loop = loop;
    s->pcm.resize(kDecodeFrames * static_cast<size_t>(s->wav.Channels()));
    if (!silenceChunk_) {
        silence_.assign(kSilenceFrames * 2 * static_cast<size_t>(deviceChannels_), 0);
        silenceChunk_ = Mix_QuickLoad_RAW(silence_.data(), static_cast<Uint32>(silence_.size()));
    }
    return silenceChunk_ ? std::move(s) : nullptr;
}

Mix_Chunk* SoundOutput::ChunkFor(const AudioClip& clip) {
    auto it = chunks_.find(clip.name);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    if (!clip.file.empty()) {
        const std::string path = DataDirectory() + "/" + clip.file;
        chunk = Mix_LoadWAV(path.c_str());
    }
    if (!chunk) {
        // No recording: a short tone whose pitch is fixed by the clip's name, of the clip's
        // true length, so every cue is audible and distinct.
        const float len = std::fmax(0.05f, std::fmin(clip.length, 30.0f));
        const size_t frames = static_cast<size_t>(len * static_cast<float>(rate_));
        const double base = 220.0 + static_cast<double>(std::hash<std::string>{}(clip.name) % 440);
        std::vector<int16_t> pcm(frames * 2);
        for (size_t i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / rate_;
            const double env = std::fmin(1.0, t * 50.0) * std::fmax(0.0, 1.0 - t / len);
            const double v = std::sin(2 * M_PI * base * t) * 0.6 + std::sin(2 * M_PI * base * 1.5 * t) * 0.2;
            const auto s = static_cast<int16_t>(v * env * 0.35 * 32767.0);
            pcm[2 * i] = pcm[2 * i + 1] = s;
        }
        synthesized_.push_back(std::move(pcm));
        auto& buf = synthesized_.back();
        chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(buf.data()),
                                  static_cast<Uint32>(buf.size() * sizeof(int16_t)));
    }
    chunks_[clip.name] = chunk;
    return chunk;
}

void SoundOutput::Update(World& world) {
    if (!open_) return;
    const std::vector<AudioVoice> voices = GetAudio(world).ActiveVoices();
    std::set<uint64_t> live;
    for (const AudioVoice& v : voices)
        if (v.clip) live.insert(v.id);
    // The mixer runs on the wall clock and the engine on its own, so a sound can end in the
    // mixer a little before the engine lets its voice go. Its channel is then free for the next
    // sound, and must not be stopped or turned down on behalf of the voice that left it.
    for (auto it = voices_.begin(); it != voices_.end();) {
        Channel& c = it->second;
        if (c.channel >= 0 && !Mix_Playing(c.channel)) c.channel = -1;
        if (!live.count(it->first)) {
            if (c.channel >= 0) Mix_HaltChannel(c.channel);
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
    for (const AudioVoice& v : voices) {
        if (!v.clip) continue;
        auto it = voices_.find(v.id);
        if (it == voices_.end()) {
            std::unique_ptr<Stream> stream = StreamFor(*v.clip, v.loop);
            Mix_Chunk* chunk = stream ? silenceChunk_ : ChunkFor(*v.clip);
            if (!chunk) continue;
            // A stream's silence loops until the engine lets the voice go; the file's own end
            // (or its wrap, for a looping voice) is the stream's business.
            const int ch = Mix_PlayChannel(-1, chunk, v.loop || stream ? -1 : 0);
            if (ch < 0) continue;  // every channel busy: this sound is skipped
            if (stream && !Mix_RegisterEffect(ch, &SoundOutput::StreamCallback, nullptr, stream.get())) {
                Mix_HaltChannel(ch);
                continue;
            }
            for (auto& [id, other] : voices_)
                if (other.channel == ch) other.channel = -1;  // ended just now
            it = voices_.emplace(v.id, Channel{ch, false, std::move(stream)}).first;
        }
        Channel& c = it->second;
        if (c.channel < 0) continue;  // played out; the engine is about to let it go
        Mix_Volume(c.channel, static_cast<int>(std::fmax(0.0f, std::fmin(1.0f, v.volume)) * MIX_MAX_VOLUME));
        if (v.paused != c.paused) {
            if (v.paused)
                Mix_Pause(c.channel);
            else
                Mix_Resume(c.channel);
            c.paused = v.paused;
        }
    }
}

}  // namespace sl::frontend
