// The sound objects of a scene.
//
// Index:
//   [Settings]      data/audio.json
//   [Clips]         data/sounds.json and the music tracks into the clip library
//   [UI helpers]
//   [Cue player]    AudioManager
//   [Music player]  MusicPlayer, the bar and the panel
//   [Career]        MusicManager

#include "content/AudioObjects.h"

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "audio/AudioManager.h"
#include "audio/AutoHide.h"
#include "audio/MusicManager.h"
#include "audio/MusicPlayer.h"
#include "content/UiKit.h"
#include "platform/DataFile.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/World.h"
#include "platform/media/Animation.h"
#include "platform/media/AudioSource.h"
#include "platform/media/AudioSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace sl::content {

namespace {

// ============================================================================================
// [Settings]
// ============================================================================================

struct CueDef {
    // The clip name falls back to the cue's own name at load, so one entry can name both.
    std::string name, clip;
    float volume = 1.0f;
    bool loop = false;
    bool ignorePause = false;
};
struct TrackDef {
    // Here clip is both the library name and the stem of the sound file's name, while cover is
    // only passed on to the player and may be empty.
    std::string name, clip, cover;
};
struct AudioSettings {
    std::vector<CueDef> cues;
    std::vector<TrackDef> tracks;
    // These defaults double as the fallbacks in LoadAudioSettings: each reader is passed the
    // current value, so a key left out of the data keeps the number given here.
    float musicVolume = 0.3f;
    float trackDelay = 0.5f;
    float barShowTime = 4.0f;
    // Empty means no career theme: AddCareerMusic then leaves its source without a clip and logs
    // no missing-clip line.
    std::string careerClip;
    bool careerLoop = true;
    // The tracks' clips as a clip table: their lengths are the music table's (the files are
    // made at build time to last exactly that long), so the clips exist before the files do.
    nlohmann::json trackClips = {{"clips", nlohmann::json::array()}};
};

// Nothing is cached here. Each call reads the file again and returns fresh settings; only the clip
// loads that follow are guarded to run once per world.
AudioSettings LoadAudioSettings(World& world) {
    AudioSettings s;
    const DataFile file =
        DataFile::Read(Localization::DataDir() / "audio.json", world.GetLog(), "Audio", "no cues and no music");
    const DataNode j = file.Root();
    for (const DataNode& c : j.List("cues")) {
        // A faulty entry is reported and skipped on its own, so the cues after it still load.
        if (!c.Has("name")) {
            c.Report("", "has no name; left out");
            continue;
        }
        const std::string name = c.Text("name", "");
        // The arguments after each key are the fallback and, for a number, the lowest and highest
        // value: a cue without a volume gets 1, within 0 to 1.
        s.cues.push_back({name, c.Text("clip", name), c.Number("volume", 1.0f, 0.0f, 1.0f), c.Flag("loop", false),
                          c.Flag("ignorePause", false)});
    }
    const DataNode m = j.Section("music");
    s.musicVolume = m.Number("volume", s.musicVolume, 0.0f, 1.0f);
    s.trackDelay = m.Number("delay", s.trackDelay, 0.0f, 60.0f);
    s.barShowTime = m.Number("barShowTime", s.barShowTime, 0.0f, 60.0f);
    const std::string folder = m.Text("folder", "sounds/music");
    for (const DataNode& t : m.List("tracks")) {
        // Both are required: the name is what the player lists, and the clip is the key for the
        // library lookup and part of the file path.
        if (!t.Has("name") || !t.Has("clip")) {
            t.Report("", "needs a name and a clip; left out");
            continue;
        }
        s.tracks.push_back({t.Text("name", ""), t.Text("clip", ""), t.Text("cover", "")});
        // Built from the track just pushed, so the library entry and the later lookup in
        // BuildMusicPlayer use the same string. With the default folder, a clip called "night"
        // gives the file "sounds/music/night.wav".
        nlohmann::json clip = {{"name", s.tracks.back().clip}, {"file", folder + "/" + s.tracks.back().clip + ".wav"}};
        // The length is written only when the data has one, so that the library can tell a missing
        // length from a given one.
        if (t.Has("length")) clip["length"] = t.Number("length", 0.0f, 0.0f, 3600.0f);
        s.trackClips["clips"].push_back(std::move(clip));
    }
    const DataNode c = j.Section("career");
    s.careerClip = c.Text("clip", s.careerClip);
    s.careerLoop = c.Flag("loop", s.careerLoop);
    return s;
}

// ============================================================================================
// [Clips]
// ============================================================================================

struct SoundClipsLoaded {
    // The two flags are separate types because world.Static finds its object by type. With one
    // shared type, whichever load ran first would block the other.
    bool done = false;
};
struct TrackClipsLoaded {
    bool done = false;
};

// The music tracks' clips, once per world; a track without a positive length logs one line.
void LoadTrackClips(World& world, const AudioSettings& s) {
    // The flag is set before the load, so a load that fails is not tried again in this world. A
    // later call returns at once even if its settings list other tracks.
    auto& loaded = world.Static<TrackClipsLoaded>();
    if (loaded.done) return;
    loaded.done = true;
    GetAudio(world).Clips().Load(s.trackClips, world.GetLog(), "data/audio.json music");
}

// The clip by name; a missing one logs the scene check's line.
AudioClipRef Clip(World& world, const std::string& clip, const std::string& what) {
    // The result may be null, and the callers treat that differently: a cue is kept without a
    // clip, while a track is dropped. The argument what only words the log line, for example "cue
    // " plus the cue's name.
    AudioClipRef c = GetAudio(world).Clips().Find(clip);
    if (!c) world.GetLog().Write("Audio: " + what + " has no clip " + clip);
    return c;
}

// ============================================================================================
// [UI helpers]
// ============================================================================================

// A key of the music player: a symbol for a caption, bound to one of the player's operations.
// Its picture is named after the key, so the front end draws each key's own glyph.
GameObject& Key(const UiKit& ui, const std::string& name, GameObject& parent, const std::string& symbol, Vec2 offset,
                Vec2 size, MusicPlayer& player, const char* operation, void (MusicPlayer::*op)(), bool active = true) {
    // Keys hang from the bottom centre of their parent, so offset.y is the height above its lower
    // edge. The operation string is the name the listener is bound under, and op is the method it
    // runs; the two are passed separately and must be kept in step by hand.
    GameObject& o = ui.MakeButton(name, parent, {.anchor = {0.5f, 0}, .offset = offset, .size = size, .sprite = name, .active = active},
                                  operation, Call(player, op))
                        .GetGameObject();
    ui.Label("Label", o, {.text = symbol, .size = size, .fontSize = 48, .plain = true});
    return o;
}

// ============================================================================================
// [Cue player]
// ============================================================================================

AudioManager& BuildCuePlayer(World& world, const AudioSettings& s) {
    GameObject& obj = world.CreateObject("AudioManager");
    auto& cues = obj.AddComponent<AudioManager>();
    for (const CueDef& c : s.cues) {
        Sound sound;
        sound.name = c.name;
        // The cue is added even when its clip is missing, so sounds keeps one entry for each cue
        // definition, in the order of the data.
        sound.clip = Clip(world, c.clip, "cue " + c.name);
        sound.volume = c.volume;
        sound.loop = c.loop;
        sound.ignorePause = c.ignorePause;
        cues.sounds.push_back(std::move(sound));
    }
    return cues;
}

// ============================================================================================
// [Music player]
// ============================================================================================

MusicPlayer& BuildMusicPlayer(World& world, GameObject& canvas, const AudioSettings& s) {
    GameObject& obj = world.CreateObject("MusicPlayer");
    auto& source = obj.AddComponent<AudioSource>();
    // Keeps the source from starting by itself; the tracks are handed to the player below.
    source.playOnAwake = false;
    source.SetVolume(s.musicVolume);
    auto& player = obj.AddComponent<MusicPlayer>();
    player.trackDelay = s.trackDelay;
    for (const TrackDef& t : s.tracks) {
        AudioClipRef clip = Clip(world, t.clip, "track " + t.name);
        // The skip has to come before the first push. The three lists are read by one index, so a
        // track must enter all of them or none: with three tracks and the second clip missing,
        // index 1 is the third track in each list.
        if (!clip) continue;
        player.musicClips.push_back(std::move(clip));
        player.musicSprites.push_back(t.cover);
        player.musicNames.push_back(t.name);
    }

    // ---- The now-playing bar: tapping it opens the panel; at the bottom, clear of the
    // objective, the notices and the race banners at the top.
    const UiKit ui{world};
    GameObject& bar = ui.Panel("Musicbar", canvas,
                               {.anchor = {1, 0.5f}, .offset = {-30, 187}, .size = {640, 108}, .sprite = "Musicbar", .active = false});
    ui.AddButton(bar).onClick.AddListener("ShowMusicPlayer", Call(player, &MusicPlayer::ShowMusicPlayer));
    bar.AddComponent<AutoHide>().ShowTime = s.barShowTime;
    // The picture lets taps through, so that a tap on the cover reaches the bar's own button.
    player.musicBarImage =
        &ui.Picture("musicBarImage", bar, {.anchor = {0, 0.5f}, .offset = {12, 0}, .size = {90, 90}, .raycastTarget = false});
    // The cover ends at 12 + 90 = 102, so a box starting at 120 leaves a gap of 18, and its right
    // edge at 620 stays inside the bar's width of 640.
    GameObject& nameBox = ui.Element("trackNameBox", bar, {0, 0.5f}, {120, 0}, {500, 90});
    player.trackNameText =
        &ui.Label("trackNameText", nameBox, {.size = {500, 90}, .align = TextAnchor::MiddleLeft, .plain = true});
    player.Musicbar = &bar;

    // ---- The player panel -----------------------------------------------------------------
    GameObject& panel = ui.Panel("musicPlayer", canvas, {.size = {820, 640}, .sprite = "MusicPlayerPanel", .active = false});
    auto& anim = panel.AddComponent<Animation>();
    // The name given here must equal panelClip below, since the player finds the animation by that
    // string.
    anim.AddClip("MusicPlayerOpen", 0.25f);
    anim.unscaledTime = true;  // it opens and closes over a paused game too
    player.panelAnimation = &anim;
    player.panelClip = "MusicPlayerOpen";
    player.musicPlayer = &panel;

    player.musicImage = &ui.Picture("musicImage", panel, {.anchor = {0.5f, 1}, .offset = {0, -40}, .size = {340, 340}});
    // The front end draws a crossed speaker on it.
    player.muteIcon = &ui.Picture("muteIcon", panel,
                                  {.sprite = "MuteIcon",
                                   .anchor = {0.5f, 1},
                                   .offset = {200, -40},
                                   .size = {70, 70},
                                   .color = kMutedColor,
                                   .active = false})
                           .GetGameObject();

    const Vec2 key{170, 120};
    // Three keys 170 wide with centres 230 apart leave gaps of 60. The lower pair, 200 wide at
    // -130 and 130, leaves the same gap.
    Key(ui, "PreviousButton", panel, "|<<", {-230, 150}, key, player, "PreviousButton", &MusicPlayer::PreviousButton);
    // Pause and play share one spot, and only pause starts active. The player gets both objects so
    // that it can swap them; with both active, the later one would cover the other.
    player.pauseButton =
        &Key(ui, "pauseButton", panel, "||", {0, 150}, key, player, "PauseButton", &MusicPlayer::PauseButton);
    player.playButton =
        &Key(ui, "playButton", panel, ">", {0, 150}, key, player, "PlayButton", &MusicPlayer::PlayButton, false);
    Key(ui, "NextButton", panel, ">>|", {230, 150}, key, player, "NextButton", &MusicPlayer::NextButton);
    // The unmute face lies over the mute button while muted.
    Key(ui, "MuteMusicButton", panel, "<)))", {-130, 30}, {200, 90}, player, "MutePlayer", &MusicPlayer::MutePlayer);
    // Built after the mute key at the same place and size, so it lies on top when active. Note
    // that player.MuteButton holds this key, the one that calls UnMutePlayer, and not the one that
    // mutes.
    GameObject& unmute =
        Key(ui, "MuteButton", panel, "<x", {-130, 30}, {200, 90}, player, "UnMutePlayer", &MusicPlayer::UnMutePlayer, false);
    unmute.GetComponent<Image>()->color = kMutedColor;
    player.MuteButton = &unmute;
    Key(ui, "CloseButton", panel, "X", {130, 30}, {200, 90}, player, "HideMusicPlayer", &MusicPlayer::HideMusicPlayer);
    return player;
}

}  // namespace

