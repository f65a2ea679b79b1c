/*
 * Streams sound out of a WAV file without holding more than one block of it. Open walks the RIFF
 * chunks up to the sample data, accepts 16-bit PCM or mono 4-bit IMA ADPCM, and works out the
 * length in frames. Read then copies PCM straight from the file, while ADPCM passes through
 * DecodeBlock, which unpacks one block into a buffer that Read drains before asking for the next.
 * The file position, the bytes consumed and the frames handed out move together, so only Rewind
 * sets them back.
 */
#include "frontend/WavStream.h"

#include <algorithm>
#include <cstring>

namespace sl::frontend {

namespace {

constexpr uint16_t kPcm = 0x0001;
constexpr uint16_t kImaAdpcm = 0x0011;

constexpr int kStepTable[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,   253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,   876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493,  10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr int kIndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

struct AdpcmChannel {
    int predictor = 0;
    int index = 0;
    // Adds the step's eighth, plus the whole, half and quarter that the nibble's low three bits
    // select; bit 3 makes it a subtraction. From predictor 0 and index 0, nibble 7 gives 0 + 7 + 3
    // + 1 = 11 and moves the index to 8, where the step is 16.
    int16_t Next(int nibble) {
        const int step = kStepTable[index];
        int delta = step >> 3;
        if (nibble & 4) delta += step;
        if (nibble & 2) delta += step >> 1;
        if (nibble & 1) delta += step >> 2;
        predictor = std::clamp(predictor + ((nibble & 8) ? -delta : delta), -32768, 32767);
        // The clamp keeps the next table lookup inside its 89 entries.
        index = std::clamp(index + kIndexTable[nibble], 0, 88);
        return static_cast<int16_t>(predictor);
    }
};

}  // namespace

WavStream::~WavStream() {
    if (file_) std::fclose(file_);
}

bool WavStream::Open(const std::string& path) {
    if (file_) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) return false;
    // Clearing file_ makes IsOpen report the failure and stops the destructor closing the handle
    // twice.
    auto fail = [this] {
        std::fclose(file_);
        file_ = nullptr;
        return false;
    };
    uint8_t head[12];
    if (std::fread(head, 1, 12, file_) != 12 || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0)
        return fail();
    uint16_t tag = 0, bits = 0;
    uint64_t factFrames = 0;
    bool haveFmt = false;
    for (;;) {
        uint8_t chunk[8];
        if (std::fread(chunk, 1, 8, file_) != 8) return fail();
        const uint32_t size = U32(chunk + 4);
        // The walk ends at the sample data, so the format chunk has to come before it, and a
        // "fact" chunk after it is not seen.
        if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFmt) return fail();
            dataStart_ = std::ftell(file_);
            dataBytes_ = size;
            break;
        }
        std::vector<uint8_t> body(size);
        if (size > 0 && std::fread(body.data(), 1, size, file_) != size) return fail();
        // RIFF pads odd-sized chunks to an even length without counting the pad byte in the size.
        if (size & 1) std::fseek(file_, 1, SEEK_CUR);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            tag = U16(&body[0]);
            channels_ = U16(&body[2]);
            rate_ = static_cast<int>(U32(&body[4]));
            blockAlign_ = U16(&body[12]);
            bits = U16(&body[14]);
            framesPerBlock_ = size >= 20 ? U16(&body[18]) : 0;
            haveFmt = true;
        } else if (std::memcmp(chunk, "fact", 4) == 0 && size >= 4) {
            factFrames = U32(&body[0]);
        }
    }
    if (channels_ < 1 || channels_ > 2 || rate_ <= 0) return fail();
    if (tag == kPcm && bits == 16 && blockAlign_ == 2 * channels_) {
        adpcm_ = false;
        frames_ = dataBytes_ / static_cast<uint64_t>(blockAlign_);
    } else if (tag == kImaAdpcm && bits == 4 && channels_ == 1 && blockAlign_ > 4) {
        adpcm_ = true;
        const int perBlock = (blockAlign_ - 4) * 2 + 1;  // the header's sample, two a byte
        // A 256-byte block holds at most 252 * 2 + 1 = 505 frames; a missing or larger authored
        // count falls back to that.
        if (framesPerBlock_ <= 0 || framesPerBlock_ > perBlock) framesPerBlock_ = perBlock;
        const uint64_t whole = dataBytes_ / static_cast<uint64_t>(blockAlign_);
        const uint64_t rest = dataBytes_ % static_cast<uint64_t>(blockAlign_);
        frames_ = whole * static_cast<uint64_t>(framesPerBlock_);
        // A short last block still counts if it has data past its 4-byte header: 100 bytes left
        // give 96 * 2 + 1 = 193 frames.
        if (rest > 4) frames_ += std::min<uint64_t>((rest - 4) * 2 + 1, framesPerBlock_);
        // The last block may be padded out with filler; the smaller "fact" count cuts it off.
        if (factFrames > 0) frames_ = std::min(frames_, factFrames);
        raw_.resize(static_cast<size_t>(blockAlign_));
        block_.resize(static_cast<size_t>(framesPerBlock_));
    } else {
        return fail();
    }
    Rewind();
    return true;
}

