// The race flow's objects in the open world.
//
// Index:
//   [Settings]    data/race.json
//   [UI helpers]  panels, labels, buttons
//   [Courses]     the chain's triggers and each course's AI finish
//   [HUD]         countdown, banner, objective, bonus notice, finish screen, leave prompt,
//                 tutorials
//   [Places]      delivery and cop-smash places, the collider switch
//   [Entry]       AddRaceObjects and the reference check

#include "content/RaceObjects.h"

#include "content/UiKit.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "audio/AudioManager.h"
#include "content/city/CityLayout.h"
#include "missions/CheckpointTrigger.h"
#include "missions/ColliderReset.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/World.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/RectTransform.h"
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
};

RaceSettings LoadRaceSettings(World& world) {
    RaceSettings s;
    const auto path = Localization::DataDir() / "race.json";
    std::ifstream in(path);
    if (!in) {
        world.GetLog().Write("OpenWorld: cannot read " + path.string() + "; races use built-in settings");
        return s;
    }
    try {
        const nlohmann::json j = nlohmann::json::parse(in);
        s.countMax = j.value("countMax", s.countMax);
        s.aiFinishDepth = j.value("aiFinishDepth", s.aiFinishDepth);
        if (auto it = j.find("voiceLines"); it != j.end())
            for (const auto& line : *it) s.voiceLines.push_back({line.at("checkpoint").get<int>(), line.at("cue").get<std::string>()});
    } catch (const nlohmann::json::exception& e) {
        world.GetLog().Write("OpenWorld: " + path.string() + ": " + e.what() + "; races use built-in settings");
        return RaceSettings{};
    }
    return s;
}

// ============================================================================================
// [UI helpers]
// ============================================================================================

const Color kPanelColor{0.04f, 0.05f, 0.08f, 0.88f};
const Color kButtonColor{0.18f, 0.2f, 0.26f, 0.95f};
const Color kAccent{1.0f, 0.69f, 0.0f, 1.0f};

// The shared kit plus this builder's own shapes of label and button.
struct Ui : UiKit {
    GameObject& Panel(const std::string& name, GameObject& parent, Vec2 anchor, Vec2 offset, Vec2 size,
                      bool active = true) {
        GameObject& o = Element(name, parent, anchor, offset, size, active);
        auto& image = o.AddComponent<Image>();
        image.sprite = "Panel";
        image.color = kPanelColor;
        return o;
    }
    // A label whose text the game sets.
    Text& Label(const std::string& name, GameObject& parent, Vec2 offset, Vec2 size, float fontSize,
                const std::string& initial = {}) {
        GameObject& o = Element(name, parent, {0.5f, 0.5f}, offset, size);
        Text& text = o.AddComponent<Text>(initial);
        text.fontSize = fontSize;
        text.raycastTarget = false;
        return text;
    }
    // A label showing a localized term.
    Text& Term(const std::string& name, GameObject& parent, const std::string& term, Vec2 offset, Vec2 size,
               float fontSize) {
        Text& text = Label(name, parent, offset, size, fontSize);
        text.GetGameObject().AddComponent<LocalizedText>(term);
        return text;
    }
    Button& MakeButton(const std::string& name, GameObject& parent, const std::string& caption, Vec2 offset,
                       Vec2 size, const std::string& operation, std::function<void()> call, bool active = true) {
        GameObject& o = Element(name, parent, {0.5f, 0.5f}, offset, size, active);
        auto& image = o.AddComponent<Image>();
        image.sprite = "Button";
        image.color = kButtonColor;
        auto& button = o.AddComponent<Button>();
        Term("Label", o, caption, {0, 0}, size, 48);
        button.onClick.AddListener(operation, std::move(call));
        return button;
    }
};

