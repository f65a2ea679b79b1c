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
    synth_ = std::make_unique<CarSynth>(rate_);
    synthBuffer_.resize(4096);
    Mix_HookMusic(&SoundOutput::SynthCallback, this);
    open_ = true;
    return true;
}

void SoundOutput::SynthCallback(void* self, uint8_t* stream, int len) {
    auto* s = static_cast<SoundOutput*>(self);
    auto* out = reinterpret_cast<int16_t*>(stream);
    const int frames = len / (2 * s->deviceChannels_);
    if (static_cast<int>(s->synthBuffer_.size()) < frames) s->synthBuffer_.resize(static_cast<size_t>(frames));
    s->synth_->Render(s->synthBuffer_.data(), frames);
    for (int i = 0; i < frames; ++i) {
        const auto sample = static_cast<int16_t>(std::lround(s->synthBuffer_[static_cast<size_t>(i)] * 32000.0f));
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

void SoundOutput::Update(World& world, const SoundscapeMix& mix) {
    if (!open_) return;
    synth_->SetMix(mix);
    std::set<uint64_t> synthesized;
    for (const SirenMix& s : mix.sirens) synthesized.insert(s.voiceId);
    const std::vector<AudioVoice> voices = GetAudio(world).ActiveVoices();
    std::set<uint64_t> live;
    for (const AudioVoice& v : voices)
        if (v.clip && !synthesized.count(v.id)) live.insert(v.id);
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
        if (!live.count(v.id)) continue;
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