void WavStream::Rewind() {
    if (!file_) return;
    std::fseek(file_, dataStart_, SEEK_SET);
    dataRead_ = 0;
    framesOut_ = 0;
    // With both block counters at 0 the next ADPCM read has to decode afresh instead of serving
    // old samples.
    blockAt_ = 0;
    blockFrames_ = 0;
}

bool WavStream::DecodeBlock() {
    const uint64_t left = dataBytes_ - dataRead_;
    // Never asks for more than the data chunk has left, so chunks behind it are not decoded as
    // sound.
    const size_t want = static_cast<size_t>(std::min<uint64_t>(left, static_cast<uint64_t>(blockAlign_)));
    if (want <= 4) return false;
    const size_t got = std::fread(raw_.data(), 1, want, file_);
    dataRead_ += got;
    if (got <= 4) return false;
    AdpcmChannel ch;
    ch.predictor = static_cast<int16_t>(U16(&raw_[0]));
    // The header byte can hold up to 255, beyond the step table.
    ch.index = std::clamp<int>(raw_[2], 0, 88);
    block_[0] = static_cast<int16_t>(ch.predictor);
    // After the header, two samples a byte, low nibble first.
    const size_t body = got - 4;
    const uint8_t* p = raw_.data() + 4;
    size_t frames = 1;
    const size_t cap = static_cast<size_t>(framesPerBlock_);
    for (size_t i = 0; i < body && frames < cap; ++i) {
        block_[frames++] = ch.Next(p[i] & 0x0F);
        // The cap is tested again because a block may end on the low nibble.
        if (frames < cap) block_[frames++] = ch.Next(p[i] >> 4);
    }
    blockFrames_ = frames;
    blockAt_ = 0;
    return true;
}

size_t WavStream::Read(int16_t* out, size_t frames) {
    if (!file_) return 0;
    const size_t left = static_cast<size_t>(std::min<uint64_t>(frames, frames_ - framesOut_));
    size_t done = 0;
    if (!adpcm_) {
        // Reading in units of one frame means that a frame cut short by the end of the file is not
        // counted.
        done = std::fread(out, static_cast<size_t>(blockAlign_), left, file_);
    } else {
        while (done < left) {
            if (blockAt_ >= blockFrames_ && !DecodeBlock()) break;
            const size_t n = std::min(left - done, blockFrames_ - blockAt_);
            // One sample is one frame here, since Open accepts ADPCM only in mono.
            std::memcpy(out + done, block_.data() + blockAt_, n * sizeof(int16_t));
            blockAt_ += n;
            done += n;
        }
    }
    framesOut_ += done;
    return done;
}

}  // namespace sl::frontend
