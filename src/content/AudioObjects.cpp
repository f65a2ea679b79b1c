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

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "audio/AudioManager.h"
#include "audio/AutoHide.h"
#include "audio/MusicManager.h"
#include "audio/MusicPlayer.h"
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
    std::string name, clip;
    float volume = 1.0f;
    bool loop = false;
    bool ignorePause = false;
};
struct TrackDef {
    std::string name, clip, cover;
};
struct AudioSettings {
    std::vector<CueDef> cues;
    std::vector<TrackDef> tracks;
    float musicVolume = 0.3f;
    float trackDelay = 0.5f;
    float barShowTime = 4.0f;
    std::string careerClip;
    bool careerLoop = true;
    // The tracks' clips as a clip table: their lengths are the music table's (the files are
    // made at build time to last exactly that long), so the clips exist before the files do.
    nlohmann::json trackClips = {{"clips", nlohmann::json::array()}};
};

AudioSettings LoadAudioSettings(World& world) {
    AudioSettings s;
    const auto path = Localization::DataDir() / "audio.json";
    std::ifstream in(path);
    if (!in) {
        world.GetLog().Write("Audio: cannot read " + path.string());
        return s;
    }
    try {
        const nlohmann::json j = nlohmann::json::parse(in);
        for (const auto& c : j.value("cues", nlohmann::json::array()))
            s.cues.push_back(
                {c.at("name").get<std::string>(), c.value("clip", c.at("name").get<std::string>()),
                 c.value("volume", 1.0f), c.value("loop", false), c.value("ignorePause", false)});
        if (auto m = j.find("music"); m != j.end()) {
            s.musicVolume = m->value("volume", s.musicVolume);
            s.trackDelay = m->value("delay", s.trackDelay);
            s.barShowTime = m->value("barShowTime", s.barShowTime);
            const std::string folder = m->value("folder", std::string("sounds/music"));
            for (const auto& t : m->value("tracks", nlohmann::json::array())) {
                s.tracks.push_back({t.at("name").get<std::string>(),
                                    t.at("clip").get<std::string>(),
                                    t.value("cover", std::string())});
                nlohmann::json clip = {{"name", s.tracks.back().clip},
                                       {"file", folder + "/" + s.tracks.back().clip + ".wav"}};
                if (t.contains("length")) clip["length"] = t["length"];
                s.trackClips["clips"].push_back(std::move(clip));
            }
        }
        if (auto c = j.find("career"); c != j.end()) {
            s.careerClip = c->value("clip", std::string());
            s.careerLoop = c->value("loop", true);
        }
    } catch (const nlohmann::json::exception& e) {
        world.GetLog().Write("Audio: " + path.string() + ": " + e.what());
        return AudioSettings{};
    }
    return s;
}

// ============================================================================================
// [Clips]
// ============================================================================================

struct SoundClipsLoaded {
    bool done = false;
};
struct TrackClipsLoaded {
    bool done = false;
};

// The music tracks' clips, once per world; a track without a positive length logs one line.
void LoadTrackClips(World& world, const AudioSettings& s) {
    auto& loaded = world.Static<TrackClipsLoaded>();
    if (loaded.done) return;
    loaded.done = true;
    GetAudio(world).Clips().Load(s.trackClips, world.GetLog(), "data/audio.json music");
}

// The clip by name; a missing one logs the scene check's line.
AudioClipRef Clip(World& world, const std::string& clip, const std::string& what) {
    AudioClipRef c = GetAudio(world).Clips().Find(clip);
    if (!c) world.GetLog().Write("Audio: " + what + " has no clip " + clip);
    return c;
}

// ============================================================================================
// [UI helpers]
// ============================================================================================

const Color kPanelColor{0.04f, 0.05f, 0.08f, 0.88f};
const Color kButtonColor{0.18f, 0.2f, 0.26f, 0.95f};
const Color kMuteColor{0.9f, 0.2f, 0.2f, 1.0f};

GameObject& Element(World& w, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 offset,
                    Vec2 size, bool active = true) {
    GameObject& o = w.CreateObject(name, &parent);
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetAnchor(anchor);
    rt.pivot = anchor;
    rt.anchoredPosition = offset;
    rt.sizeDelta = size;
    o.SetActive(active);
    return o;
}

Image& Picture(GameObject& o, const std::string& sprite, const Color& color) {
    auto& image = o.AddComponent<Image>();
    image.sprite = sprite;
    image.color = color;
    return image;
}

Text& Label(World& w, const std::string& name, GameObject& parent, const std::string& text,
            Vec2 size, float fontSize, TextAnchor align = TextAnchor::MiddleCenter) {
    GameObject& o = Element(w, name, parent, {0.5f, 0.5f}, {0, 0}, size);
    Text& t = o.AddComponent<Text>();
    t.SetPlainText(text);
    t.fontSize = fontSize;
    t.alignment = align;
    t.raycastTarget = false;
    return t;
}

