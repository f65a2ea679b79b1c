// The open-world scene.
//
// Index:
//   [Settings]       data/world.json
//   [UI helpers]     elements, labels, buttons, panels, overlays
//   [HUD]            MobileControlsUI, TopArea, the delivery read-out
//   [First run]      IntroStarter, IntroUIMain, TapButton, UserDataMain, InitialPlayButton
//   [Main menu]      MainMenuScreen and its MenuManager
//   [Overlays]       Transition, TransitionOnly
//   [Scene]          the city, the camera, the hub, and the reference check

#include "content/OpenWorldScene.h"

#include "content/AdsObjects.h"
#include "content/AudioObjects.h"
#include "content/UiKit.h"

#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "content/MissionCallObjects.h"
#include "content/RaceObjects.h"
#include "content/RewardObjects.h"
#include "content/ViewsAndHud.h"
#include "content/city/CityBuilder.h"
#include "menus/MenuManager.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/World.h"
#include "platform/input/OnScreenButton.h"
#include "platform/media/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/vehicles/Camera.h"
#include "platform/vehicles/CarCamera.h"
#include "platform/vehicles/IndicatorRenderer.h"
#include "platform/vehicles/SplineFollower.h"
#include "progression/OWCreditManager.h"
#include "world/GameplayManager.h"
#include "world/TransitionOverlay.h"

