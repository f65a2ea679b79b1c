#pragma once
// A music player on a bare object with its panel objects, four tracks of exact binary lengths
// and a log of every track the source started, with the time it started.

#include <algorithm>
#include <string>
#include <vector>

#include "FrameStep.h"
#include "audio/MusicPlayer.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/media/Animation.h"
#include "platform/media/AudioSource.h"
#include "platform/media/AudioSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "profile/ProfileKeys.h"

namespace sl::test {

struct Started {
    std::string clip;
    double at = 0.0;  // unscaled time of the frame it was first heard in
};

struct MusicFixture {
    // Lengths in seconds; each a whole number of frames.
    static constexpr float kLengths[4] = {2.0f, 1.5f, 1.0f, 2.5f};
    static constexpr float kDelay = 0.5f;

    World world;
    GameObject* obj = nullptr;
    MusicPlayer* player = nullptr;
    AudioSource* source = nullptr;
    GameObject* bar = nullptr;
    GameObject* panel = nullptr;
    std::vector<Started> started;

    explicit MusicFixture(uint64_t seed = 1) : world(seed) {}

    // Builds the player; it starts on the first frame.
    void Build(int tracks = 4, int sprites = -1, int names = -1) {
        GameObject& o = world.CreateObject("MusicPlayer");
        obj = &o;
        source = &o.AddComponent<AudioSource>();
        source->playOnAwake = false;
        player = &o.AddComponent<MusicPlayer>();
        player->trackDelay = kDelay;
        sprites = sprites < 0 ? tracks : sprites;
        names = names < 0 ? tracks : names;
        for (int i = 0; i < tracks; ++i)
            player->musicClips.push_back(MakeAudioClip("T" + std::to_string(i), kLengths[i % 4]));
        for (int i = 0; i < sprites; ++i)
            player->musicSprites.push_back("Cover" + std::to_string(i));
        for (int i = 0; i < names; ++i) player->musicNames.push_back("Track " + std::to_string(i));

        GameObject& canvas = world.CreateObject("Canvas");
        bar = &world.CreateObject("Musicbar", &canvas);
        bar->SetActive(false);
        player->Musicbar = bar;
        player->musicBarImage = &world.CreateObject("musicBarImage", bar).AddComponent<Image>();
        player->trackNameText = &world.CreateObject("trackNameText", bar).AddComponent<Text>();
        panel = &world.CreateObject("musicPlayer", &canvas);
        panel->SetActive(false);
        auto& anim = panel->AddComponent<Animation>();
        anim.AddClip("Open", 0.25f);
        anim.unscaledTime = true;
        player->panelAnimation = &anim;
        player->panelClip = "Open";
        player->musicPlayer = panel;
        player->musicImage = &world.CreateObject("musicImage", panel).AddComponent<Image>();
        player->pauseButton = &world.CreateObject("pauseButton", panel);
        player->playButton = &world.CreateObject("playButton", panel);
        player->playButton->SetActive(false);
        player->MuteButton = &world.CreateObject("MuteButton", panel);
        player->muteIcon = &world.CreateObject("muteIcon", panel);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.Step(kFrame);
            Observe();
        }
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 64.0 + 0.5)); }

    // Records a new main voice of the player's source (call after operations between frames).
    void Observe() {
        for (const AudioVoice& v : GetAudio(world).ActiveVoices()) {
            if (v.object != obj->Handle() || v.oneShot || !v.clip) continue;
            if (v.id != lastVoice_) {
                lastVoice_ = v.id;
                started.push_back({v.clip->name, world.GetTime().unscaledTime});
            }
        }
    }

    std::string Playing() const {
        return source->IsPlaying() && source->GetClip() ? source->GetClip()->name : std::string();
    }
    static float LengthOf(const std::string& clip) {
        return kLengths[std::stoi(clip.substr(1)) % 4];
    }
    bool Shown(const ObjectRef& o) const { return o && o->IsActiveSelf(); }

private:
    uint64_t lastVoice_ = 0;
};

}  // namespace sl::test
