#pragma once
// A WAV file read a piece at a time: 16-bit PCM or mono IMA ADPCM (the codec the music and the
// long loops are written in), so a long clip plays from a few kilobytes of buffer instead of being
// decoded whole into memory. Other codecs are left to the mixer's own loader.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace sl::frontend {

class WavStream {
public:
    WavStream() = default;
    ~WavStream();
    WavStream(const WavStream&) = delete;
    WavStream& operator=(const WavStream&) = delete;

    // False when the file is missing, is not a WAV file or uses a codec not read here.
    bool Open(const std::string& path);
    bool IsOpen() const { return file_ != nullptr; }
    int Rate() const { return rate_; }
    int Channels() const { return channels_; }
    // The file's length in frames (samples per channel).
    uint64_t Frames() const { return frames_; }

    // Up to `frames` interleaved frames into out (frames * Channels() samples); fewer only at
    // the end of the file. Returns the frames written.
    size_t Read(int16_t* out, size_t frames);
    // Back to the first frame.
    void Rewind();

private:
    bool DecodeBlock();

    std::FILE* file_ = nullptr;
    int rate_ = 0;
    int channels_ = 0;
    bool adpcm_ = false;
    int blockAlign_ = 0;
    int framesPerBlock_ = 0;
    uint64_t frames_ = 0;
    long dataStart_ = 0;
    uint64_t dataBytes_ = 0;
    uint64_t dataRead_ = 0;  // bytes of the data chunk consumed
    uint64_t framesOut_ = 0;
    std::vector<uint8_t> raw_;
    std::vector<int16_t> block_;  // one decoded block, interleaved
    size_t blockFrames_ = 0;      // frames decoded into block_
    size_t blockAt_ = 0;          // frames of block_ already handed out
};

}  // namespace sl::frontend