// A button with a symbol for a caption, bound to one music-player operation. A click after the
// player went away does nothing.
GameObject& MakeButton(World& w, const std::string& name, GameObject& parent,
                       const std::string& symbol, Vec2 anchor, Vec2 offset, Vec2 size,
                       MusicPlayer& player, const char* operation, void (MusicPlayer::*op)(),
                       bool active = true) {
    GameObject& o = Element(w, name, parent, anchor, offset, size, active);
    Picture(o, name, kButtonColor);
    o.AddComponent<Button>().onClick.AddListener(operation, [ref = Ref<MusicPlayer>(&player), op] {
        if (MusicPlayer* p = ref.Get()) (p->*op)();
    });
    Label(w, "Label", o, symbol, size, 48);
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
    source.playOnAwake = false;
    source.SetVolume(s.musicVolume);
    auto& player = obj.AddComponent<MusicPlayer>();
    player.trackDelay = s.trackDelay;
    for (const TrackDef& t : s.tracks) {
        AudioClipRef clip = Clip(world, t.clip, "track " + t.name);
        if (!clip) continue;
        player.musicClips.push_back(std::move(clip));
        player.musicSprites.push_back(t.cover);
        player.musicNames.push_back(t.name);
    }

    // ---- The now-playing bar: tapping it opens the panel -----------------------------------
    GameObject& bar = Element(world, "Musicbar", canvas, {0.5f, 1}, {0, -170}, {640, 110}, false);
    Picture(bar, "Musicbar", kPanelColor);
    bar.AddComponent<Button>().onClick.AddListener("ShowMusicPlayer",
                                                   [ref = Ref<MusicPlayer>(&player)] {
                                                       if (MusicPlayer* p = ref.Get())
                                                           p->ShowMusicPlayer();
                                                   });
    bar.AddComponent<AutoHide>().ShowTime = s.barShowTime;
    GameObject& barCover = Element(world, "musicBarImage", bar, {0, 0.5f}, {12, 0}, {90, 90});
    player.musicBarImage = &Picture(barCover, "", Color::White());
    barCover.GetComponent<Image>()->raycastTarget = false;
    GameObject& nameBox = Element(world, "trackNameBox", bar, {0, 0.5f}, {120, 0}, {500, 90});
    player.trackNameText =
        &Label(world, "trackNameText", nameBox, "", {500, 90}, 40, TextAnchor::MiddleLeft);
    player.Musicbar = &bar;

    // ---- The player panel -----------------------------------------------------------------
    GameObject& panel =
        Element(world, "musicPlayer", canvas, {0.5f, 0.5f}, {0, 0}, {820, 640}, false);
    Picture(panel, "MusicPlayerPanel", kPanelColor);
    auto& anim = panel.AddComponent<Animation>();
    anim.AddClip("MusicPlayerOpen", 0.25f);
    anim.unscaledTime = true;  // it opens and closes over a paused game too
    player.panelAnimation = &anim;
    player.panelClip = "MusicPlayerOpen";
    player.musicPlayer = &panel;

    GameObject& cover = Element(world, "musicImage", panel, {0.5f, 1}, {0, -40}, {340, 340});
    player.musicImage = &Picture(cover, "", Color::White());
    GameObject& icon = Element(world, "muteIcon", panel, {0.5f, 1}, {200, -40}, {70, 70}, false);
    Picture(icon, "MuteIcon", kMuteColor);  // the front end draws a crossed speaker on it
    player.muteIcon = &icon;

    const Vec2 row{0.5f, 0}, key{170, 120};
    MakeButton(world, "PreviousButton", panel, "|<<", row, {-230, 150}, key, player,
               "PreviousButton", &MusicPlayer::PreviousButton);
    player.pauseButton = &MakeButton(world, "pauseButton", panel, "||", row, {0, 150}, key, player,
                                     "PauseButton", &MusicPlayer::PauseButton);
    player.playButton = &MakeButton(world, "playButton", panel, ">", row, {0, 150}, key, player,
                                    "PlayButton", &MusicPlayer::PlayButton, false);
    MakeButton(world, "NextButton", panel, ">>|", row, {230, 150}, key, player, "NextButton",
               &MusicPlayer::NextButton);
    // The unmute face lies over the mute button while muted.
    MakeButton(world, "MuteMusicButton", panel, "<)))", row, {-130, 30}, {200, 90}, player,
               "MutePlayer", &MusicPlayer::MutePlayer);
    GameObject& unmute = MakeButton(world, "MuteButton", panel, "<x", row, {-130, 30}, {200, 90},
                                    player, "UnMutePlayer", &MusicPlayer::UnMutePlayer, false);
    unmute.GetComponent<Image>()->color = kMuteColor;
    player.MuteButton = &unmute;
    MakeButton(world, "CloseButton", panel, "X", row, {130, 30}, {200, 90}, player,
               "HideMusicPlayer", &MusicPlayer::HideMusicPlayer);
    return player;
}

}  // namespace

// ============================================================================================
// [Clips]
// ============================================================================================

size_t LoadSoundClips(World& world) {
    AudioClipLibrary& clips = GetAudio(world).Clips();
    auto& loaded = world.Static<SoundClipsLoaded>();
    if (!loaded.done) {
        loaded.done = true;
        clips.LoadFile(Localization::DataDir() / "sounds.json", world.GetLog());
    }
    return clips.Count();
}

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
    if (MusicManager* kept = MusicManager::Find(world)) return kept;
    LoadSoundClips(world);
    const AudioSettings settings = LoadAudioSettings(world);
    LoadTrackClips(world, settings);
    GameObject& obj = world.CreateObject(MusicManager::kObjectName);
    obj.SetKeepAcrossLoads();
    auto& source = obj.AddComponent<AudioSource>();
    source.loop = settings.careerLoop;
    if (!settings.careerClip.empty())
        source.SetClip(Clip(world, settings.careerClip, "career music"));
    return &obj.AddComponent<MusicManager>();
}

}  // namespace sl::content