// A hub operation behind a weak reference: a click after the scene went away does nothing.
std::function<void()> Call(GameplayManager& hub, void (GameplayManager::*op)()) {
    return [ref = Ref<GameplayManager>(&hub), op] {
        if (GameplayManager* h = ref.Get()) (h->*op)();
    };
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

// The chain's checkpoints report to the hub; the finish beside them, under the course's
// indicators, is live for the whole race and only watches for the AI.
void WireCourse(World& world, const RaceData& race, GameplayManager& hub, const Ref<AudioManager>& audio,
                const RaceSettings& s) {
    const auto n = static_cast<int>(race.CheckpointTriggers.size());
    for (int i = 0; i < n; ++i) {
        GameObject* gate = race.CheckpointTriggers[static_cast<size_t>(i)].Get();
        if (!gate) continue;
        CheckpointTrigger& trigger = AddTrigger(*gate, hub, audio);
        trigger.isLast = i == n - 1;
        for (const VoiceLine& line : s.voiceLines) {
            if ((line.checkpoint >= 0 ? line.checkpoint : n + line.checkpoint) != i) continue;
            trigger.HasAudio = true;
            trigger.AudioToPlay = line.cue;
        }
    }

    GameObject* finish = race.LastCheckpoint();
    GameObject* indicators = race.RaceIndicators.Get();
    if (!finish || !indicators) return;
    GameObject& aiFinish = world.CreateObject("AIFinish", indicators);
    aiFinish.GetTransform().SetPositionAndRotation(finish->GetTransform().GetPosition(),
                                                   finish->GetTransform().GetRotation());
    aiFinish.SetLayer(finish->GetLayer());
    Vec3 size{18, 6, s.aiFinishDepth};
    Vec3 center{0, 3, 0};
    if (const auto* gateBox = finish->GetComponent<BoxCollider>()) {
        size = {gateBox->GetSize().x, gateBox->GetSize().y, std::max(gateBox->GetSize().z, s.aiFinishDepth)};
        center = gateBox->GetCenter();
    }
    auto& box = aiFinish.AddComponent<BoxCollider>(size);
    box.SetCenter(center);
    box.SetTrigger(true);
    CheckpointTrigger& trigger = AddTrigger(aiFinish, hub, audio);
    trigger.AICheck = true;
    trigger.isLast = true;
}

// ============================================================================================
// [HUD]
// ============================================================================================

void BuildCountdown(Ui& ui, GameObject& canvas, GameplayManager& hub, int countMax) {
    GameObject& group = ui.Element("CountDownUI", canvas, {0.5f, 0.5f}, {0, 120}, {600, 400});
    hub.CountDownUI.clear();
    for (int i = 0; i <= countMax; ++i) {
        GameObject& panel = ui.Element("CountDown" + std::to_string(i), group, {0.5f, 0.5f}, {0, 0}, {600, 400}, false);
        Text& text = i == 0 ? ui.Term("Label", panel, "CountdownGo", {0, 0}, {600, 400}, 260)
                            : ui.Label("Label", panel, {0, 0}, {600, 400}, 320, std::to_string(i));
        text.color = kAccent;
        hub.CountDownUI.push_back(&panel);
    }
}

void BuildBanner(Ui& ui, GameObject& canvas, GameplayManager& hub) {
    GameObject& banner = ui.Panel("RaceInfoMainUI", canvas, {0.5f, 0.5f}, {0, 180}, {1400, 420}, false);
    hub.RaceInfoMainUI = &banner;
    hub.RaceInfoScribbleText = &ui.Label("RaceInfoScribbleText", banner, {0, 110}, {1300, 150}, 120);
    hub.RaceInfoScribbleText->color = kAccent;
    hub.RaceInfoText = &ui.Label("RaceInfoText", banner, {0, -20}, {1300, 90}, 64);
    hub.RaceBottomText = &ui.Label("RaceBottomText", banner, {0, -140}, {1300, 80}, 44);
}

void BuildObjective(Ui& ui, GameObject& canvas, GameplayManager& hub) {
    if (!hub.ObjectivesTag) {
        GameObject& tag = ui.Panel("ObjectivesTag", canvas, {0.5f, 1}, {0, -190}, {900, 90}, false);
        hub.ObjectivesTag = &tag;
        hub.ObjectiveLabel = &ui.Label("ObjectiveLabel", tag, {0, 0}, {880, 80}, 40);
    }
    if (!hub.ScoreNotification) {
        GameObject& bonus = ui.Panel("ScoreNotification", canvas, {0.5f, 0.5f}, {0, 330}, {700, 100}, false);
        hub.ScoreNotification = &bonus;
        hub.ScoreLabel = &ui.Label("ScoreLabel", bonus, {0, 0}, {680, 90}, 48);
    }
}

void BuildFinishScreen(Ui& ui, GameObject& canvas, GameplayManager& hub) {
    GameObject& screen = ui.Panel("FinishScreen", canvas, {0.5f, 0.5f}, {0, 0}, {1920, 1080}, false);
    hub.FinishScreen = &screen;
    hub.FinishScribbleText = &ui.Label("FinishScribbleText", screen, {0, 250}, {1500, 180}, 140);
    hub.FinishScribbleText->color = kAccent;
    hub.FinishMainText = &ui.Label("FinishMainText", screen, {0, 90}, {1500, 100}, 70);
    hub.RetryButton = &ui.MakeButton("RetryButton", screen, "Retry", {-300, -220}, {480, 140}, "RetryMission",
                                     Call(hub, &GameplayManager::RetryMission), false);
    ui.MakeButton("ContinueButton", screen, "Continue", {300, -220}, {480, 140}, "FinishScreenContinue",
                  Call(hub, &GameplayManager::FinishScreenContinue));
}

void BuildLeavePrompt(Ui& ui, GameObject& canvas, GameplayManager& hub) {
    GameObject& popup = ui.Panel("MissionLeavePopup", canvas, {0.5f, 0.5f}, {0, 0}, {1000, 460}, false);
    hub.MissionLeavePopup = &popup;
    ui.Term("Label", popup, "LeaveMissionPrompt", {0, 110}, {940, 160}, 48);
    ui.MakeButton("LeaveButton", popup, "LeaveMission", {-230, -120}, {400, 130}, "LeaveMissionAndRestart",
                  Call(hub, &GameplayManager::LeaveMissionAndRestart));
    ui.MakeButton("StayButton", popup, "StayInMission", {230, -120}, {400, 130}, "HideMissionLeavePopup",
                  [ref = ObjectRef(&popup)] {
                      if (GameObject* p = ref.Get()) p->SetActive(false);
                  });
}

void BuildTutorials(Ui& ui, GameObject& canvas, GameplayManager& hub) {
    const struct {
        const char* name;
        const char* term;
        ObjectRef GameplayManager::*field;
    } popups[] = {
        {"DeliveryTutorial", "DeliveryTutorialText", &GameplayManager::DeliveryTutorial},
        {"CopSmashTutorial", "CopSmashTutorialText", &GameplayManager::CopSmashTutorial},
    };
    for (const auto& p : popups) {
        GameObject& popup = ui.Panel(p.name, canvas, {0.5f, 0.5f}, {0, 0}, {1200, 600}, false);
        ui.Term("Label", popup, p.term, {0, 90}, {1120, 320}, 44);
        ui.MakeButton("OkButton", popup, "GotIt", {0, -200}, {420, 130}, "HideTutorialPopup",
                      Call(hub, &GameplayManager::HideTutorialPopup));
        hub.*p.field = &popup;
    }
}

// ============================================================================================
// [Places]
// ============================================================================================

void WirePlaces(World& world, GameObject& canvas, GameplayManager& hub, const CityLayout& city) {
    hub.DeliveryPickups = city.DeliveryPickups;
    hub.DeliveryDropOff = city.DeliveryDropOff;
    hub.DeliveryCopTrigger = city.DeliveryCopTrigger;
    hub.CopSmashSpawnPoints = city.CopSmashSpawnPoints;
    if (GameObject* status = canvas.FindChild("DeliveryStausBase")) hub.DeliveryStausBase = status;

    GameObject& switcher = world.CreateObject("ColliderReset");
    auto& colliders = switcher.AddComponent<ColliderReset>();
    colliders.CollidersForCar = city.walls;
    colliders.parentTransform = city.root;
}

// ============================================================================================
// [Entry]
// ============================================================================================

void Require(World& world, bool present, const std::string& field) {
    if (!present) world.GetLog().Write("OpenWorld: missing reference GameplayManager." + field);
}

void CheckRaceReferences(World& world, const GameplayManager& h) {
#define SL_REQUIRE(field) Require(world, static_cast<bool>(h.field), #field)
    SL_REQUIRE(RaceInfoMainUI);
    SL_REQUIRE(RaceInfoText);
    SL_REQUIRE(RaceInfoScribbleText);
    SL_REQUIRE(RaceBottomText);
    SL_REQUIRE(ObjectivesTag);
    SL_REQUIRE(ObjectiveLabel);
    SL_REQUIRE(ScoreNotification);
    SL_REQUIRE(ScoreLabel);
    SL_REQUIRE(FinishScreen);
    SL_REQUIRE(FinishMainText);
    SL_REQUIRE(FinishScribbleText);
    SL_REQUIRE(RetryButton);
    SL_REQUIRE(MissionLeavePopup);
    SL_REQUIRE(DeliveryTutorial);
    SL_REQUIRE(CopSmashTutorial);
    SL_REQUIRE(DeliveryStausBase);
#undef SL_REQUIRE
    Require(world, !h.raceData.empty(), "raceData");
    Require(world, !h.AICars.empty(), "AICars");
    Require(world, static_cast<int>(h.CountDownUI.size()) == h.countMax + 1, "CountDownUI");
    for (size_t i = 0; i < h.raceData.size(); ++i)
        for (const std::string& missing : h.raceData[i].MissingReferences())
            Require(world, false, "raceData[" + std::to_string(i) + "]." + missing);
    for (size_t i = 0; i < h.AICars.size(); ++i)
        Require(world, static_cast<bool>(h.AICars[i]), "AICars[" + std::to_string(i) + "]");
}

}  // namespace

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

    Ui ui{world};
    BuildCountdown(ui, canvas, hub, settings.countMax);
    BuildBanner(ui, canvas, hub);
    BuildObjective(ui, canvas, hub);
    BuildFinishScreen(ui, canvas, hub);
    BuildLeavePrompt(ui, canvas, hub);
    BuildTutorials(ui, canvas, hub);
    WirePlaces(world, canvas, hub, city);
    CheckRaceReferences(world, hub);
}

}  // namespace sl::content
