// The views' and the HUD's objects in the open world.
//
// Index:
//   [Settings]    data/hud.json
//   [Notices]     the four notices and their panel animators
//   [Repair]      the repair point's trigger, its offer and its HUD notice
//   [Dashboard]   nitro bar and icons, drift switch, camera and orbit buttons
//   [Garage]      GarageMainUI and its GarageManager
//   [Popups]      MapMain, PauseMenu and the mission-leave prompt over the HUD
//   [Entry]       AddViewsAndHud

#include "content/ViewsAndHud.h"

#include "content/GarageObjects.h"
#include "content/UiKit.h"

#include <functional>
#include <string>

#include "audio/AudioManager.h"
#include "garage/GarageManager.h"
#include "platform/DataFile.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/World.h"
#include "platform/media/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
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
    // The clip's name on the panel. AddSelfHiding gives the same string to the Animation and to
    // NewAnimSpeed, so a name changed in hud.json still matches on both sides.
    std::string clip = "NoticeOpen";
    float length = 0.25f;
    float speed = 1.0f;
    float revSpeed = 1.0f;
    float showTime = 2.0f;
};

// The member values are the fallbacks for hud.json: whatever the file leaves out stays as written
// here.
struct HudSettings {
    int popupSortOrder = 50;
    // Only the differences from NoticeTiming are spelled out: mini stays 2 s, warning 1.5 s, and
    // bonus opens in 0.2 s and stays 1 s.
    NoticeTiming mini, warning{.showTime = 1.5f}, bonus{.length = 0.2f, .showTime = 1.0f};
    int driftOnPreset = NosBarCheck::kDriftPreset;
    int driftOffPreset = 5;
};

// Updates t in place and uses its present values as fallbacks, so t must hold the defaults on
// entry. A section with only showTime changes that one field. Clip length and both speeds are kept
// at 0.01 or more, never zero, while showTime may be 0.
void ReadTiming(const DataNode& notices, const char* name, NoticeTiming& t) {
    const DataNode n = notices.Section(name);
    t.clip = n.Text("clip", t.clip);
    t.length = n.Number("length", t.length, 0.01f, 10.0f);
    t.speed = n.Number("speed", t.speed, 0.01f, 10.0f);
    t.revSpeed = n.Number("revSpeed", t.revSpeed, 0.01f, 10.0f);
    t.showTime = n.Number("showTime", t.showTime, 0.0f, 60.0f);
}

// Starts from the built-in settings and overlays the file, so callers get a complete set even when
// hud.json gives nothing.
HudSettings LoadHudSettings(World& world) {
    HudSettings s;
    const DataFile file = DataFile::Read(Localization::DataDir() / "hud.json", world.GetLog(), "OpenWorld",
                                         "the HUD uses built-in settings");
    const DataNode j = file.Root();
    // Under the ad screens and the connection card.
    s.popupSortOrder = j.Int("popupSortOrder", s.popupSortOrder, 0, 999);
    const DataNode notices = j.Section("notices");
    ReadTiming(notices, "mini", s.mini);
    ReadTiming(notices, "warning", s.warning);
    ReadTiming(notices, "bonus", s.bonus);
    // Driving presets by index, 0 Comfort .. 5 Street.
    const DataNode drift = j.Section("drift");
    s.driftOnPreset = drift.Int("on", s.driftOnPreset, 0, 5);
    s.driftOffPreset = drift.Int("off", s.driftOffPreset, 0, 5);
    return s;
}

// Binds the first button on or under obj to an operation.
void Bind(const ObjectRef& obj, const std::string& operation, std::function<void()> call) {
    // An empty reference, or an object with no button, is passed over without a log line, so a HUD
    // part that a scene lacks needs no check at the call. The operation is added to the button's
    // listeners and replaces none of them.
    if (GameObject* o = obj.Get())
        if (Button* button = o->GetComponentInChildren<Button>(true))
            button->onClick.AddListener(operation, std::move(call));
}

// ============================================================================================
// [Notices]
// ============================================================================================

