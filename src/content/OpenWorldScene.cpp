// The open-world scene.
//
// Index:
//   [Settings]       data/world.json
//   [HUD]            MobileControlsUI, TopArea, the delivery read-out
//   [First run]      IntroStarter, IntroUIMain, TapButton, UserDataMain, InitialPlayButton
//   [Main menu]      MainMenuScreen and its MenuManager
//   [Overlays]       Transition, TransitionOnly
//   [Scene]          the city, the camera, the hub, and the reference check

#include "content/OpenWorldScene.h"

#include "career/CareerHub.h"
#include "career/GameManager.h"
#include "content/AdsObjects.h"
#include "content/AudioObjects.h"
#include "content/UiKit.h"

#include <string>

#include "content/EMPObjects.h"
#include "content/MapObjects.h"
#include "content/MissionCallObjects.h"
#include "content/CopSmashObjects.h"
#include "content/PoliceObjects.h"
#include "content/PoliceHeliObjects.h"
#include "content/ProfileNotice.h"
#include "content/RaceObjects.h"
#include "content/RouteObjects.h"
#include "content/RewardObjects.h"
#include "content/ViewsAndHud.h"
#include "content/DrivingControls.h"
#include "content/MenuScreens.h"
#include "content/city/CityBuilder.h"
#include "menus/ControlLoader.h"
#include "menus/FreeLookInput.h"
#include "menus/GameLanguage.h"
#include "menus/GetControls.h"
#include "menus/MenuManager.h"
#include "platform/DataFile.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/ReferenceCheck.h"
#include "platform/World.h"
#include "platform/input/OnScreenButton.h"
#include "platform/media/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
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

// A locked entry's cover hides the entry's own caption under it, so it is opaque.
const Color kLockerColor{kPanelColor.r, kPanelColor.g, kPanelColor.b, 1.0f};


// ============================================================================================
// [Settings]
// ============================================================================================

struct WorldSettings {
    std::vector<float> tpsDistance{6.5f, 9.5f};
    std::vector<float> tpsHeight{2.0f, 3.2f};
    float transitionDuration = 0.5f;
    int nameCharacterLimit = 16;
    float overlayFadeIn = 0.25f, overlayHold = 1.25f, overlayFadeOut = 0.5f;
    Color playColor = kActionColor;
    Color garageColor{0.15f, 0.55f, 0.95f, 1.0f};
};

WorldSettings LoadWorldSettings(World& world) {
    WorldSettings s;
    const DataFile file = DataFile::Read(Localization::DataDir() / "world.json", world.GetLog(), "OpenWorld",
                                         "using built-in settings");
    const DataNode j = file.Root();
    const DataNode presets = j.Section("cameraPresets");
    s.tpsDistance = presets.Numbers("distance", s.tpsDistance, 0.1f, 100.0f);
    s.tpsHeight = presets.Numbers("height", s.tpsHeight, 0.0f, 50.0f);
    s.transitionDuration = j.Number("transitionDuration", s.transitionDuration, 0.0f, 10.0f);
    s.nameCharacterLimit = j.Int("nameCharacterLimit", s.nameCharacterLimit, 0, 100);
    const DataNode overlay = j.Section("overlay");
    s.overlayFadeIn = overlay.Number("fadeIn", s.overlayFadeIn, 0.0f, 10.0f);
    s.overlayHold = overlay.Number("hold", s.overlayHold, 0.0f, 10.0f);
    s.overlayFadeOut = overlay.Number("fadeOut", s.overlayFadeOut, 0.0f, 10.0f);
    const DataNode menu = j.Section("menu");
    s.playColor = menu.Colour("playColor", s.playColor);
    s.garageColor = menu.Colour("garageColor", s.garageColor);
    return s;
}

// ============================================================================================
// [HUD]
// ============================================================================================

