// The race flow's objects in the open world.
//
// Index:
//   [Settings]    data/race.json
//   [Courses]     the chain's triggers, each course's AI finish and its voice spots
//   [HUD]         countdown, banner, objective, bonus notice, finish screen, leave prompt,
//                 tutorials, the race read-out and the speedometer
//   [Places]      delivery and cop-smash places, the collider switch
//   [Entry]       AddRaceObjects

#include "content/RaceObjects.h"

#include "content/UiKit.h"

#include <algorithm>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "content/city/CityLayout.h"
#include "missions/Checkpoint.h"
#include "missions/CheckpointAudio.h"
#include "missions/CheckpointTrigger.h"
#include "missions/RaceHud.h"
#include "missions/ColliderReset.h"
#include "platform/DataFile.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/World.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "world/GameplayManager.h"

namespace sl::content {

namespace {

// ============================================================================================
// [Settings]
// ============================================================================================

struct VoiceLine {
    int checkpoint = 0;  // index in the chain; negative counts from the finish (-1 is the finish)
    std::string cue;
};

struct RaceSettings {
    int countMax = 3;
    std::vector<VoiceLine> voiceLines;
    float aiFinishDepth = 6.0f;  // metres along the road: a fast car never steps over it
    std::vector<std::string> positionTerms{"RacePosition1", "RacePosition2"};
    float followWindow = 80.0f;
};

RaceSettings LoadRaceSettings(World& world) {
    RaceSettings s;
    const DataFile file = DataFile::Read(Localization::DataDir() / "race.json", world.GetLog(), "OpenWorld",
                                         "races use built-in settings");
    const DataNode j = file.Root();
    s.countMax = j.Int("countMax", s.countMax, 1, 9);
    s.aiFinishDepth = j.Number("aiFinishDepth", s.aiFinishDepth, 0.5f, 100.0f);
    for (const DataNode& line : j.List("voiceLines"))
        s.voiceLines.push_back({line.Int("checkpoint", 0, -100, 100), line.Text("cue", "")});
    const DataNode hud = j.Section("hud");
    s.positionTerms = hud.Texts("positionTerms", s.positionTerms);
    // Metres a car may come along the course between two frames: far more than any car does.
    s.followWindow = hud.Number("followWindow", s.followWindow, 10.0f, 1000.0f);
    return s;
}

// ============================================================================================
// [Courses]
// ============================================================================================

CheckpointTrigger& AddTrigger(GameObject& obj, GameplayManager& hub, const Ref<AudioManager>& audio) {
    auto& trigger = obj.AddComponent<CheckpointTrigger>();
    trigger.gameplayManager = &hub;
    trigger.audioManager = audio;
    return trigger;
}

// A trigger under the course's indicators where a gate stands, live for the whole race: the
// chain shows only the gate to pass next, and hides it in the very step the player passes.
GameObject& BesideGate(World& world, const std::string& name, GameObject& indicators, const GameObject& gate,
                       float minDepth) {
    GameObject& o = world.CreateObject(name, &indicators);
    o.GetTransform().SetPositionAndRotation(gate.GetTransform().GetPosition(), gate.GetTransform().GetRotation());
    o.SetLayer(gate.GetLayer());
    Vec3 size{18, 6, minDepth};
    Vec3 center{0, 3, 0};
    if (const auto* gateBox = gate.GetComponent<BoxCollider>()) {
        size = {gateBox->GetSize().x, gateBox->GetSize().y, std::max(gateBox->GetSize().z, minDepth)};
        center = gateBox->GetCenter();
    }
    auto& box = o.AddComponent<BoxCollider>(size);
    box.SetCenter(center);
    box.SetTrigger(true);
    return o;
}

// The chain's checkpoints report to the hub; the finish beside them, under the course's
// indicators, is live for the whole race and only watches for the AI. The voice lines are
// sound spots of their own beside their gates ("CheckpointVoice<k>"), heard in every race.
void WireCourse(World& world, const RaceData& race, GameplayManager& hub, const Ref<AudioManager>& audio,
                const RaceSettings& s) {
    const auto n = static_cast<int>(race.CheckpointTriggers.size());
    GameObject* indicators = race.RaceIndicators.Get();
    for (int i = 0; i < n; ++i) {
        GameObject* gate = race.CheckpointTriggers[static_cast<size_t>(i)].Get();
        if (!gate) continue;
        AddTrigger(*gate, hub, audio).isLast = i == n - 1;
        if (!indicators) continue;
        for (const VoiceLine& line : s.voiceLines) {
            if ((line.checkpoint >= 0 ? line.checkpoint : n + line.checkpoint) != i) continue;
            GameObject& spot = BesideGate(world, "CheckpointVoice" + std::to_string(i), *indicators, *gate, 0.0f);
            auto& voice = spot.AddComponent<CheckpointAudio>();
            voice.audioManager = audio;
            voice.AudioToPlay = line.cue;
            spot.AddComponent<Checkpoint>();
        }
    }

    GameObject* finish = race.LastCheckpoint();
    if (!finish || !indicators) return;
    CheckpointTrigger& trigger = AddTrigger(BesideGate(world, "AIFinish", *indicators, *finish, s.aiFinishDepth), hub, audio);
    trigger.AICheck = true;
    trigger.isLast = true;
}

// ============================================================================================
// [HUD]
// ============================================================================================

// The race screens' buttons carry a larger caption than the menus'.
constexpr float kRaceCaption = 48.0f;

void BuildCountdown(const UiKit& ui, GameObject& canvas, GameplayManager& hub, int countMax) {
    GameObject& group = ui.Element("CountDownUI", canvas, {0.5f, 0.5f}, {0, 60}, {600, 400});
    hub.CountDownUI.clear();
    for (int i = 0; i <= countMax; ++i) {
        GameObject& panel = ui.Element("CountDown" + std::to_string(i), group, {0.5f, 0.5f}, {0, 0}, {600, 400}, false);
        if (i == 0)
            ui.Label("Label", panel, {.term = "CountdownGo", .size = {600, 400}, .fontSize = 260, .color = kHighlightColor});
        else
            ui.Label("Label", panel,
                     {.text = std::to_string(i), .size = {600, 400}, .fontSize = 320, .color = kHighlightColor});
        hub.CountDownUI.push_back(&panel);
    }
}

void BuildBanner(const UiKit& ui, GameObject& canvas, GameplayManager& hub) {
    GameObject& banner = ui.Panel("RaceInfoMainUI", canvas, {.offset = {0, 180}, .size = {1400, 420}, .active = false});
    hub.RaceInfoMainUI = &banner;
    hub.RaceInfoScribbleText = &ui.Label(
        "RaceInfoScribbleText", banner, {.offset = {0, 110}, .size = {1300, 150}, .fontSize = 120, .color = kHighlightColor});
    hub.RaceInfoText = &ui.Label("RaceInfoText", banner, {.offset = {0, -20}, .size = {1300, 90}, .fontSize = 64});
    hub.RaceBottomText = &ui.Label("RaceBottomText", banner, {.offset = {0, -140}, .size = {1300, 80}, .fontSize = 44});
}

void BuildObjective(const UiKit& ui, GameObject& canvas, GameplayManager& hub) {
    if (!hub.ObjectivesTag) {
        GameObject& tag = ui.Panel("ObjectivesTag", canvas,
                                   {.anchor = {0.5f, 1}, .offset = {0, -222}, .size = {900, 60}, .active = false});
        hub.ObjectivesTag = &tag;
        hub.ObjectiveLabel = &ui.Label("ObjectiveLabel", tag, {.size = {880, 56}});
    }
    if (!hub.ScoreNotification) {
        GameObject& bonus = ui.Panel("ScoreNotification", canvas, {.offset = {0, 220}, .size = {700, 100}, .active = false});
        hub.ScoreNotification = &bonus;
        hub.ScoreLabel = &ui.Label("ScoreLabel", bonus, {.size = {680, 90}, .fontSize = 48});
    }
}

void BuildFinishScreen(const UiKit& ui, GameObject& canvas, GameplayManager& hub) {
    // The whole screen at any shape: a 16:9 panel left the HUD showing above and below it at 4:3.
    GameObject& screen = ui.Fill("FinishScreen", canvas, false);
    ui.Picture(screen, "Panel", kCardColor);
    hub.FinishScreen = &screen;
    hub.FinishScribbleText = &ui.Label(
        "FinishScribbleText", screen, {.offset = {0, 250}, .size = {1500, 180}, .fontSize = 140, .color = kHighlightColor});
    hub.FinishMainText = &ui.Label("FinishMainText", screen, {.offset = {0, 90}, .size = {1500, 100}, .fontSize = 70});
    hub.RetryButton = &ui.MakeButton(
        "RetryButton", screen,
        {.caption = "Retry", .offset = {-300, -220}, .size = {480, 140}, .captionSize = kRaceCaption, .active = false},
        "RetryMission", Call(hub, &GameplayManager::RetryMission));
    ui.MakeButton("ContinueButton", screen,
                  {.caption = "Continue", .offset = {300, -220}, .size = {480, 140}, .captionSize = kRaceCaption},
                  "FinishScreenContinue", Call(hub, &GameplayManager::FinishScreenContinue));
}

void BuildLeavePrompt(const UiKit& ui, GameObject& canvas, GameplayManager& hub) {
    // It opens over the pause menu: a backing over the whole screen hides the menu's buttons,
    // and the prompt sits on its own frame in the middle.
    GameObject& popup = ui.Fill("MissionLeavePopup", canvas, false);
    ui.Picture(popup, "Panel", kCardColor);
    ui.Panel("Frame", popup, {.size = {1000, 460}});
    hub.MissionLeavePopup = &popup;
    ui.Label("Label", popup, {.term = "LeaveMissionPrompt", .offset = {0, 110}, .size = {940, 160}, .fontSize = 48});
    ui.MakeButton("LeaveButton", popup,
                  {.caption = "LeaveMission", .offset = {-230, -120}, .size = {400, 130}, .captionSize = kRaceCaption},
                  "LeaveMissionAndRestart", Call(hub, &GameplayManager::LeaveMissionAndRestart));
    ui.MakeButton("StayButton", popup,
                  {.caption = "StayInMission", .offset = {230, -120}, .size = {400, 130}, .captionSize = kRaceCaption},
                  "HideMissionLeavePopup", Hide(popup));
}

void BuildTutorials(const UiKit& ui, GameObject& canvas, GameplayManager& hub) {
    const struct {
        const char* name;
        const char* term;
        ObjectRef GameplayManager::*field;
    } popups[] = {
        {"DeliveryTutorial", "DeliveryTutorialText", &GameplayManager::DeliveryTutorial},
        {"CopSmashTutorial", "CopSmashTutorialText", &GameplayManager::CopSmashTutorial},
    };
    for (const auto& p : popups) {
        GameObject& popup = ui.Panel(p.name, canvas, {.size = {1200, 600}, .active = false});
        ui.Label("Label", popup, {.term = p.term, .offset = {0, 90}, .size = {1120, 320}, .fontSize = 44});
        ui.MakeButton("OkButton", popup,
                      {.caption = "GotIt", .offset = {0, -200}, .size = {420, 130}, .captionSize = kRaceCaption},
                      "HideTutorialPopup", Call(hub, &GameplayManager::HideTutorialPopup));
        hub.*p.field = &popup;
    }
}

// ============================================================================================
// [Places]
// ============================================================================================

// The race read-out down the left, under the corner map: the top row is full (map, rank and
// heat, the buttons, the balance) and the middle belongs to the banners and the countdown. It
// ends above the steering buttons and stays left of the notices at 4:3 too. The speedometer
// sits between the pedals, with the driving controls: it shows whenever the player drives.
void BuildRaceHud(const UiKit& ui, GameObject& canvas, GameplayManager& hub, const RaceSettings& s) {
    GameObject* top = hub.TopArea.Get();
    GameObject& panel = ui.Panel("RacePanel", top ? *top : canvas,
                                 {.anchor = {0, 1}, .offset = {30, -430}, .size = {380, 270}, .active = false});
    const struct {
        const char* caption;
        const char* term;
        const char* value;
        float y;
    } rows[] = {
        {"PositionCaption", "HudPosition", "PositionLabel", 90},
        {"CheckpointCaption", "HudCheckpoints", "CheckpointLabel", 0},
        {"RaceTimeCaption", "HudRaceTime", "RaceTimeLabel", -90},
    };
    Ref<Text> values[3];
    for (int i = 0; i < 3; ++i) {
        const auto& r = rows[i];
        ui.Label(r.caption, panel,
                 {.term = r.term, .offset = {-85, r.y}, .size = {180, 80}, .fontSize = 26, .color = kHighlightColor,
                  .align = TextAnchor::MiddleLeft});
        values[i] = &ui.Label(r.value, panel,
                              {.text = "", .offset = {90, r.y}, .size = {180, 80}, .fontSize = 48,
                               .align = TextAnchor::MiddleRight});
    }

    GameObject* controls = hub.MobileControlsUI.Get();
    GameObject& speedo =
        ui.Panel("Speedometer", controls ? *controls : canvas, {.anchor = {0.5f, 0}, .offset = {0, 40}, .size = {300, 150}});
    speedo.GetComponent<Image>()->raycastTarget = false;
    Text& speed = ui.Label("SpeedLabel", speedo, {.text = "0", .offset = {0, 20}, .size = {300, 100}, .fontSize = 88});
    ui.Label("SpeedUnit", speedo,
             {.term = "HudSpeedUnit", .offset = {0, -52}, .size = {300, 44}, .fontSize = 30, .color = kHighlightColor});

    auto& hud = hub.GetGameObject().AddComponent<RaceHud>();
    hud.gameplayManager = &hub;
    hud.RacePanel = &panel;
    hud.SpeedLabel = &speed;
    hud.PositionLabel = values[0];
    hud.CheckpointLabel = values[1];
    hud.RaceTimeLabel = values[2];
    hud.PositionTerms = s.positionTerms;
    hud.followWindow = s.followWindow;
}

void WirePlaces(World& world, GameObject& canvas, GameplayManager& hub, const CityLayout& city) {
    hub.DeliveryPickups = city.DeliveryPickups;
    hub.DeliveryDropOff = city.DeliveryDropOff;
    hub.DeliveryCopTrigger = city.DeliveryCopTrigger;
    hub.CopSmashSpawnPoints = city.CopSmashSpawnPoints;
    if (GameObject* status = canvas.FindChild("DeliveryStausBase")) hub.DeliveryStausBase = status;

    GameObject& switcher = world.CreateObject("ColliderReset");
    auto& colliders = switcher.AddComponent<ColliderReset>();
    colliders.CollidersForCar = city.walls;
    colliders.CollidersForHelicopter = city.helicopterColliders;
    colliders.parentTransform = city.root;
}

}  // namespace

// ============================================================================================
// [Entry]
// ============================================================================================

void AddRaceObjects(World& world, GameObject& canvas, GameplayManager& hub, const CityLayout& city,
                    const Ref<AudioManager>& audio) {
    const RaceSettings settings = LoadRaceSettings(world);
    hub.countMax = settings.countMax;
    if (hub.raceData.empty()) hub.raceData = city.raceData;
    if (hub.AICars.empty()) hub.AICars = city.AICars;
    for (const RaceData& race : hub.raceData) WireCourse(world, race, hub, audio, settings);
    if (audio)
        for (const VoiceLine& line : settings.voiceLines)
            if (!audio->Has(line.cue)) world.GetLog().Write("OpenWorld: race voice line has no cue " + line.cue);

    const UiKit ui{world};
    BuildCountdown(ui, canvas, hub, settings.countMax);
    BuildBanner(ui, canvas, hub);
    BuildObjective(ui, canvas, hub);
    BuildFinishScreen(ui, canvas, hub);
    BuildLeavePrompt(ui, canvas, hub);
    BuildTutorials(ui, canvas, hub);
    BuildRaceHud(ui, canvas, hub, settings);
    WirePlaces(world, canvas, hub, city);
}

}  // namespace sl::content