// A notice that closes itself: it opens with its clip, stays for the show time and closes.
void AddSelfHiding(GameObject& panel, const Ref<Text>& label, const NoticeTiming& t) {
    // The panel gets its Animation and clip first, then the NewAnimSpeed that refers to the clip
    // by name.
    auto& anim = panel.AddComponent<Animation>();
    anim.AddClip(t.clip, t.length);
    // The clip must not start by itself; its timing belongs to NewAnimSpeed.
    anim.playAutomatically = false;
    auto& animator = panel.AddComponent<NewAnimSpeed>();
    animator.Anim = t.clip;
    animator.Speed = t.speed;
    animator.RevSpeed = t.revSpeed;
    animator.ShowAndOff = true;
    animator.ShowTime = t.showTime;
    // The label is passed in because the race flow may have made the bonus panel and its text
    // elsewhere.
    panel.AddComponent<HudNotice>().Label = label;
}

// Builds each notice hidden and stores panel and text on the hub, which is how the rest of the
// game reaches them. An element's pivot equals its anchor, so a top-anchored offset measures down
// to the top edge. The generic notice covers 300 to 420 below the top, the cop notice 420 to 510
// and BuildRepair's notice 520 to 600, so they can show together; changing one height or offset
// means checking the others.
void BuildNotices(const UiKit& ui, GameObject& canvas, GameplayManager& hub, const HudSettings& s) {
    GameObject& generic = ui.Panel("GenericNotification", canvas,
                                   {.anchor = {0.5f, 1}, .offset = {0, -300}, .size = {1100, 120}, .active = false});
    hub.GenericNotification = &generic;
    hub.NotificationText =
        &ui.Label("NotificationText", generic, {.size = {1060, 100}, .fontSize = 48, .color = kHighlightColor});
    // No NewAnimSpeed here: unlike the others, this notice is given no clip or show time, so it
    // does not close itself.
    generic.AddComponent<HudNotice>().Label = hub.NotificationText;

    GameObject& mini = ui.Panel("MiniNotification", canvas,
                                {.anchor = {0.5f, 0}, .offset = {0, 330}, .size = {820, 90}, .active = false});
    hub.MiniNotification = &mini;
    hub.MiniNotificationText = &ui.Label("MiniNotificationText", mini, {.size = {790, 80}});
    AddSelfHiding(mini, hub.MiniNotificationText, s.mini);

    GameObject& warning = ui.Panel("CopNotification", canvas,
                                   {.anchor = {0.5f, 1}, .offset = {0, -420}, .size = {820, 90}, .active = false});
    hub.CopNotification = &warning;
    hub.CopNotificationText =
        &ui.Label("CopNotificationText", warning, {.size = {790, 80}, .color = {1.0f, 0.35f, 0.3f, 1.0f}});
    AddSelfHiding(warning, hub.CopNotificationText, s.warning);

    // The race flow may have made the bonus notice already; it gets its animator either way.
    if (!hub.ScoreNotification) {
        GameObject& bonus = ui.Panel("ScoreNotification", canvas, {.offset = {0, 330}, .size = {700, 100}, .active = false});
        hub.ScoreNotification = &bonus;
        hub.ScoreLabel = &ui.Label("ScoreLabel", bonus, {.size = {680, 90}, .fontSize = 48});
    }
    // Reads the panel back from the hub, which covers both the one just built and one made
    // earlier. The component check keeps a panel that already has an animator from getting a
    // second Animation and NewAnimSpeed.
    if (GameObject* bonus = hub.ScoreNotification.Get(); bonus && !bonus->GetComponent<NewAnimSpeed>())
        AddSelfHiding(*bonus, hub.ScoreLabel, s.bonus);
}

// ============================================================================================
// [Repair]
// ============================================================================================

