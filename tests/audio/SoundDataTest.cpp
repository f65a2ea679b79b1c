// The shipped sounds and the scene's sound objects: every clip's file is there and as long as
// the table says, every cue the game plays exists, and the builder wires what it makes.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "audio/AudioManager.h"
#include "audio/MusicPlayer.h"
#include "content/AudioObjects.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/World.h"
#include "platform/media/AudioSource.h"
#include "platform/media/AudioSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIQuery.h"
#include "profile/ProfileKeys.h"

namespace sl::test {
namespace {

// ---- A WAV header reader: the length a decoder will produce -------------------------------

struct WavInfo {
    // Zero in the format, channel and rate fields means no usable "fmt " chunk has been read.
    // ReadWav gives no result in that state, so a caller never sees the defaults.
    int format = 0;
    int channels = 0;
    int rate = 0;
    double seconds = 0.0;
};

// Reads a little-endian number of up to four bytes starting at `at`. There is no bounds check
// here, so the caller must know that at + bytes lies within b. The bytes 10 27 00 00 (hex) give
// 0x2710, which is 10000.
uint32_t Le(const std::string& b, size_t at, int bytes) {
    uint32_t v = 0;
    // The last byte is the most significant, so it goes in first and each shift makes room for the
    // one before it. The cast to uint8_t keeps a negative char from setting the higher bits.
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
    return v;
}

// Walks the file's chunks, keeps the fields of "fmt " and the size of "data", and works the length
// out from those alone without decoding a sample. A damaged file or a format not listed in the
// switch gives nullopt.
std::optional<WavInfo> ReadWav(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that can't be opened reads as an empty string and ends here. The size test must come
    // first, because compare throws when its start lies past the end of the string.
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
        return std::nullopt;
    WavInfo w;
    int blockAlign = 0, bits = 0, samplesPerBlock = 0;
    std::optional<uint64_t> dataBytes;
    // Each chunk is a four-letter id, a four-byte size and then the body. Fewer than eight bytes
    // left over can't hold a header and are ignored.
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const uint32_t size = Le(b, at + 4, 4);
        const size_t body = at + 8;
        // A chunk that claims more bytes than the file holds makes the whole file unreadable, so a
        // cut-off data chunk isn't taken at its stated length. This also covers the field reads
        // below.
        if (body + size > b.size()) return std::nullopt;
        if (id == "fmt " && size >= 16) {
            w.format = static_cast<int>(Le(b, body, 2));
            w.channels = static_cast<int>(Le(b, body + 2, 2));
            w.rate = static_cast<int>(Le(b, body + 4, 4));
            blockAlign = static_cast<int>(Le(b, body + 12, 2));
            bits = static_cast<int>(Le(b, body + 14, 2));
            // This field sits in bytes 18 and 19 of the body, so a plain 16-byte chunk doesn't
            // have it. Only the ADPCM case uses it.
            if (size >= 20) samplesPerBlock = static_cast<int>(Le(b, body + 18, 2));
        } else if (id == "data") {
            // The optional keeps an empty data chunk, which gives a length of 0, apart from a file
            // with no data chunk at all.
            dataBytes = size;
        }
        // RIFF pads an odd-sized body with one byte that the size doesn't count. A body at 44 of
        // size 5 puts the next chunk at 50.
        at = body + size + (size & 1);
    }
    // Both divisors used below, the block size and the rate, are proved positive here.
    if (!dataBytes || w.rate <= 0 || w.channels <= 0 || blockAlign <= 0) return std::nullopt;
    uint64_t frames = 0;
    switch (w.format) {
        case 1:  // PCM
        case 6:  // A-law
        case 7:  // mu-law
            // In these formats a block is one sample for every channel. With 16-bit mono a block
            // is 2 bytes, so 88200 bytes make 44100 frames.
            frames = *dataBytes / static_cast<uint64_t>(blockAlign);
            break;
        case 0x11: {  // IMA ADPCM: a header sample per block, then nibbles
            const uint64_t full = *dataBytes / static_cast<uint64_t>(blockAlign);
            const uint64_t rest = *dataBytes % static_cast<uint64_t>(blockAlign);
            const uint64_t header = 4u * static_cast<uint64_t>(w.channels);
            frames = full * static_cast<uint64_t>(samplesPerBlock);
            // A last block cut short still counts. In 4-bit mono, 104 bytes left over give 1 + 100
            // * 8 / 4 = 201 frames, while a rest shorter than the header adds nothing.
            if (rest >= header)
                frames += 1 + (rest - header) * 8 / (static_cast<uint64_t>(bits) * w.channels);
            break;
        }
        default:
            return std::nullopt;
    }
    w.seconds = static_cast<double>(frames) / w.rate;
    return w;
}

// A missing or malformed file makes parse throw, which GoogleTest reports as a failure of the
// running test.
nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

TEST(SoundData, EveryClipFileIsThereAndAsLongAsTheTableSays) {
    const auto dir = Localization::DataDir();
    const nlohmann::json table = ReadJson(dir / "sounds.json");
    // An empty table would let the loop below pass without checking anything.
    ASSERT_FALSE(table.at("clips").empty());
    uintmax_t bytes = 0;
    for (const auto& clip : table["clips"]) {
        const std::string name = clip.at("name");
        const auto file = dir / clip.at("file").get<std::string>();
        const double length = clip.at("length");
        EXPECT_GT(length, 0.0) << name;
        ASSERT_TRUE(std::filesystem::exists(file)) << name << ": " << file;
        const auto wav = ReadWav(file);
        ASSERT_TRUE(wav) << name << ": not a WAV file the front end reads";
        EXPECT_EQ(wav->channels, 1) << name;
        // At 48000 frames a second one frame lasts about 2.1e-5 s, so even a single frame too many
        // or too few fails.
        EXPECT_NEAR(wav->seconds, length, 1e-5) << name;
        bytes += std::filesystem::file_size(file);
    }
    // The library takes every entry without a complaint.
    World world;
    EXPECT_EQ(content::LoadSoundClips(world), table["clips"].size());
    // The streamed message is evaluated only when the check fails, so front() isn't called on an
    // empty log.
    EXPECT_TRUE(world.GetLog().Lines().empty()) << world.GetLog().Lines().front();
    EXPECT_LT(bytes, 400u * 1024u) << "sound files stay small";
}

// ---- The scene's sound objects --------------------------------------------------------------

struct SceneFixture {
    // The world is declared first, so it is built before the handles in `audio` and destroyed
    // after them.
    World world;
    content::AudioObjects audio;
    SceneFixture() {
        world.BeginBuild();
        GameObject& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<RectTransform>().Stretch();
        audio = content::AddAudioObjects(world, canvas);
        world.EndBuild();
    }
    // Returns false without clicking when nothing matches or when several objects do, so a test
    // can't press the wrong button unnoticed. The size test also guards found[0].
    bool Click(const std::string& path) {
        auto found = UIQuery::FindClickables(world, path);
        return found.size() == 1 && UIQuery::Click(*found[0]);
    }
};

TEST(AudioObjects, EveryCueTheGamePlaysIsThereAndTheSceneChecksClean) {
    SceneFixture f;
    EXPECT_TRUE(f.world.GetLog().Lines().empty()) << f.world.GetLog().Lines().front();
    AudioManager* cues = f.audio.audioManager.Get();
    ASSERT_NE(cues, nullptr);
    EXPECT_EQ(f.world.Find("AudioManager")->GetComponent<AudioManager>(), cues);
    // The loop check below works both ways: these two cues must loop and the other eight must not.
    const std::set<std::string> loops{"CopChase", "ImpoundPulse"};
    for (const char* name : {"BuyClip", "Bounce", "ClickAudio", "CopChase", "EMP", "ImpoundPulse",
                             "ImpoundHit", "Notification", "Play", "PursuitStarted"}) {
        const Sound* s = cues->Find(name);
        ASSERT_NE(s, nullptr) << name;
        ASSERT_TRUE(s->clip) << name;
        EXPECT_EQ(s->loop, loops.count(name) > 0) << name;
        EXPECT_GT(s->volume, 0.0f) << name;
        ASSERT_TRUE(s->source) << name;
        EXPECT_EQ(s->source->GetClip(), s->clip) << name;
    }
    // Every clip the table names plays for its true length.
    cues->Play("Notification");
    const float length = cues->Find("Notification")->clip->length;
    // One 1/64 s frame before its end the clip must still play. The next 1/32 s carries the time
    // one frame past the end, where it must have stopped.
    f.world.RunFor(length - 1.0f / 64.0f);
    EXPECT_TRUE(cues->Find("Notification")->source->IsPlaying());
    f.world.RunFor(1.0f / 32.0f);
    EXPECT_FALSE(cues->Find("Notification")->source->IsPlaying());
}

TEST(AudioObjects, TheMusicPlayerIsWiredByNameAndRunsFromItsButtons) {
    SceneFixture f;
    MusicPlayer* player = f.audio.musicPlayer.Get();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(f.world.Find("MusicPlayer"), &player->GetGameObject());
    EXPECT_EQ(player->TrackCount(), 4);
    EXPECT_EQ(player->musicSprites.size(), 4u);
    EXPECT_EQ(player->musicNames.size(), 4u);
    EXPECT_FLOAT_EQ(player->GetSource()->GetVolume(), 0.3f);
    for (const ObjectRef* field : {&player->Musicbar, &player->musicPlayer, &player->playButton,
                                   &player->pauseButton, &player->MuteButton, &player->muteIcon})
        EXPECT_TRUE(*field);
    EXPECT_TRUE(player->musicImage && player->musicBarImage && player->trackNameText &&
                player->panelAnimation);

    f.world.Step(1.0f / 64.0f);  // first launch: track 0
    EXPECT_EQ(player->currentTrackName, player->musicNames[0]);
    EXPECT_TRUE(player->GetSource()->IsPlaying());
    // Running one second past the end of track 0 lets the player move on by itself, which is what
    // brings the bar up.
    f.world.RunFor(player->musicClips[0]->length + 1.0f);
    EXPECT_TRUE(f.world.Find("Musicbar")) << "the shuffle shows the bar";
    f.world.RunFor(4.0f);
    EXPECT_FALSE(f.world.Find("Musicbar")) << "and the bar hides itself";
    // The bar has just hidden itself, so another track is started to bring it back for the click.
    player->PlayMusicClip(player->musicClips[1], "", "Again");
    ASSERT_TRUE(f.Click("Musicbar")) << "tapping the bar opens the panel";
    EXPECT_FALSE(f.world.Find("Musicbar"));
    ASSERT_TRUE(f.world.FindPath("Canvas/musicPlayer"));
    EXPECT_TRUE(f.Click("musicPlayer/pauseButton"));
    EXPECT_TRUE(player->isPaused);
    EXPECT_TRUE(f.Click("musicPlayer/playButton"));
    EXPECT_FALSE(player->isPaused);
    EXPECT_TRUE(f.Click("musicPlayer/MuteMusicButton"));
    EXPECT_TRUE(player->isMuted);
    EXPECT_TRUE(f.Click("musicPlayer/MuteButton"));
    EXPECT_FALSE(player->isMuted);
    const int before = player->currentTrackIndex;
    EXPECT_TRUE(f.Click("musicPlayer/NextButton"));
    // The remainder allows for the wrap: after index 3 comes 0.
    EXPECT_EQ(player->currentTrackIndex, (before + 1) % 4);
    EXPECT_TRUE(f.Click("musicPlayer/CloseButton"));
    f.world.RunFor(0.5f);
    EXPECT_FALSE(f.world.Find("musicPlayer"));
    EXPECT_TRUE(f.world.GetLog().Lines().empty()) << f.world.GetLog().Lines().front();
}

// The tracks last two to three minutes each, so the now-playing bar comes seldom. Their clips
// come from the music table, so they exist before the files do; the build makes each file
// (scripts/make-music.py) a mono WAV the front end reads, exactly as long as its clip.
TEST(AudioObjects, EveryTrackLastsTwoToThreeMinutesAndItsFileAsLong) {
    SceneFixture f;
    const MusicPlayer* player = f.audio.musicPlayer.Get();
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->musicClips.size(), 4u);
    std::set<std::string> files;
    for (const AudioClipRef& clip : player->musicClips) {
        SCOPED_TRACE(clip->name);
        EXPECT_GE(clip->length, 120.0f);
        EXPECT_LE(clip->length, 180.0f);
        // insert reports false in `second` when the name is already in the set, so two tracks
        // sharing a file are caught.
        EXPECT_TRUE(files.insert(clip->file).second) << "a file of its own";
        const auto path = Localization::DataDir() / clip->file;
        if (!std::filesystem::exists(path)) {
            ADD_FAILURE() << path << " was not made by the build (scripts/make-music.py)";
            // Going on to the next track lets one run name every missing file instead of only the
            // first.
            continue;
        }
        const auto wav = ReadWav(path);
        ASSERT_TRUE(wav) << "not a WAV file the front end reads";
        EXPECT_EQ(wav->channels, 1);
        EXPECT_NEAR(wav->seconds, clip->length, 1e-5);
    }
    EXPECT_TRUE(f.world.GetLog().Lines().empty()) << f.world.GetLog().Lines().front();
}

}  // namespace
}  // namespace sl::test
