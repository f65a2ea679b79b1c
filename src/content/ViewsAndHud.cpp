// The views' and the HUD's objects in the open world.
//
// Index:
//   [Settings]    data/hud.json
//   [UI helpers]  elements, panels, labels, buttons
//   [Notices]     the four notices and their panel animators
//   [Repair]      the repair point's trigger, its offer and its HUD notice
//   [Dashboard]   nitro bar and icons, drift switch, camera and orbit buttons
//   [Garage]      GarageMainUI and its GarageManager
//   [Popups]      MapMain, PauseMenu and the mission-leave prompt over the HUD
//   [Entry]       AddViewsAndHud and the reference check

#include "content/ViewsAndHud.h"

#include "content/UiKit.h"

#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "audio/AudioManager.h"
#include "garage/GarageManager.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/World.h"
#include "platform/media/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/OWCreditManager.h"
#include "world/GameplayManager.h"
#include "world/HudNotice.h"
#include "world/HudShortcuts.h"
#include "world/NewAnimSpeed.h"
#include "world/NitroGauge.h"
#include "world/NosBarCheck.h"
#include "world/RepairTrigger.h"

namespace sl::content {

namespace {

// ============================================================================================
// [Settings]
// ============================================================================================

struct NoticeTiming {
    std::string clip = "NoticeOpen";
    float length = 0.25f;
    float speed = 1.0f;
    float revSpeed = 1.0f;
    float showTime = 2.0f;
};

struct HudSettings {
    int popupSortOrder = 50;
    NoticeTiming mini, warning{.showTime = 1.5f}, bonus{.length = 0.2f, .showTime = 1.0f};
    int driftOnPreset = NosBarCheck::kDriftPreset;
    int driftOffPreset = 5;
};

void ReadTiming(const nlohmann::json& j, const char* name, NoticeTiming& t) {
    const auto it = j.find(name);
    if (it == j.end()) return;
    t.clip = it->value("clip", t.clip);
    t.length = it->value("length", t.length);
    t.speed = it->value("speed", t.speed);
    t.revSpeed = it->value("revSpeed", t.revSpeed);
    t.showTime = it->value("showTime", t.showTime);
}

HudSettings LoadHudSettings(World& world) {
    HudSettings s;
    const auto path = Localization::DataDir() / "hud.json";
    std::ifstream in(path);
    if (!in) {
        world.GetLog().Write("OpenWorld: cannot read " + path.string() +
                             "; the HUD uses built-in settings");
        return s;
    }
    try {
        const nlohmann::json j = nlohmann::json::parse(in);
        s.popupSortOrder = j.value("popupSortOrder", s.popupSortOrder);
        if (auto it = j.find("notices"); it != j.end()) {
            ReadTiming(*it, "mini", s.mini);
            ReadTiming(*it, "warning", s.warning);
            ReadTiming(*it, "bonus", s.bonus);
        }
        if (auto it = j.find("drift"); it != j.end()) {
            s.driftOnPreset = it->value("on", s.driftOnPreset);
            s.driftOffPreset = it->value("off", s.driftOffPreset);
        }
    } catch (const nlohmann::json::exception& e) {
        world.GetLog().Write("OpenWorld: " + path.string() + ": " + e.what() +
                             "; the HUD uses built-in settings");
        return HudSettings{};
    }
    return s;
}

// ============================================================================================
// [UI helpers]
// ============================================================================================

struct Ui : UiKit {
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
    Text& Term(const std::string& name, GameObject& parent, const std::string& term, Vec2 offset,
               Vec2 size, float fontSize) {
        Text& text = Label(name, parent, offset, size, fontSize);
        text.GetGameObject().AddComponent<LocalizedText>(term);
        return text;
    }
    // A button with a localized caption ("" for none) bound to one operation.
    Button& MakeButton(const std::string& name, GameObject& parent, const std::string& caption,
                       Vec2 anchor, Vec2 offset, Vec2 size, const std::string& operation,
                       std::function<void()> call, bool active = true) {
        GameObject& o = Element(name, parent, anchor, offset, size, active);
        Picture(o, "Button", kButtonColor);
        auto& button = o.AddComponent<Button>();
        if (!caption.empty()) Term("Label", o, caption, {0, 0}, size, 44);
        button.onClick.AddListener(operation, std::move(call));
        return button;
    }
};

// Binds the first button on or under obj to an operation.
void Bind(const ObjectRef& obj, const std::string& operation, std::function<void()> call) {
    if (GameObject* o = obj.Get())
        if (Button* button = o->GetComponentInChildren<Button>(true))
            button->onClick.AddListener(operation, std::move(call));
}

// ============================================================================================
// [Notices]
// ============================================================================================

// A notice that closes itself: it opens with its clip, stays for the show time and closes.
void AddSelfHiding(GameObject& panel, const Ref<Text>& label, const NoticeTiming& t) {
    auto& anim = panel.AddComponent<Animation>();
    anim.AddClip(t.clip, t.length);
    anim.playAutomatically = false;
    auto& animator = panel.AddComponent<NewAnimSpeed>();
    animator.Anim = t.clip;
    animator.Speed = t.speed;
    animator.RevSpeed = t.revSpeed;
    animator.ShowAndOff = true;
    animator.ShowTime = t.showTime;
    panel.AddComponent<HudNotice>().Label = label;
}

void BuildNotices(Ui& ui, GameObject& canvas, GameplayManager& hub, const HudSettings& s) {
    GameObject& generic =
        ui.Panel("GenericNotification", canvas, {0.5f, 1}, {0, -300}, {1100, 120}, false);
    hub.GenericNotification = &generic;
    hub.NotificationText = &ui.Label("NotificationText", generic, {0, 0}, {1060, 100}, 48);
    hub.NotificationText->color = kAccent;
    generic.AddComponent<HudNotice>().Label = hub.NotificationText;

    GameObject& mini = ui.Panel("MiniNotification", canvas, {0.5f, 0}, {0, 330}, {820, 90}, false);
    hub.MiniNotification = &mini;
    hub.MiniNotificationText = &ui.Label("MiniNotificationText", mini, {0, 0}, {790, 80}, 40);
    AddSelfHiding(mini, hub.MiniNotificationText, s.mini);

    GameObject& warning =
        ui.Panel("CopNotification", canvas, {0.5f, 1}, {0, -420}, {820, 90}, false);
    hub.CopNotification = &warning;
    hub.CopNotificationText = &ui.Label("CopNotificationText", warning, {0, 0}, {790, 80}, 40);
    hub.CopNotificationText->color = {1.0f, 0.35f, 0.3f, 1.0f};
    AddSelfHiding(warning, hub.CopNotificationText, s.warning);

    // The race flow may have made the bonus notice already; it gets its animator either way.
    if (!hub.ScoreNotification) {
        GameObject& bonus =
            ui.Panel("ScoreNotification", canvas, {0.5f, 0.5f}, {0, 330}, {700, 100}, false);
        hub.ScoreNotification = &bonus;
        hub.ScoreLabel = &ui.Label("ScoreLabel", bonus, {0, 0}, {680, 90}, 48);
    }
    if (GameObject* bonus = hub.ScoreNotification.Get();
        bonus && !bonus->GetComponent<NewAnimSpeed>())
        AddSelfHiding(*bonus, hub.ScoreLabel, s.bonus);
}

// ============================================================================================
// [Repair]
// ============================================================================================

void BuildRepair(Ui& ui, GameObject& canvas, GameplayManager& hub, const Ref<AudioManager>& audio) {
    GameObject& popup = ui.Panel("RepairPopup", canvas, {0.5f, 0.5f}, {0, 60}, {900, 380}, false);
    hub.RepairPopup = &popup;
    ui.Term("Label", popup, "RepairOffer", {0, 100}, {860, 100}, 50);
    // The rewards add the video repair beside this button.
    Button& paid = ui.MakeButton("PaidRepairButton", popup, "PaidRepair", {0.5f, 0.5f}, {0, -70},
                                 {520, 130}, "PaidRepair", Call(hub, &GameplayManager::PaidRepair));

    GameObject& notice =
        ui.Panel("RepairNotification", canvas, {0.5f, 1}, {0, -520}, {820, 80}, false);
    ui.Term("Label", notice, "RepairNotice", {0, 0}, {790, 70}, 36);
    hub.RepairNotification = &notice;

    if (GameObject* point = hub.RepairPoint.Get()) {
        auto& trigger = point->AddComponent<RepairTrigger>();
        trigger.RepairPopup = &popup;
        trigger.audioManager = audio;
        trigger.gameplayManager = &hub;
        trigger.PaidRepairButton = &paid;
    }
}

// ============================================================================================
// [Dashboard]
// ============================================================================================

void BuildDashboard(Ui& ui, GameObject& canvas, GameplayManager& hub, const HudSettings& s) {
    GameObject* controls = hub.MobileControlsUI.Get();
    GameObject& parent = controls ? *controls : canvas;
    GameObject& dash = ui.Element("DriftOffDashboard", parent, {1, 0}, {-60, 580}, {480, 200});
    auto& check = dash.AddComponent<NosBarCheck>();
    hub.DriftOffDashboard = &check;

    GameObject& barObj = ui.Element("NosFillbar", dash, {0, 1}, {0, 0}, {480, 36});
    Image& bar = ui.Picture(barObj, "NitroBar", {0.2f, 0.6f, 1.0f, 1.0f});
    bar.fillMethod = FillMethod::Horizontal;
    barObj.AddComponent<NitroGauge>();
    check.NosFillbar = &bar;
    GameObject& icons = ui.Element("NOSIcons", dash, {0, 1}, {0, -50}, {480, 60});
    for (int i = 0; i < 3; ++i) {
        GameObject& icon = ui.Element("NOSIcon" + std::to_string(i), icons, {0, 0.5f},
                                      {70.0f * static_cast<float>(i), 0}, {60, 60}, false);
        ui.Picture(icon, "Nitro", {0.2f, 0.6f, 1.0f, 1.0f}).raycastTarget = false;
        check.NOSIcons.push_back(&icon);
    }
    // Each face is the button that switches to the other.
    const Vec2 faceAt{0, 0}, faceSize{300, 90};
    check.DriftOn =
        &ui.MakeButton("DriftOn", dash, "DriftOn", {0, 0}, faceAt, faceSize, "SetSetDriftOff",
                       Call(check, &NosBarCheck::SetSetDriftOff, s.driftOffPreset), false)
             .GetGameObject();
    check.DriftOff =
        &ui.MakeButton("DriftOff", dash, "DriftOff", {0, 0}, faceAt, faceSize, "SetSetDriftOn",
                       Call(check, &NosBarCheck::SetSetDriftOn, s.driftOnPreset))
             .GetGameObject();

    GameObject* top = hub.TopArea.Get();
    GameObject& topParent = top ? *top : canvas;
    Button& camera = ui.MakeButton("CameraButton", topParent, "", {1, 1}, {-160, -30}, {110, 110},
                                   "ToggleCamera", Call(hub, &GameplayManager::ToggleCamera));
    camera.GetComponent<Image>()->sprite = "Camera";
    Button& orbit =
        ui.MakeButton("OrbitButton", topParent, "", {1, 1}, {-290, -30}, {110, 110},
                      "ToggleOrbitCamera", Call(hub, &GameplayManager::ToggleOrbitCamera));
    GameObject& on = ui.Fill("orbitOn", orbit.GetGameObject());
    Image& onImage = ui.Picture(on, "OrbitOn", kAccent);
    onImage.raycastTarget = false;
    GameObject& off = ui.Fill("orbitOff", orbit.GetGameObject());
    Image& offImage = ui.Picture(off, "OrbitOff", {0.5f, 0.5f, 0.5f, 1.0f});
    offImage.raycastTarget = false;
    hub.orbitOn = &onImage;
    hub.orbitOff = &offImage;

    Bind(hub.PauseButton.Object(), "PauseGame", Call(hub, &GameplayManager::PauseGame));
    Bind(hub.CornerMap, "ShowMap", Call(hub, &GameplayManager::ShowMap));
    Bind(hub.DummyMap, "ShowDummyMap", Call(hub, &GameplayManager::ShowDummyMap));
}

// ============================================================================================
// [Garage]
// ============================================================================================

void BuildGarage(Ui& ui, GameObject& canvas, GameplayManager& hub) {
    GameObject& screen = ui.Fill("GarageMainUI", canvas, false);
    auto& garage = screen.AddComponent<GarageManager>();
    hub.GarageMainUI = &screen;
    garage.AllCars = hub.PlayerCars;
    garage.MainCamera = hub.GarageCamera;
    garage.MainMenu = hub.MainMenuScreen;
    garage.RaceCamera = hub.Cam;
    garage.gameplayManager = &hub;
    garage.creditManager = hub.creditsManager;

    GameObject& details = ui.Panel("DetailsMain", screen, {0, 1}, {40, -200}, {560, 160});
    ui.Term("Title", details, "MenuGarage", {0, 0}, {520, 120}, 72).color = kAccent;
    garage.DetailsMain = &details;

    GameObject& credits = ui.Panel("CreditsArea", screen, {1, 1}, {-40, -40}, {420, 160});
    Text& money = ui.Label("GarageMoneyLabel", credits, {0, 35}, {380, 60}, 44, "0");
    Text& gold = ui.Label("GarageGoldLabel", credits, {0, -35}, {380, 60}, 44, "0");
    garage.CreditsArea = &credits;
    if (OWCreditManager* balance = hub.creditsManager.Get()) {
        balance->GarageMoneyLabel = &money;
        balance->GarageGoldLabel = &gold;
    }

    GameObject& browse = ui.Element("MainGarageMenu", screen, {0.5f, 0}, {0, 0}, {1920, 240});
    garage.MainGarageMenu = &browse;
    ui.MakeButton("BackToGameButton", browse, "Back", {0, 0}, {40, 40}, {360, 130}, "BackToGame",
                  Call(garage, &GarageManager::BackToGame));
}

// ============================================================================================
// [Popups]
// ============================================================================================

void BuildMap(Ui& ui, GameObject& popups, GameplayManager& hub) {
    GameObject& map = ui.Fill("MapMain", popups, false);
    ui.Picture(map, "CityMap", {0.85f, 0.87f, 0.9f, 1.0f});
    ui.Term("Title", map, "MapTitle", {0, 460}, {1200, 110}, 72).color = Color::Black();
    ui.MakeButton("CloseMapButton", map, "Close", {1, 1}, {-40, -40}, {300, 120}, "ShowIndicators",
                  Call(hub, &GameplayManager::CloseMap));
    hub.MapMain = &map;
}

void BuildPauseMenu(Ui& ui, GameObject& popups, GameplayManager& hub) {
    GameObject& menu = ui.Fill("PauseMenu", popups, false);
    ui.Picture(menu, "Panel", kPanelColor);
    hub.PauseMenu = &menu;
    ui.Term("Title", menu, "Paused", {0, 380}, {1000, 140}, 96).color = kAccent;

    GameObject& onCall = ui.Panel("OnCallTag", menu, {0.5f, 0.5f}, {0, 250}, {1000, 90}, false);
    ui.Term("Label", onCall, "PauseOnCall", {0, 0}, {960, 80}, 38);
    hub.OnCallTag = &onCall;

    ui.MakeButton("ResumeButton", menu, "Resume", {0.5f, 0.5f}, {0, 110}, {560, 130}, "ResumeGame",
                  Call(hub, &GameplayManager::ResumeGame));
    hub.MainMenuButton =
        &ui.MakeButton("MainMenuButton", menu, "MainMenu", {0.5f, 0.5f}, {0, -40}, {560, 130},
                       "GotoMainMenuFromWorld", Call(hub, &GameplayManager::GotoMainMenuFromWorld));
    Button& music = ui.MakeButton("MusicButton", menu, "", {0.5f, 0.5f}, {0, -190}, {560, 130},
                                  "MuteUnMute", Call(hub, &GameplayManager::MuteUnMute));
    GameObject& mutedFace = ui.Fill("MusicMuteOn", music.GetGameObject(), false);
    ui.Term("Label", mutedFace, "MusicMuted", {0, 0}, {540, 120}, 44);
    GameObject& playingFace = ui.Fill("MusicMuteOff", music.GetGameObject());
    ui.Term("Label", playingFace, "MusicPlaying", {0, 0}, {540, 120}, 44);
    hub.MusicMuteOn = &mutedFace;
    hub.MusicMuteOff = &playingFace;
    ui.MakeButton("ExitButton", menu, "ExitGame", {0.5f, 0.5f}, {0, -340}, {560, 130}, "ExitGame",
                  Call(hub, &GameplayManager::ExitGame));
}

// ============================================================================================
// [Entry]
// ============================================================================================

void Require(World& world, bool present, const char* field) {
    if (!present)
        world.GetLog().Write(std::string("OpenWorld: missing reference GameplayManager.") + field);
}

void CheckViewReferences(World& world, const GameplayManager& h) {
#define SL_REQUIRE(field) Require(world, static_cast<bool>(h.field), #field)
    SL_REQUIRE(GarageMainUI);
    SL_REQUIRE(PauseMenu);
    SL_REQUIRE(OnCallTag);
    SL_REQUIRE(MainMenuButton);
    SL_REQUIRE(MusicMuteOn);
    SL_REQUIRE(MusicMuteOff);
    SL_REQUIRE(MissionLeavePopup);
    SL_REQUIRE(MapMain);
    SL_REQUIRE(CopNotification);
    SL_REQUIRE(CopNotificationText);
    SL_REQUIRE(orbitOn);
    SL_REQUIRE(orbitOff);
    SL_REQUIRE(GenericNotification);
    SL_REQUIRE(NotificationText);
    SL_REQUIRE(MiniNotification);
    SL_REQUIRE(MiniNotificationText);
    SL_REQUIRE(ScoreNotification);
    SL_REQUIRE(ScoreLabel);
    SL_REQUIRE(RepairPopup);
    SL_REQUIRE(RepairPoint);
    SL_REQUIRE(RepairNotification);
    SL_REQUIRE(DriftOffDashboard);
#undef SL_REQUIRE
}

}  // namespace

void AddViewsAndHud(World& world, GameObject& canvas, GameplayManager& hub,
                    const Ref<AudioManager>& audio) {
    const HudSettings settings = LoadHudSettings(world);
    Ui ui{world};
    BuildNotices(ui, canvas, hub, settings);
    BuildRepair(ui, canvas, hub, audio);
    BuildDashboard(ui, canvas, hub, settings);
    BuildGarage(ui, canvas, hub);

    // Over the HUD: the map, the pause menu, and over the pause menu the prompt that its
    // main-menu button shows during a mission.
    GameObject& popups = world.CreateObject("PopupCanvas");
    popups.AddComponent<Canvas>().sortOrder = settings.popupSortOrder;
    popups.AddComponent<RectTransform>().Stretch();
    BuildMap(ui, popups, hub);
    BuildPauseMenu(ui, popups, hub);
    if (GameObject* leave = hub.MissionLeavePopup.Get()) leave->SetParent(&popups, false);

    hub.GetGameObject().AddComponent<HudShortcuts>().gameplayManager = &hub;
    CheckViewReferences(world, hub);
}

}  // namespace sl::content