void BuildHud(const UiKit& ui, GameObject& canvas, GameplayManager& hub) {
    GameObject& controls = ui.Fill("MobileControlsUI", canvas, false);
    std::vector<GameObject*> pedals;
    for (const DrivingControl& p : kDrivingControls) {
        GameObject& o = ui.Picture(p.name, controls,
                                   {.sprite = p.sprite, .anchor = p.anchor, .offset = p.offset, .size = p.size,
                                    .color = kButtonColor})
                            .GetGameObject();
        o.AddComponent<OnScreenButton>(p.action);
        pedals.push_back(&o);
    }
    // The steering method decides which of them show; the saved layout where they stand.
    auto& method = controls.AddComponent<GetControls>();
    method.LRButtons = {pedals[kSteerLeft], pedals[kSteerRight]};
    method.BrakeOnLeft = pedals[kBrakeLeft];
    method.BrakeOnRight = pedals[kBrakeRight];
    method.AccelButton = pedals[kThrottle];
    auto& loader = controls.AddComponent<ControlLoader>();
    for (GameObject* o : pedals) loader.uiElements.push_back(o->GetComponent<RectTransform>());

    // The top bar spans the screen's width, so its corners are the screen's at 4:3 too.
    GameObject& top = ui.Element("TopArea", canvas, {0.5f, 1}, {0, 0}, {0, 160}, false);
    top.GetComponent<RectTransform>()->anchorMin = {0, 1};
    top.GetComponent<RectTransform>()->anchorMax = {1, 1};
    hub.TopArea = &top;
    hub.MobileControlsUI = &controls;
    // The pause menu's operations belong with the pause menu; the button waits for them.
    hub.PauseButton = &ui.MakeButton("PauseButton", top,
                                     {.anchor = {1, 1}, .offset = {-30, -30}, .size = {110, 110}, .sprite = "Pause"});

    GameObject& cornerMap = ui.Picture("CornerMap", top,
                                       {.sprite = "CornerMap",
                                        .anchor = {0, 1},
                                        .offset = {30, -30},
                                        .size = {300, 300},
                                        .color = {1, 1, 1, 0.9f}})
                                .GetGameObject();
    ui.AddButton(cornerMap);
    hub.CornerMap = &cornerMap;
    GameObject& dummyMap = ui.Picture("DummyMap", top,
                                      {.sprite = "DummyMap",
                                       .anchor = {0, 1},
                                       .offset = {30, -30},
                                       .size = {300, 300},
                                       .color = {0.3f, 0.3f, 0.3f, 0.9f}})
                               .GetGameObject();
    ui.AddButton(dummyMap);
    ui.Label("Label", dummyMap, {.term = "HudMapLocked", .size = {280, 80}, .fontSize = 32});
    hub.DummyMap = &dummyMap;
    hub.MapArrow = &ui.Picture("MapArrow", top,
                               {.sprite = "MapArrow",
                                .anchor = {0, 1},
                                .offset = {340, -130},
                                .size = {90, 90},
                                .color = kHighlightColor})
                        .GetGameObject();

    // The balance read-out, kept current by the credit manager. The manager is a root object of
    // its own, not part of the hidden HUD: it refreshes the labels at the scene's start and is
    // found by its name in every view (garage, menu and first run included).
    GameObject& credits = ui.w.CreateObject(OWCreditManager::kObjectName);
    auto& creditManager = credits.AddComponent<OWCreditManager>();
    // It sits under the top bar's buttons, on a backing of its own over the city; narrow enough to
    // stay clear of the objective banner at 4:3. A banknote and a coin tell the two apart.
    GameObject& balance = ui.Panel("BalanceArea", top, {.anchor = {1, 1}, .offset = {-30, -178}, .size = {300, 118}});
    balance.GetComponent<Image>()->raycastTarget = false;
    ui.Picture("MoneyIcon", balance,
               {.sprite = "Money", .anchor = {0, 1}, .offset = {12, -4}, .size = {50, 50}, .raycastTarget = false});
    ui.Picture("GoldIcon", balance,
               {.sprite = "Gold", .anchor = {0, 0}, .offset = {12, 4}, .size = {50, 50}, .raycastTarget = false});
    creditManager.MoneyLabel = &ui.Label("MoneyLabel", balance,
                                         {.text = "0", .anchor = {1, 1}, .offset = {-14, 0}, .size = {220, 59},
                                          .align = TextAnchor::MiddleRight});
    creditManager.GoldLabel = &ui.Label("GoldLabel", balance,
                                        {.text = "0", .anchor = {1, 0}, .offset = {-14, 0}, .size = {220, 59},
                                         .color = kHighlightColor, .align = TextAnchor::MiddleRight});
    hub.creditsManager = &creditManager;

    // The delivery car's health, in the left column under the corner map (the race read-out's
    // place in races), clear of the objective banner; the pursuit read-out sits under it.
    GameObject& delivery = ui.Panel("DeliveryStausBase", canvas,
                                    {.anchor = {0, 1}, .offset = {30, -350}, .size = {380, 90}, .active = false});
    Image& bar = ui.Picture("DeliveryHealthbar", delivery,
                            {.sprite = "Bar",
                             .anchor = {0, 0.5f},
                             .offset = {16, 0},
                             .size = {220, 30},
                             .color = {0.24f, 0.86f, 0.43f, 1}});
    bar.fillMethod = FillMethod::Horizontal;
    hub.DeliveryHealthbar = &bar;
    hub.DeliveryHealthLabel = &ui.Label("DeliveryHealthLabel", delivery,
                                        {.text = "100%", .anchor = {1, 0.5f}, .offset = {-12, 0}, .size = {120, 60}});
}