void BuildRepair(const UiKit& ui, GameObject& canvas, GameplayManager& hub, const Ref<AudioManager>& audio) {
    // The popup and its button are made before the trigger at the end, which is handed both. They
    // are built even when the scene has no repair point, so the hub's RepairPopup is set either
    // way.
    GameObject& popup = ui.Panel("RepairPopup", canvas, {.offset = {0, 60}, .size = {900, 380}, .active = false});
    hub.RepairPopup = &popup;
    ui.Label("Label", popup, {.term = "RepairOffer", .offset = {0, 100}, .size = {860, 100}, .fontSize = 50});
    // The rewards add the video repair beside this button.
    Button& paid = ui.MakeButton("PaidRepairButton", popup,
                                 {.caption = "PaidRepair", .offset = {0, -70}, .size = {520, 130}}, "PaidRepair",
                                 Call(hub, &GameplayManager::PaidRepair));

    GameObject& notice = ui.Panel("RepairNotification", canvas,
                                  {.anchor = {0.5f, 1}, .offset = {0, -520}, .size = {820, 80}, .active = false});
    ui.Label("Label", notice, {.term = "RepairNotice", .size = {790, 70}, .fontSize = 36});
    hub.RepairNotification = &notice;

    // The repair point is an object of the world, not of the HUD, and may be absent; then no
    // trigger is added.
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

void BuildDashboard(const UiKit& ui, GameObject& canvas, GameplayManager& hub, const HudSettings& s) {
    const Color nitro{0.2f, 0.6f, 1.0f, 1.0f};
    // The dashboard belongs under the touch controls; the canvas stands in when the hub has none.
    GameObject* controls = hub.MobileControlsUI.Get();
    GameObject& parent = controls ? *controls : canvas;
    // Anchor and pivot are the bottom right corner, so the box ends 60 in from the right edge and
    // spans 580 to 780 above the bottom.
    GameObject& dash = ui.Element("DriftOffDashboard", parent, {1, 0}, {-60, 580}, {480, 200});
    auto& check = dash.AddComponent<NosBarCheck>();
    hub.DriftOffDashboard = &check;

    Image& bar = ui.Picture("NosFillbar", dash, {.sprite = "NitroBar", .anchor = {0, 1}, .size = {480, 36}, .color = nitro});
    bar.fillMethod = FillMethod::Horizontal;
    // The gauge goes on the bar's own object, beside the Image whose fill is set to horizontal.
    bar.GetGameObject().AddComponent<NitroGauge>();
    check.NosFillbar = &bar;
    // Heights in the 200-unit dashboard are used up exactly: the bar takes the top 36, the icons
    // run from 50 to 110 below the top, and the drift buttons fill the 90 left at the bottom.
    GameObject& icons = ui.Element("NOSIcons", dash, {0, 1}, {0, -50}, {480, 60});
    // Icons are 60 wide and 70 apart, so they start at 0, 70 and 140 with gaps of 10. They go into
    // the list from left to right and start hidden; NosBarCheck holds them from here on.
    for (int i = 0; i < 3; ++i)
        check.NOSIcons.push_back(&ui.Picture("NOSIcon" + std::to_string(i), icons,
                                             {.sprite = "Nitro",
                                              .anchor = {0, 0.5f},
                                              .offset = {70.0f * static_cast<float>(i), 0},
                                              .size = {60, 60},
                                              .color = nitro,
                                              .raycastTarget = false,
                                              .active = false})
                                      .GetGameObject());
    // Each face is the button that switches to the other; they lie over each other.
    check.DriftOn = &ui.MakeButton("DriftOn", dash, {.caption = "DriftOn", .anchor = {0, 0}, .size = {300, 90}, .active = false},
                                   "SetSetDriftOff", Call(check, &NosBarCheck::SetSetDriftOff, s.driftOffPreset))
                         .GetGameObject();
    // This face starts visible and DriftOn hidden, so the dashboard opens showing drift off. Call
    // copies the preset number into the listener when the button is built; changing the settings
    // afterwards would not reach it.
    check.DriftOff = &ui.MakeButton("DriftOff", dash, {.caption = "DriftOff", .anchor = {0, 0}, .size = {300, 90}},
                                    "SetSetDriftOn", Call(check, &NosBarCheck::SetSetDriftOn, s.driftOnPreset))
                          .GetGameObject();

    // Same fallback as for the dashboard. The two buttons are 110 wide with right edges 160 and
    // 290 in from the corner, which leaves 20 between them.
    GameObject* top = hub.TopArea.Get();
    GameObject& topParent = top ? *top : canvas;
    ui.MakeButton("CameraButton", topParent,
                  {.anchor = {1, 1}, .offset = {-160, -30}, .size = {110, 110}, .sprite = "Camera"}, "ToggleCamera",
                  Call(hub, &GameplayManager::ToggleCamera));
    // Without a caption the kit adds no label; the two pictures laid over the button are its face.
    Button& orbit = ui.MakeButton("OrbitButton", topParent, {.anchor = {1, 1}, .offset = {-290, -30}, .size = {110, 110}},
                                  "ToggleOrbitCamera", Call(hub, &GameplayManager::ToggleOrbitCamera));
    GameObject& on = ui.Fill("orbitOn", orbit.GetGameObject());
    Image& onImage = ui.Picture(on, "OrbitOn", kHighlightColor);
    // This form of Picture does not set raycastTarget, so it is cleared by hand here and on the
    // other face. Otherwise the picture could take the tap meant for the button under it.
    onImage.raycastTarget = false;
    GameObject& off = ui.Fill("orbitOff", orbit.GetGameObject());
    Image& offImage = ui.Picture(off, "OrbitOff", {0.5f, 0.5f, 0.5f, 1.0f});
    offImage.raycastTarget = false;
    hub.orbitOn = &onImage;
    hub.orbitOff = &offImage;

    // These widgets are already on the hub and only get their operations here. One that is not set
    // yet at this point stays unbound, since nothing binds it later in this function.
    Bind(hub.PauseButton.Object(), "PauseGame", Call(hub, &GameplayManager::PauseGame));
    Bind(hub.CornerMap, "ShowMap", Call(hub, &GameplayManager::ShowMap));
    Bind(hub.DummyMap, "ShowDummyMap", Call(hub, &GameplayManager::ShowDummyMap));
}

// ============================================================================================
// [Garage]
// ============================================================================================

void BuildGarage(const UiKit& ui, GameObject& canvas, GameplayManager& hub) { AddGarageScreen(ui.w, canvas, hub); }

// ============================================================================================
// [Popups]
// ============================================================================================

void BuildMap(const UiKit& ui, GameObject& popups, GameplayManager& hub) {
    // Hidden until it is opened. It fills the popup canvas, so the picture covers the whole HUD
    // under it.
    GameObject& map = ui.Fill("MapMain", popups, false);
    ui.Picture(map, "CityMap", {0.85f, 0.87f, 0.9f, 1.0f});
    ui.Label("Title", map, {.term = "MapTitle", .offset = {0, 460}, .size = {1200, 110}, .fontSize = 72, .color = Color::Black()});
    // The listener is registered as "ShowIndicators" but runs CloseMap; anything that looks up the
    // operation by name needs the first.
    ui.MakeButton("CloseMapButton", map,
                  {.caption = "Close", .anchor = {1, 1}, .offset = {-40, -40}, .size = {300, 120}}, "ShowIndicators",
                  Call(hub, &GameplayManager::CloseMap));
    hub.MapMain = &map;
}

void BuildPauseMenu(const UiKit& ui, GameObject& popups, GameplayManager& hub) {
    // Opaque: the HUD and a countdown under it would read through the buttons.
    GameObject& menu = ui.Fill("PauseMenu", popups, false);
    ui.Picture(menu, "Panel", kCardColor);
    hub.PauseMenu = &menu;
    ui.Label("Title", menu, {.term = "Paused", .offset = {0, 380}, .size = {1000, 140}, .fontSize = 96, .color = kHighlightColor});

    // Starts hidden, and the hub gets the reference to show it. It spans 205 to 295 above the
    // centre, between the title's lower edge at 310 and Resume's upper edge at 175.
    GameObject& onCall = ui.Panel("OnCallTag", menu, {.offset = {0, 250}, .size = {1000, 90}, .active = false});
    ui.Label("Label", onCall, {.term = "PauseOnCall", .size = {960, 80}, .fontSize = 38});
    hub.OnCallTag = &onCall;

    // The four buttons are 130 high with centres 150 apart (110, -40, -190, -340), leaving 20
    // between them. A new button needs the ones below it moved by 150.
    ui.MakeButton("ResumeButton", menu, {.caption = "Resume", .offset = {0, 110}, .size = {560, 130}}, "ResumeGame",
                  Call(hub, &GameplayManager::ResumeGame));
    // The hub keeps this button as well as getting its click, unlike the other buttons in the
    // menu.
    hub.MainMenuButton =
        &ui.MakeButton("MainMenuButton", menu, {.caption = "MainMenu", .offset = {0, -40}, .size = {560, 130}},
                       "GotoMainMenuFromWorld", Call(hub, &GameplayManager::GotoMainMenuFromWorld));
    // Left without a caption because its text depends on the music state: each of the two faces
    // below carries its own label. Labels let taps through by default, so the button still gets
    // them.
    Button& music = ui.MakeButton("MusicButton", menu, {.offset = {0, -190}, .size = {560, 130}}, "MuteUnMute",
                                  Call(hub, &GameplayManager::MuteUnMute));
    // Exactly one face starts active, the one for playing music. Both go to the hub, and a change
    // to the first state here has to keep them opposite.
    GameObject& mutedFace = ui.Fill("MusicMuteOn", music.GetGameObject(), false);
    ui.Label("Label", mutedFace, {.term = "MusicMuted", .size = {540, 120}, .fontSize = 44});
    GameObject& playingFace = ui.Fill("MusicMuteOff", music.GetGameObject());
    ui.Label("Label", playingFace, {.term = "MusicPlaying", .size = {540, 120}, .fontSize = 44});
    hub.MusicMuteOn = &mutedFace;
    hub.MusicMuteOff = &playingFace;
    ui.MakeButton("ExitButton", menu, {.caption = "ExitGame", .offset = {0, -340}, .size = {560, 130}}, "ExitGame",
                  Call(hub, &GameplayManager::ExitGame));
}

}  // namespace