// ============================================================================================
// [Clips]
// ============================================================================================

size_t LoadSoundClips(World& world) {
    // Safe to call repeatedly: the file is loaded on the first call only. The count covers the
    // whole library, so once LoadTrackClips has run it includes the music tracks' clips too.
    AudioClipLibrary& clips = GetAudio(world).Clips();
    auto& loaded = world.Static<SoundClipsLoaded>();
    if (!loaded.done) {
        loaded.done = true;
        clips.LoadFile(Localization::DataDir() / "sounds.json", world.GetLog());
    }
    return clips.Count();
}

// Both clip loads must come before the two builders, because the builders look their clips up at
// once and log those they do not find. Only the clip loads are limited to once per world: each
// call creates a new cue player and a new music player.
AudioObjects AddAudioObjects(World& world, GameObject& canvas) {
    LoadSoundClips(world);
    const AudioSettings settings = LoadAudioSettings(world);
    LoadTrackClips(world, settings);
    AudioObjects out;
    out.audioManager = &BuildCuePlayer(world, settings);
    out.musicPlayer = &BuildMusicPlayer(world, canvas, settings);
    return out;
}

// ============================================================================================
// [Career]
// ============================================================================================

Ref<MusicManager> AddCareerMusic(World& world) {
    // An object kept from an earlier scene is returned as it is, before any settings are read, so
    // the theme and its loop flag stay those of the first call.
    if (MusicManager* kept = MusicManager::Find(world)) return kept;
    LoadSoundClips(world);
    const AudioSettings settings = LoadAudioSettings(world);
    LoadTrackClips(world, settings);
    GameObject& obj = world.CreateObject(MusicManager::kObjectName);
    // Without this the object would go away with its scene, and the music would start over in the
    // next one.
    obj.SetKeepAcrossLoads();
    auto& source = obj.AddComponent<AudioSource>();
    source.loop = settings.careerLoop;
    if (!settings.careerClip.empty())
        source.SetClip(Clip(world, settings.careerClip, "career music"));
    // Added last, so that the source already has its loop flag and clip when the manager joins it.
    return &obj.AddComponent<MusicManager>();
}

}  // namespace sl::content