// ============================================================================================
// [First run]
// ============================================================================================

// The first run's buttons and the menu's choices carry the smaller caption of the front screens.
constexpr float kFrontCaption = 40.0f;

void BuildFirstRun(const UiKit& ui, GameObject& canvas, GameplayManager& hub, const WorldSettings& s) {
    GameObject& starter = ui.Fill("IntroStarter", canvas, false);
    hub.IntroStarter = &starter;

    GameObject& intro = ui.Fill("IntroUIMain", starter);
    hub.IntroUIMain = &intro;
    ui.Label("IntroTitle", intro,
             {.term = "IntroTitle", .offset = {0, 260}, .size = {1400, 160}, .fontSize = 110, .color = kHighlightColor});
    ui.Label("IntroSubtitle", intro, {.term = "IntroSubtitle", .offset = {0, 140}, .size = {1400, 80}, .fontSize = 44});
    hub.TapButton = &ui.MakeButton("TapButton", intro,
                                   {.caption = "TapToContinue",
                                    .anchor = {0.5f, 0},
                                    .offset = {0, 120},
                                    .size = {620, 120},
                                    .captionSize = kFrontCaption,
                                    .active = false},
                                   "ShowUserMenu", Call(hub, &GameplayManager::ShowUserMenu))
                         .GetGameObject();

    GameObject& card = ui.Panel("UserDataMain", starter, {.size = {900, 520}, .active = false});
    hub.UserDataMain = &card;
    ui.Label("Title", card,
             {.term = "EnterYourName", .anchor = {0.5f, 1}, .offset = {0, -40}, .size = {820, 90}, .fontSize = 54});
    GameObject& fieldObj =
        ui.Picture("UserNameField", card,
                   {.sprite = "InputField", .offset = {0, 10}, .size = {700, 100}, .color = {1, 1, 1, 0.95f}})
            .GetGameObject();
    auto& field = fieldObj.AddComponent<InputField>();
    Text& typed = ui.Label("Text", fieldObj, {.size = {660, 90}, .fontSize = 44, .color = Color::Black()});
    // The hint is a localized term; the field shows it while empty.
    Text& hint = ui.Label("Hint", fieldObj, {.term = "UsernameHint", .size = {660, 90}, .color = {0.45f, 0.45f, 0.45f, 1}});
    field.textComponent = &typed;
    field.placeholder = &hint;
    field.SetCharacterLimit(s.nameCharacterLimit);
    hub.UserNameField = &field;
    ui.MakeButton("ConfirmButton", card,
                  {.caption = "Confirm", .anchor = {0.5f, 0}, .offset = {0, 50}, .size = {420, 110}, .captionSize = kFrontCaption},
                  "SaveUserDetails", Call(hub, &GameplayManager::SaveUserDetails));

    Button& play = ui.MakeButton("InitialPlayButton", canvas,
                                 {.anchor = {0.5f, 0}, .offset = {0, 90}, .size = {640, 150}, .active = false},
                                 "ShowInitialMenu", Call(hub, &GameplayManager::ShowInitialMenu));
    Text& ribbon = ui.Label("PlayRibbonText", play.GetGameObject(), {.term = "PlayButton", .size = {620, 130}, .fontSize = 64});
    hub.InitialPlayButton = &play.GetGameObject();
    hub.PlayRibbonText = &ribbon;
}

// ============================================================================================
// [Main menu]
// ============================================================================================