// ============================================================================================
// [Entry]
// ============================================================================================

void AddViewsAndHud(World& world, GameObject& canvas, GameplayManager& hub,
                    const Ref<AudioManager>& audio) {
    // The hub's RepairPoint, MobileControlsUI, TopArea, PauseButton, CornerMap, DummyMap and
    // MissionLeavePopup are only read in this call, so whoever makes them must run first. Settings
    // are loaded once and shared by the builders below.
    const HudSettings settings = LoadHudSettings(world);
    // The kit holds nothing but a reference to the world, so it may end with this function: the
    // click listeners capture the world, not the kit.
    const UiKit ui{world};
    BuildNotices(ui, canvas, hub, settings);
    BuildRepair(ui, canvas, hub, audio);
    BuildDashboard(ui, canvas, hub, settings);
    BuildGarage(ui, canvas, hub);

    // Over the HUD: the map, the pause menu, and over the pause menu the prompt that its
    // main-menu button shows during a mission.
    GameObject& popups = world.CreateObject("PopupCanvas");
    // A canvas of its own lets the popups be sorted against other canvases by one number, 50
    // unless hud.json says otherwise.
    auto& popupCanvas = popups.AddComponent<Canvas>();
    popupCanvas.sortOrder = settings.popupSortOrder;
    popupCanvas.expand = true;
    // The map and the pause menu fill their parent, so the parent itself must cover the screen.
    popups.AddComponent<RectTransform>().Stretch();
    BuildMap(ui, popups, hub);
    BuildPauseMenu(ui, popups, hub);
    // The prompt was made elsewhere and moves here after the map and the menu are built. Being the
    // last child is what puts it over them, so keep this step behind both calls. Without a prompt
    // nothing is moved.
    if (GameObject* leave = hub.MissionLeavePopup.Get()) leave->SetParent(&popups, false);

    // The shortcuts sit on the hub's object, not on a panel, so hiding a screen does not take them
    // with it.
    hub.GetGameObject().AddComponent<HudShortcuts>().gameplayManager = &hub;
}

}  // namespace sl::content
