// The streamed decoder gives the samples SDL's whole-file loader gives, however the reads are cut.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "frontend/WavStream.h"
#include "platform/vehicles/CarCatalog.h"

namespace sl::frontend {
namespace wav_stream_test {

// The whole file through SDL, as signed 16-bit samples; empty when SDL cannot read it.
std::vector<int16_t> DecodeWithSdl(const std::string& path) {
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    // A file SDL cannot load leaves nothing to free, so returning here before SDL_FreeWAV leaks
    // nothing.
    if (!SDL_LoadWAV(path.c_str(), &spec, &buf, &len)) return {};
    std::vector<int16_t> out;
    // SDL gives the length in bytes, so the end is found on the byte pointer before the cast;
    // adding it to an int16_t pointer would run twice as far. A file in another format leaves the
    // result empty, which the caller's ASSERT_FALSE on the expected samples reports.
    if (spec.format == AUDIO_S16SYS) out.assign(reinterpret_cast<int16_t*>(buf), reinterpret_cast<int16_t*>(buf + len));
    SDL_FreeWAV(buf);
    return out;
}

// The piece is counted in frames, so the buffer needs piece times channels samples. Reading starts
// wherever the stream stands, so callers rewind first.
std::vector<int16_t> ReadInPieces(WavStream& s, size_t piece) {
    std::vector<int16_t> out;
    std::vector<int16_t> buf(piece * static_cast<size_t>(s.Channels()));
    for (;;) {
        const size_t n = s.Read(buf.data(), piece);
        out.insert(out.end(), buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(n * s.Channels()));
        // A short read marks the end: 4999 frames in pieces of 1024 come as four full reads and
        // one of 903. A length that is an exact multiple ends with one more read of 0.
        if (n < piece) return out;
    }
}

// Integers go out in the host's byte order, so the header is a valid WAV only on a little-endian
// machine. The ASSERT inside needs a void function, and its failure leaves this helper but not the
// test that called it.
void WritePcm(const std::string& path, int channels, const std::vector<int16_t>& samples) {
    auto u32 = [](std::FILE* f, uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [](std::FILE* f, uint16_t v) { std::fwrite(&v, 2, 1, f); };
    const auto bytes = static_cast<uint32_t>(samples.size() * 2);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out its own 8 bytes: 4 for the WAVE tag, 24 for the format chunk and 8
    // for the data chunk's header make 36.
    u32(f, 36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(f, 16);
    u16(f, 1);
    u16(f, static_cast<uint16_t>(channels));
    u32(f, 22050);
    u32(f, 22050u * 2u * static_cast<uint32_t>(channels));
    u16(f, static_cast<uint16_t>(2 * channels));
    u16(f, 16);
    std::fwrite("data", 1, 4, f);
    u32(f, bytes);
    std::fwrite(samples.data(), 2, samples.size(), f);
    std::fclose(f);
}

TEST(WavStream, DecodesAsSdlDoesWhateverThePieces) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    // Every ADPCM cue and one music track, as the game ships them (the mu-law cues are left to
    // the mixer's loader, so they do not open).
    int adpcm = 0;
    for (const char* folder : {"/sounds", "/sounds/music"}) {
        const fs::path dir = DataDirectory() + folder;
        if (!fs::is_directory(dir)) continue;
        int tracks = 0;
        for (const auto& e : fs::directory_iterator(dir)) {
            if (e.path().extension() != ".wav") continue;
            // Folder order is unspecified, so the one track is whichever .wav comes first. It is
            // counted before it is opened: if it does not open, no second one is tried.
            if (std::string(folder) == "/sounds/music" && tracks++ > 0) break;
            WavStream probe;
            if (!probe.Open(e.path().string())) continue;
            files.push_back(e.path().string());
            ++adpcm;
        }
    }
    EXPECT_GT(adpcm, 3) << "the data folder's ADPCM clips open";
    // PCM in one and two channels, of a length no piece divides.
    const fs::path tmp = fs::temp_directory_path() / "wav_stream_test";
    fs::create_directories(tmp);
    for (int channels : {1, 2}) {
        std::vector<int16_t> samples(static_cast<size_t>(4999 * channels));
        // A ramp in steps of 37 from -32768 that wraps at the top, so neighbouring samples differ
        // and a lost frame or swapped channels would show.
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(i * 37 % 65536 - 32768);
        const std::string path = (tmp / ("pcm" + std::to_string(channels) + ".wav")).string();
        WritePcm(path, channels, samples);
        files.push_back(path);
    }

    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        const std::vector<int16_t> expected = DecodeWithSdl(path);
        ASSERT_FALSE(expected.empty());
        WavStream s;
        ASSERT_TRUE(s.Open(path));
        EXPECT_EQ(s.Frames() * static_cast<uint64_t>(s.Channels()), expected.size());
        for (size_t piece : {size_t{37}, size_t{1024}}) {
            // The previous round left the stream at its end, so without this the second piece size
            // would read nothing.
            s.Rewind();
            EXPECT_EQ(ReadInPieces(s, piece), expected) << "in pieces of " << piece;
        }
    }
    fs::remove_all(tmp);
}

TEST(WavStream, RefusesWhatItDoesNotRead) {
    namespace fs = std::filesystem;
    const fs::path tmp = fs::temp_directory_path() / "wav_stream_refuses";
    fs::create_directories(tmp);
    const std::string notWav = (tmp / "text.wav").string();
    std::FILE* f = std::fopen(notWav.c_str(), "wb");
    // The text begins with the right four letters, so a check of the RIFF tag alone would not
    // refuse it.
    std::fputs("RIFF but not a wave at all", f);
    std::fclose(f);
    WavStream s;
    EXPECT_FALSE(s.Open((tmp / "missing.wav").string()));
    EXPECT_FALSE(s.Open(notWav));
    int16_t buf[8];
    // After two failed opens on the same object, a read must still report 0 frames.
    EXPECT_EQ(s.Read(buf, 8), 0u);
    fs::remove_all(tmp);
}

}  // namespace wav_stream_test
}  // namespace sl::frontend