void BuildMainMenu(const UiKit& ui, GameObject& canvas, GameplayManager& hub, const WorldSettings& s) {
    GameObject& screen = ui.Fill("MainMenuScreen", canvas, false);
    auto& menu = screen.AddComponent<MenuManager>();
    hub.MainMenuScreen = &screen;
    hub.menuManager = &menu;
    menu.gameplayManager = &hub;
    menu.PlayerCars = hub.PlayerCars;
    menu.GarageSpawn = hub.GarageSpawn;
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
        {"CareerButton", "MenuCareer", "SelectCareer", &MenuManager::SelectCareer},
    };
    const LabelDef locked{.term = "Locked", .size = {440, 120}, .fontSize = 36};
    for (int i = 0; i < 4; ++i) {
        const Choice& c = choices[i];
        // A column of story, rank and garage; the career sits beside the story.
        const Vec2 offset = i == MenuManager::kCareer ? Vec2{560, 260} : Vec2{60, 260.0f - 170.0f * static_cast<float>(i)};
        Button& button = ui.MakeButton(
            c.name, main,
            {.caption = c.term, .anchor = {0, 0.5f}, .offset = offset, .size = {460, 140}, .captionSize = kFrontCaption},
            c.operation, Call(menu, c.op));
        GameObject& b = button.GetGameObject();
        GameObject& selector =
            ui.Picture("Selector", b, {.sprite = "Selector", .size = {480, 160}, .color = kHighlightColor, .active = false})
                .GetGameObject();
        GameObject& ribbon = ui.Picture("SelectorRibbon", b,
                                        {.sprite = "Ribbon",
                                         .anchor = {1, 0.5f},
                                         .offset = {40, 0},
                                         .size = {60, 140},
                                         .color = kHighlightColor,
                                         .active = false})
                                 .GetGameObject();
        // The caption draws over the selection frame: the chosen entry keeps its name.
        for (GameObject* child : std::vector<GameObject*>(b.Children()))
            if (child->GetName() == "Label") {
                child->SetParent(&main, false);
                child->SetParent(&b, false);
            }
        menu.Selectors.push_back(&selector);
        menu.SelectorRibbons.push_back(&ribbon);
        if (i == MenuManager::kStory) menu.StoryButton = &button;
        if (i == MenuManager::kRank) {
            menu.RankButton = &button;
            GameObject& locker = ui.Panel("RankLocker", b, {.size = {460, 140}, .color = kLockerColor});
            ui.Label("Label", locker, locked);
            menu.RankLocker = &locker;
            menu.UndercoverBadge = &ui.Picture("UndercoverBadge", b,
                                               {.sprite = "Badge",
                                                .anchor = {1, 1},
                                                .offset = {-10, -10},
                                                .size = {70, 70},
                                                .color = {1, 0.25f, 0.25f, 1},
                                                .active = false})
                                        .GetGameObject();
        }
        if (i == MenuManager::kGarage) {
            menu.CustomizeButton = &button;
            GameObject& locker = ui.Panel("GarageLocker", b, {.size = {460, 140}, .color = kLockerColor});
            ui.Label("Label", locker, locked);
            menu.GarageLocker = &locker;
        }
        if (i == MenuManager::kCareer) {
            menu.CareerButton = &button;
            GameObject& locker = ui.Panel("CareerLocker", b, {.size = {460, 140}, .color = kLockerColor});
            ui.Label("Label", locker, locked);
            menu.CareerLocker = &locker;
        }
    }
    // The career screens live in scenes of their own, reached through the career's loading
    // scene with the hub as its target.
    menu.OpenCareer = [&world = ui.w] {
        GetLoadingLevel(world).Level = CareerHub::kScene;
        world.Scenes().Load("Loading");
    };

    Button& action = ui.MakeButton("BottomButton", main,
                                   {.anchor = {1, 0}, .offset = {-80, 80}, .size = {520, 150}, .active = false},
                                   "PlayButton", Call(menu, &MenuManager::PlayButton));
    menu.BottomButton = &action;
    menu.ButtonLabel =
        &ui.Label("ButtonLabel", action.GetGameObject(), {.term = menu.Playstring, .size = {500, 130}, .fontSize = 58});

    GameObject& prompts = ui.Element("PromptsMain", main, {0.5f, 0}, {0, 260}, {900, 110}, false);
    menu.PromptsMain = &prompts;
    const char* promptTerms[] = {"PromptGarage", "PromptStory", "PromptUndercover", "PromptCareer"};
    for (int i = 0; i < 4; ++i) {
        GameObject& p = ui.Panel("Prompt" + std::to_string(i), prompts, {.size = {900, 110}, .active = false});
        ui.Label("Label", p, {.term = promptTerms[i], .size = {880, 100}});
        menu.Prompts.push_back(&p);
    }

    GameObject& unlock = ui.Panel("UndercoverUnlock", screen, {.size = {1000, 300}, .active = false});
    ui.Label("Label", unlock, {.term = "UndercoverUnlocked", .size = {960, 200}, .fontSize = 64});
    auto& unlockAnim = unlock.AddComponent<Animation>();
    unlockAnim.AddClip("UndercoverUnlock", 2.0f);
    unlockAnim.playAutomatically = false;
    menu.UndercoverUnlock = &unlock;
    menu.UndercoverUnlockAnim = &unlockAnim;

    GameObject& notice = ui.Panel("Notification", screen, {.offset = {0, -300}, .size = {900, 120}, .active = false});
    ui.Label("Label", notice, {.term = "MenuFinishMission", .size = {880, 100}});
    menu.Notification = &notice;

    BuildMenuScreens(ui, screen, menu);
}