namespace sl::content {

namespace {

// ============================================================================================
// [Settings]
// ============================================================================================

struct WorldSettings {
    std::vector<float> tpsDistance{6.5f, 9.5f};
    std::vector<float> tpsHeight{2.0f, 3.2f};
    float transitionDuration = 0.5f;
    int nameCharacterLimit = 16;
    float overlayFadeIn = 0.25f, overlayHold = 1.25f, overlayFadeOut = 0.5f;
    Color playColor{0.95f, 0.55f, 0.1f, 1.0f};
    Color garageColor{0.15f, 0.55f, 0.95f, 1.0f};
};

Color ReadColor(const nlohmann::json& j, const Color& fallback) {
    if (!j.is_array() || j.size() != 4) return fallback;
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
}

WorldSettings LoadWorldSettings(World& world) {
    WorldSettings s;
    const auto path = Localization::DataDir() / "world.json";
    std::ifstream in(path);
    if (!in) {
        world.GetLog().Write("OpenWorld: cannot read " + path.string() + "; using built-in settings");
        return s;
    }
    try {
        const nlohmann::json j = nlohmann::json::parse(in);
        if (auto it = j.find("cameraPresets"); it != j.end()) {
            s.tpsDistance = it->value("distance", s.tpsDistance);
            s.tpsHeight = it->value("height", s.tpsHeight);
        }
        s.transitionDuration = j.value("transitionDuration", s.transitionDuration);
        s.nameCharacterLimit = j.value("nameCharacterLimit", s.nameCharacterLimit);
        if (auto it = j.find("overlay"); it != j.end()) {
            s.overlayFadeIn = it->value("fadeIn", s.overlayFadeIn);
            s.overlayHold = it->value("hold", s.overlayHold);
            s.overlayFadeOut = it->value("fadeOut", s.overlayFadeOut);
        }
        if (auto it = j.find("menu"); it != j.end()) {
            if (it->contains("playColor")) s.playColor = ReadColor((*it)["playColor"], s.playColor);
            if (it->contains("garageColor")) s.garageColor = ReadColor((*it)["garageColor"], s.garageColor);
        }
    } catch (const nlohmann::json::exception& e) {
        world.GetLog().Write("OpenWorld: " + path.string() + ": " + e.what() + "; using built-in settings");
        return WorldSettings{};
    }
    return s;
}

// ============================================================================================
// [UI helpers]
// ============================================================================================

struct Ui : UiKit {
    // A label showing a localized term.
    Text& Term(const std::string& name, GameObject& parent, const std::string& term, Vec2 anchor,
               Vec2 offset, Vec2 size, float fontSize = 40.0f) {
        GameObject& o = Element(name, parent, anchor, offset, size);
        Text& text = o.AddComponent<Text>();
        text.fontSize = fontSize;
        text.raycastTarget = false;
        o.AddComponent<LocalizedText>(term);
        return text;
    }
    // A label whose text the game sets.
    Text& Label(const std::string& name, GameObject& parent, const std::string& initial, Vec2 anchor,
                Vec2 offset, Vec2 size, float fontSize = 40.0f) {
        GameObject& o = Element(name, parent, anchor, offset, size);
        Text& text = o.AddComponent<Text>(initial);
        text.fontSize = fontSize;
        text.raycastTarget = false;
        return text;
    }
    // A button with a localized caption ("" for none) bound to one operation.
    Button& MakeButton(const std::string& name, GameObject& parent, const std::string& caption,
                       Vec2 anchor, Vec2 offset, Vec2 size, const std::string& operation,
                       std::function<void()> call, bool active = true) {
        GameObject& o = Element(name, parent, anchor, offset, size, active);
        Picture(o, "Button", kButtonColor);
        auto& button = o.AddComponent<Button>();
        if (!caption.empty()) Term("Label", o, caption, {0.5f, 0.5f}, {0, 0}, size);
        if (!operation.empty()) button.onClick.AddListener(operation, std::move(call));
        return button;
    }
};

// ============================================================================================
// [HUD]
// ============================================================================================

void BuildHud(Ui& ui, GameObject& canvas, GameplayManager& hub) {
    GameObject& controls = ui.Fill("MobileControlsUI", canvas, false);
    struct Pedal {
        const char* name;
        InputAction action;
        Vec2 anchor, offset, size;
    };
    const Pedal pedals[] = {
        {"SteerLeftButton", InputAction::SteerLeft, {0, 0}, {60, 60}, {220, 220}},
        {"SteerRightButton", InputAction::SteerRight, {0, 0}, {320, 60}, {220, 220}},
        {"BrakeButton", InputAction::Brake, {1, 0}, {-320, 60}, {200, 220}},
        {"ThrottleButton", InputAction::Throttle, {1, 0}, {-60, 60}, {220, 300}},
        {"HandbrakeButton", InputAction::Handbrake, {1, 0}, {-320, 320}, {200, 150}},
        {"NitroButton", InputAction::Nitro, {1, 0}, {-60, 400}, {220, 150}},
    };
    for (const Pedal& p : pedals) {
        GameObject& o = ui.Element(p.name, controls, p.anchor, p.offset, p.size);
        ui.Picture(o, p.name, kButtonColor);
        o.AddComponent<OnScreenButton>(p.action);
    }

    GameObject& top = ui.Element("TopArea", canvas, {0.5f, 1}, {0, 0}, {1920, 160}, false);
    hub.TopArea = &top;
    hub.MobileControlsUI = &controls;
    // The pause menu's operations belong with the pause menu; the button waits for them.
    hub.PauseButton = &ui.MakeButton("PauseButton", top, "", {1, 1}, {-30, -30}, {110, 110}, "", {});
    hub.PauseButton->GetComponent<Image>()->sprite = "Pause";

    GameObject& cornerMap = ui.Element("CornerMap", top, {0, 1}, {30, -30}, {300, 300});
    ui.Picture(cornerMap, "CornerMap", {1, 1, 1, 0.9f});
    cornerMap.AddComponent<Button>();
    hub.CornerMap = &cornerMap;
    GameObject& dummyMap = ui.Element("DummyMap", top, {0, 1}, {30, -30}, {300, 300});
    ui.Picture(dummyMap, "DummyMap", {0.3f, 0.3f, 0.3f, 0.9f});
    dummyMap.AddComponent<Button>();
    ui.Term("Label", dummyMap, "HudMapLocked", {0.5f, 0.5f}, {0, 0}, {280, 80}, 32);
    hub.DummyMap = &dummyMap;
    GameObject& arrow = ui.Element("MapArrow", top, {0, 1}, {340, -130}, {90, 90});
    ui.Picture(arrow, "MapArrow", kAccent);
    hub.MapArrow = &arrow;

    // The balance read-out, kept current by the credit manager. The manager is a root object of
    // its own, not part of the hidden HUD: it refreshes the labels at the scene's start and is
    // found by its name in every view (garage, menu and first run included).
    GameObject& credits = ui.w.CreateObject(OWCreditManager::kObjectName);
    auto& creditManager = credits.AddComponent<OWCreditManager>();
    creditManager.MoneyLabel = &ui.Label("MoneyLabel", top, "0", {1, 1}, {-180, -30}, {360, 60});
    creditManager.GoldLabel = &ui.Label("GoldLabel", top, "0", {1, 1}, {-180, -95}, {360, 60});
    hub.creditsManager = &creditManager;

    GameObject& delivery = ui.Panel("DeliveryStausBase", canvas, {0.5f, 1}, {0, -180}, {520, 90}, false);
    GameObject& barObj = ui.Element("DeliveryHealthbar", delivery, {0, 0.5f}, {20, 0}, {360, 30});
    auto& bar = ui.Picture(barObj, "Bar", {0.24f, 0.86f, 0.43f, 1});
    bar.fillMethod = FillMethod::Horizontal;
    hub.DeliveryHealthbar = &bar;
    hub.DeliveryHealthLabel = &ui.Label("DeliveryHealthLabel", delivery, "100%", {1, 0.5f}, {-20, 0}, {120, 60});
}

// ============================================================================================
// [First run]
// ============================================================================================

void BuildFirstRun(Ui& ui, GameObject& canvas, GameplayManager& hub, const WorldSettings& s) {
    GameObject& starter = ui.Fill("IntroStarter", canvas, false);
    hub.IntroStarter = &starter;

    GameObject& intro = ui.Fill("IntroUIMain", starter);
    hub.IntroUIMain = &intro;
    Text& title = ui.Term("IntroTitle", intro, "IntroTitle", {0.5f, 0.5f}, {0, 260}, {1400, 160}, 110);
    title.color = kAccent;
    ui.Term("IntroSubtitle", intro, "IntroSubtitle", {0.5f, 0.5f}, {0, 140}, {1400, 80}, 44);
    hub.TapButton = &ui.MakeButton("TapButton", intro, "TapToContinue", {0.5f, 0}, {0, 120}, {620, 120},
                                   "ShowUserMenu", Call(hub, &GameplayManager::ShowUserMenu), false)
                         .GetGameObject();

    GameObject& card = ui.Panel("UserDataMain", starter, {0.5f, 0.5f}, {0, 0}, {900, 520}, false);
    hub.UserDataMain = &card;
    ui.Term("Title", card, "EnterYourName", {0.5f, 1}, {0, -40}, {820, 90}, 54);
    GameObject& fieldObj = ui.Element("UserNameField", card, {0.5f, 0.5f}, {0, 10}, {700, 100});
    ui.Picture(fieldObj, "InputField", {1, 1, 1, 0.95f});
    auto& field = fieldObj.AddComponent<InputField>();
    Text& typed = ui.Label("Text", fieldObj, "", {0.5f, 0.5f}, {0, 0}, {660, 90}, 44);
    typed.color = Color::Black();
    // The hint is a localized term; the field shows it while empty.
    Text& hint = ui.Term("Hint", fieldObj, "UsernameHint", {0.5f, 0.5f}, {0, 0}, {660, 90}, 40);
    hint.color = {0.45f, 0.45f, 0.45f, 1};
    field.textComponent = &typed;
    field.placeholder = &hint;
    field.SetCharacterLimit(s.nameCharacterLimit);
    hub.UserNameField = &field;
    ui.MakeButton("ConfirmButton", card, "Confirm", {0.5f, 0}, {0, 50}, {420, 110}, "SaveUserDetails",
                  Call(hub, &GameplayManager::SaveUserDetails));

    Button& play = ui.MakeButton("InitialPlayButton", canvas, "", {0.5f, 0}, {0, 90}, {640, 150},
                                 "ShowInitialMenu", Call(hub, &GameplayManager::ShowInitialMenu), false);
    Text& ribbon = ui.Term("PlayRibbonText", play.GetGameObject(), "PlayButton", {0.5f, 0.5f}, {0, 0},
                           {620, 130}, 64);
    hub.InitialPlayButton = &play.GetGameObject();
    hub.PlayRibbonText = &ribbon;
}

// ============================================================================================
// [Main menu]
// ============================================================================================

void BuildMainMenu(Ui& ui, GameObject& canvas, GameplayManager& hub, const WorldSettings& s) {
    GameObject& screen = ui.Fill("MainMenuScreen", canvas, false);
    auto& menu = screen.AddComponent<MenuManager>();
    hub.MainMenuScreen = &screen;
    hub.menuManager = &menu;
    menu.gameplayManager = &hub;
    menu.PlayColor = s.playColor;
    menu.GarageColor = s.garageColor;

    GameObject& main = ui.Fill("MainScreen", screen);
    menu.MainScreen = &main;
    struct Choice {
        const char* name;
        const char* term;
        const char* operation;
        void (MenuManager::*op)();
    };
    const Choice choices[] = {
        {"StoryButton", "MenuStory", "SelectStory", &MenuManager::SelectStory},
        {"RankButton", "MenuRank", "SelectRank", &MenuManager::SelectRank},
        {"CustomizeButton", "MenuGarage", "SelectGarage", &MenuManager::SelectGarage},
    };
    for (int i = 0; i < 3; ++i) {
        const Choice& c = choices[i];
        const Vec2 offset{60, 260.0f - 170.0f * static_cast<float>(i)};
        Button& button = ui.MakeButton(c.name, main, c.term, {0, 0.5f}, offset, {460, 140}, c.operation,
                                       Call(menu, c.op));
        GameObject& b = button.GetGameObject();
        GameObject& selector = ui.Element("Selector", b, {0.5f, 0.5f}, {0, 0}, {480, 160}, false);
        ui.Picture(selector, "Selector", kAccent);
        GameObject& ribbon = ui.Element("SelectorRibbon", b, {1, 0.5f}, {40, 0}, {60, 140}, false);
        ui.Picture(ribbon, "Ribbon", kAccent);
        menu.Selectors.push_back(&selector);
        menu.SelectorRibbons.push_back(&ribbon);
        if (i == MenuManager::kStory) menu.StoryButton = &button;
        if (i == MenuManager::kRank) {
            menu.RankButton = &button;
            GameObject& locker = ui.Panel("RankLocker", b, {0.5f, 0.5f}, {0, 0}, {460, 140});
            ui.Term("Label", locker, "Locked", {0.5f, 0.5f}, {0, 0}, {440, 120}, 36);
            menu.RankLocker = &locker;
            GameObject& badge = ui.Element("UndercoverBadge", b, {1, 1}, {-10, -10}, {70, 70}, false);
            ui.Picture(badge, "Badge", {1, 0.25f, 0.25f, 1});
            menu.UndercoverBadge = &badge;
        }
        if (i == MenuManager::kGarage) {
            menu.CustomizeButton = &button;
            GameObject& locker = ui.Panel("GarageLocker", b, {0.5f, 0.5f}, {0, 0}, {460, 140});
            ui.Term("Label", locker, "Locked", {0.5f, 0.5f}, {0, 0}, {440, 120}, 36);
            menu.GarageLocker = &locker;
        }
    }

    Button& action = ui.MakeButton("BottomButton", main, "", {1, 0}, {-80, 80}, {520, 150}, "PlayButton",
                                   Call(menu, &MenuManager::PlayButton), false);
    menu.BottomButton = &action;
    menu.ButtonLabel = &ui.Term("ButtonLabel", action.GetGameObject(), menu.Playstring, {0.5f, 0.5f},
                                {0, 0}, {500, 130}, 58);

    GameObject& prompts = ui.Element("PromptsMain", main, {0.5f, 0}, {0, 260}, {900, 110}, false);
    menu.PromptsMain = &prompts;
    const char* promptTerms[] = {"PromptGarage", "PromptStory", "PromptUndercover"};
    for (int i = 0; i < 3; ++i) {
        GameObject& p = ui.Panel("Prompt" + std::to_string(i), prompts, {0.5f, 0.5f}, {0, 0}, {900, 110}, false);
        ui.Term("Label", p, promptTerms[i], {0.5f, 0.5f}, {0, 0}, {880, 100}, 40);
        menu.Prompts.push_back(&p);
    }

    GameObject& unlock = ui.Panel("UndercoverUnlock", screen, {0.5f, 0.5f}, {0, 0}, {1000, 300}, false);
    ui.Term("Label", unlock, "UndercoverUnlocked", {0.5f, 0.5f}, {0, 0}, {960, 200}, 64);
    auto& unlockAnim = unlock.AddComponent<Animation>();
    unlockAnim.AddClip("UndercoverUnlock", 2.0f);
    unlockAnim.playAutomatically = false;
    menu.UndercoverUnlock = &unlock;
    menu.UndercoverUnlockAnim = &unlockAnim;

    GameObject& notice = ui.Panel("Notification", screen, {0.5f, 0.5f}, {0, -300}, {900, 120}, false);
    ui.Term("Label", notice, "MenuFinishMission", {0.5f, 0.5f}, {0, 0}, {880, 100}, 40);
    menu.Notification = &notice;

    // The settings, controls and credits screens fill these in.
    menu.SettingsScreen = &ui.Fill("SettingsScreen", screen, false);
    menu.ControlsScreen = &ui.Fill("ControlsScreen", screen, false);
    menu.CreditsScreen = &ui.Fill("CreditsScreen", screen, false);
}

// ============================================================================================
// [Overlays]
// ============================================================================================

GameObject& Overlay(Ui& ui, GameObject& canvas, const std::string& name, const WorldSettings& s) {
    GameObject& o = ui.Fill(name, canvas, false);
    ui.Picture(o, "Transition", Color::Black());
    o.AddComponent<CanvasGroup>();
    auto& fade = o.AddComponent<TransitionOverlay>();
    fade.FadeIn = s.overlayFadeIn;
    fade.Hold = s.overlayHold;
    fade.FadeOut = s.overlayFadeOut;
    return o;
}

// ============================================================================================
// [Scene]
// ============================================================================================

void Require(World& world, bool present, const char* field) {
    if (!present) world.GetLog().Write(std::string("OpenWorld: missing reference GameplayManager.") + field);
}

void CheckHub(World& world, const GameplayManager& h) {
#define SL_REQUIRE(field) Require(world, static_cast<bool>(h.field), #field)
    SL_REQUIRE(Cam);
    SL_REQUIRE(SphereFollow);
    SL_REQUIRE(GarageSpawn);
    SL_REQUIRE(Garage);
    SL_REQUIRE(GarageCamera);
    SL_REQUIRE(MenuCamera);
    SL_REQUIRE(GarageText);
    SL_REQUIRE(GarageAnim);
    SL_REQUIRE(MainMenuScreen);
    SL_REQUIRE(IntroStarter);
    SL_REQUIRE(IntroUIMain);
    SL_REQUIRE(UserDataMain);
    SL_REQUIRE(TapButton);
    SL_REQUIRE(Transition);
    SL_REQUIRE(TransitionOnly);
    SL_REQUIRE(InitialPlayButton);
    SL_REQUIRE(PlayRibbonText);
    SL_REQUIRE(MobileControlsUI);
    SL_REQUIRE(TopArea);
    SL_REQUIRE(PauseButton);
    SL_REQUIRE(CornerMap);
    SL_REQUIRE(DummyMap);
    SL_REQUIRE(MapArrow);
    SL_REQUIRE(Garagepoint);
    SL_REQUIRE(HudIndicator);
    SL_REQUIRE(DeliveryHealthLabel);
    SL_REQUIRE(DeliveryHealthbar);
    SL_REQUIRE(UserNameField);
    SL_REQUIRE(menuManager);
    SL_REQUIRE(creditsManager);
#undef SL_REQUIRE
    Require(world, !h.PlayerCars.empty(), "PlayerCars");
    Require(world, !h.PlayerStartSpawns.empty(), "PlayerStartSpawns");
    Require(world, h.SideMissionPoints.size() == 3, "SideMissionPoints");
    for (const auto& car : h.PlayerCars) Require(world, static_cast<bool>(car), "PlayerCars[]");
    for (const auto& p : h.PlayerStartSpawns) Require(world, static_cast<bool>(p), "PlayerStartSpawns[]");
}

}  // namespace

void BuildOpenWorldScene(World& world) {
    const WorldSettings settings = LoadWorldSettings(world);
    const CityLayout city = BuildCity(world);
    Ui ui{world};

    // The hub comes first so every builder below can wire it; it wakes with the rest when the
    // scene's build ends.
    GameObject& hubObj = world.CreateObject("GameplayManager");
    auto& hub = hubObj.AddComponent<GameplayManager>();
    hub.TPSDistance = settings.tpsDistance;
    hub.TPSHeight = settings.tpsHeight;
    hub.transitionDuration = settings.transitionDuration;

    // ---- From the city ----------------------------------------------------------------------
    hub.PlayerCars = city.PlayerCars;
    hub.PlayerStartSpawns = city.PlayerStartSpawns;
    hub.GarageSpawn = city.GarageSpawn;
    hub.Garage = city.Garage;
    hub.GarageCamera = city.GarageCamera;
    hub.MenuCamera = city.MenuCamera;
    hub.GarageText = city.GarageText;
    hub.GarageAnim = city.GarageAnim;
    hub.SphereFollow = city.SphereFollow;
    hub.Garagepoint = city.Garagepoint;
    hub.SideMissionPoints = city.SideMissionPoints;
    hub.RepairPoint = city.RepairPoint;
    hub.raceData = city.raceData;
    hub.AICars = city.AICars;

    // ---- The world camera: it rides the fly-over until the garage reveal detaches it --------
    GameObject& camObj = world.CreateObject("Cam");
    camObj.AddComponent<Camera>();
    auto& cam = camObj.AddComponent<CarCamera>();
    hub.Cam = &cam;
    if (GameObject* mount = city.FlyOverCameraMount.Get())
        cam.AttachTo(mount);
    else if (city.SphereFollow)
        cam.AttachTo(&city.SphereFollow->GetGameObject());

    // ---- UI ---------------------------------------------------------------------------------
    GameObject& canvasObj = world.CreateObject("Canvas");
    canvasObj.AddComponent<Canvas>();
    canvasObj.AddComponent<RectTransform>().Stretch();
    auto& indicators = canvasObj.AddComponent<IndicatorRenderer>();
    hub.HudIndicator = &indicators;
    BuildHud(ui, canvasObj, hub);
    BuildFirstRun(ui, canvasObj, hub, settings);
    BuildMainMenu(ui, canvasObj, hub, settings);
    // The cue player and the music player come first: the race, the views and the HUD play
    // their cues through it.
    const AudioObjects audio = AddAudioObjects(world, canvasObj);
    hub.musicPlayer = audio.musicPlayer;
    AddRaceObjects(world, canvasObj, hub, city, audio.audioManager);
    AddViewsAndHud(world, canvasObj, hub, audio.audioManager);
    // The connectivity probe watches the network while the player is in the world.
    AddConnectionCheck(world, LoadAdsData(world));
    AddMissionCallObjects(world, canvasObj, hub, city, audio.audioManager);
    AddRewardObjects(world, canvasObj, hub);

    // Overlays draw over everything else.
    GameObject& overlayCanvas = world.CreateObject("TransitionCanvas");
    overlayCanvas.AddComponent<Canvas>().sortOrder = 100;
    overlayCanvas.AddComponent<RectTransform>().Stretch();
    hub.Transition = &Overlay(ui, overlayCanvas, "Transition", settings);
    hub.TransitionOnly = &Overlay(ui, overlayCanvas, "TransitionOnly", settings);

    CheckHub(world, hub);
}

}  // namespace sl::content