// ============================================================================================
// [Overlays]
// ============================================================================================

GameObject& Overlay(const UiKit& ui, GameObject& canvas, const std::string& name, const WorldSettings& s) {
    GameObject& o = ui.Fill(name, canvas, false);
    ui.Picture(o, "Transition", Color::Black());
    o.AddComponent<CanvasGroup>();
    auto& fade = o.AddComponent<TransitionOverlay>();
    fade.FadeIn = s.overlayFadeIn;
    fade.Hold = s.overlayHold;
    fade.FadeOut = s.overlayFadeOut;
    return o;
}

}  // namespace

// ============================================================================================
// [Scene]
// ============================================================================================

void BuildOpenWorldScene(World& world) {
    // A world started on its own (tests, --scene) speaks the profile's language too.
    ApplyStoredLanguage(world);
    // The stored quality, for a world started on its own; coming from the splash, the splash's
    // kept-alive copy is the one that stays and this one removes itself.
    AddQualityManager(world);
    const WorldSettings settings = LoadWorldSettings(world);
    const CityLayout city = BuildCity(world);
    const UiKit ui{world};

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
    // Dragging the open screen turns the chase view round the car.
    camObj.AddComponent<FreeLookInput>().camera = &cam;
    // The chase view stops short of the buildings rather than showing their insides.
    if (city.cityLayer != 0) cam.collisionMask = LayerBit(city.cityLayer);
    if (GameObject* mount = city.FlyOverCameraMount.Get())
        cam.AttachTo(mount);
    else if (city.SphereFollow)
        cam.AttachTo(&city.SphereFollow->GetGameObject());

    // ---- UI ---------------------------------------------------------------------------------
    GameObject& canvasObj = world.CreateObject("Canvas");
    canvasObj.AddComponent<Canvas>().expand = true;
    canvasObj.AddComponent<RectTransform>().Stretch();
    auto& indicators = canvasObj.AddComponent<IndicatorRenderer>();
    hub.HudIndicator = &indicators;
    BuildHud(ui, canvasObj, hub);
    // The cue player and the music player come first: the race, the views and the HUD play
    // their cues through it. Its now-playing banner draws over the HUD and under every screen.
    const AudioObjects audio = AddAudioObjects(world, canvasObj);
    BuildFirstRun(ui, canvasObj, hub, settings);
    BuildMainMenu(ui, canvasObj, hub, settings);
    hub.musicPlayer = audio.musicPlayer;
    hub.menuManager->musicPlayer = audio.musicPlayer;
    AddRaceObjects(world, canvasObj, hub, city, audio.audioManager);
    AddViewsAndHud(world, canvasObj, hub, audio.audioManager);
    AddPoliceObjects(world, canvasObj, hub, city, audio.musicPlayer, audio.audioManager);
    AddCopSmashObjects(world, canvasObj, hub);
    AddPoliceHeli(world, canvasObj, hub, LoadPoliceHeliSettings(world), audio.audioManager);
    // The connectivity probe watches the network while the player is in the world.
    AddConnectionCheck(world, LoadAdsData(world));
    AddMissionCallObjects(world, canvasObj, hub, city, audio.audioManager);
    AddRewardObjects(world, canvasObj, hub);
    AddMapObjects(world, canvasObj, hub, city, audio.audioManager);
    // The EMP button and popup over the HUD, and every player car's effects.
    AddEMPObjects(world, canvasObj, hub);
    AddRouteGuide(world, hub);

    // Overlays draw over everything else.
    GameObject& overlayCanvas = world.CreateObject("TransitionCanvas");
    auto& overlay = overlayCanvas.AddComponent<Canvas>();
    overlay.sortOrder = 100;
    overlay.expand = true;
    overlayCanvas.AddComponent<RectTransform>().Stretch();
    hub.Transition = &Overlay(ui, overlayCanvas, "Transition", settings);
    hub.TransitionOnly = &Overlay(ui, overlayCanvas, "TransitionOnly", settings);

    // What happened to the player's profile at start, when it did not simply open.
    AddProfileNotice(world);

    // Every component names what it cannot work without; the city checks its own layout.
    CheckSceneReferences(world, "OpenWorld");
}

}  // namespace sl::content
