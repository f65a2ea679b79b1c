// The main menu's screens beyond its choices.
//
// Index:
//   [Settings]   data/menu.json
//   [Top row]    the profile card and the small buttons: settings, event car, photo, website, exit
//   [Profile]    ProfilePanel: name and picture
//   [Settings]   SettingsScreen: tabs for sound, graphics, language and controls
//   [Editor]     ControlsScreen: the control layout editor
//   [Credits]    CreditsScreen
//   [Event car]  the event car on the turntable and its backdrop

#include "content/MenuScreens.h"

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ads/OnClickAd.h"
#include "audio/MusicPlayer.h"
#include "content/DrivingControls.h"
#include "content/LanguagePicker.h"
#include "content/UiKit.h"
#include "menus/ControlsButton.h"
#include "menus/CustomizableUI.h"
#include "menus/GetControls.h"
#include "menus/GetPlayerDetails.h"
#include "menus/KeyBindingsPanel.h"
#include "menus/MenuExtras.h"
#include "menus/MenuManager.h"
#include "menus/OptionsMenu.h"
#include "menus/QualityManager.h"
#include "menus/QualitySetting.h"
#include "menus/SensitivitySlider.h"
#include "platform/DataFile.h"
#include "platform/Localization.h"
#include "platform/Services.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/vehicles/CarCatalog.h"
#include "platform/vehicles/VehicleController.h"
#include "profile/ProfileKeys.h"

namespace sl::content {

namespace {

// ============================================================================================
// [Settings]
// ============================================================================================

struct MenuData {
    // The initial values of this struct double as the fallbacks: LoadMenuData passes each one as
    // the answer for a missing key, so a partial menu.json changes just the entries it names.
    std::string linkUrl = "https://example.com/streetline";
    std::string screenshotName = "MyCar", screenshotAlbum = "Torvane's Vorlund";
    // By engine level; the presets Low, Medium and High are levels 0, 1 and 4.
    std::vector<std::string> qualityStrings{"QualityLow",  "QualityMedium", "QualityBalanced",
                                            "QualityFine", "QualityHigh",   "QualityUltra"};
    // A picture is known by its position in this list, which SetPic carries as MyIndex. New
    // pictures belong at the end; inserting or reordering changes which picture a given number
    // means.
    std::vector<std::string> profilePics{"PortraitRacer", "PortraitTurbo", "PortraitAce", "PortraitBlaze", "PortraitViper"};
    std::string eventCar = "Phantom";
    // Limits of the layout editor's size slider, as factors where 1 is the control's normal size.
    float sliderMin = 0.5f, sliderMax = 1.6f;
    std::vector<std::string> credits{"CreditsLine0", "CreditsLine1", "CreditsLine2", "CreditsLine3"};
};

// Reads the menu's data once, before any screen is built. The screens copy what they need from the
// result, so the returned struct need not outlive the building.
MenuData LoadMenuData(World& world) {
    MenuData d;
    const DataFile file =
        DataFile::Read(Localization::DataDir() / "menu.json", world.GetLog(), "OpenWorld", "using the built-in menu");
    const DataNode j = file.Root();
    d.linkUrl = j.Text("linkUrl", d.linkUrl);
    const DataNode shot = j.Section("screenshot");
    d.screenshotName = shot.Text("name", d.screenshotName);
    d.screenshotAlbum = shot.Text("album", d.screenshotAlbum);
    // The names need at least one entry, because BuildMenuScreens repeats the last one to fill up
    // a short list.
    d.qualityStrings = j.Texts("qualityStrings", d.qualityStrings);
    // Needs at least one entry as well: the profile card and the profile panel both start out
    // showing the first picture.
    d.profilePics = j.Texts("profilePics", d.profilePics);
    d.eventCar = j.Text("eventCar", d.eventCar);
    const DataNode editor = j.Section("layoutEditor");
    // The smallest scale stays above 0: a control scaled to nothing could never be picked again.
    d.sliderMin = editor.Number("sliderMin", d.sliderMin, 0.2f, 1.0f);
    // The two ranges meet at 1, so the lower limit cannot pass the upper one, and the slider's
    // starting value of 1 lies between them whatever the file says.
    d.sliderMax = editor.Number("sliderMax", d.sliderMax, 1.0f, 3.0f);
    d.credits = j.Texts("credits", d.credits);
    return d;
}

constexpr float kSmallCaption = 32.0f;

// The auto-accelerate toggle shows the stored choice each time its tab opens.
struct AutoAccelerateToggle : Component {
    // Assigned right after the component is added in BuildControlsTab; OnEnable checks it, so
    // being enabled before that does no harm.
    Ref<Toggle> toggle;
    void OnEnable() override {
        // Set without notifying, because the toggle's listener writes the setting: showing the
        // stored choice must not count as the player changing it. Any stored value other than 1
        // shows as off.
        if (Toggle* t = toggle.Get()) t->SetIsOnWithoutNotify(Prefs().GetInt(keys::AutoAccelerate) == 1);
    }
};
// The kit's panel colour at full opacity, for panels that open over other content whose text would
// otherwise show through.
const Color kOpaquePanel{kPanelColor.r, kPanelColor.g, kPanelColor.b, 1.0f};

// A toggle box with its caption to the right; the box takes the tap.
Toggle& AddToggle(const UiKit& ui, GameObject& parent, const std::string& name, const std::string& term, Vec2 offset,
                  ToggleGroup* group = nullptr) {
    // The row is just a frame for the box and the label. The Toggle sits on the box, so the
    // returned component's object is "Box", and what callers add to it, such as QualitySetting or
    // ControlsButton, ends up there and not on the row.
    GameObject& row = ui.Element(name, parent, {0.5f, 0.5f}, offset, {460, 90});
    Image& box = ui.Picture("Box", row, {.sprite = "Toggle", .anchor = {0, 0.5f}, .offset = {0, 0}, .size = {80, 80},
                                         .color = kButtonColor});
    auto& toggle = box.GetGameObject().AddComponent<Toggle>();
    // With a group the toggle is one of several exclusive choices; without one, as for
    // auto-accelerate, it switches freely.
    if (group) toggle.SetGroup(group);
    ui.Label("Label", row, {.term = term, .anchor = {0, 0.5f}, .offset = {100, 0}, .size = {360, 80}, .fontSize = 36,
                            .align = TextAnchor::MiddleLeft});
    return toggle;
}

// ============================================================================================
// [Top row]
// ============================================================================================

GetPlayerDetails& BuildTopRow(const UiKit& ui, GameObject& main, MenuManager& menu, const MenuData& d) {
    // The profile card: picture and name, filled whenever the menu shows; a tap opens the profile.
    GameObject& card = ui.Panel("ProfileCard", main, {.anchor = {0, 1}, .offset = {60, -50}, .size = {460, 120}});
    // The component lives on the card, but it also drives the profile panel: BuildProfile fills in
    // its remaining fields, which is why this function returns it.
    auto& details = card.AddComponent<GetPlayerDetails>();
    // The same list BuildProfile walks to make the picture buttons, so an index chosen there names
    // the same picture here.
    details.PlayerPics = d.profilePics;
    details.MenuPic = &ui.Picture("MenuPic", card,
                                  {.sprite = d.profilePics.front(), .anchor = {0, 0.5f}, .offset = {10, 0},
                                   .size = {100, 100}, .raycastTarget = false});
    details.MenuLabel = &ui.Label("MenuPlayerName", card,
                                  {.anchor = {0, 0.5f}, .offset = {125, 0}, .size = {320, 90}, .fontSize = 36,
                                   .align = TextAnchor::MiddleLeft, .plain = true});

    // Beside the card: settings and the event car. Under the choices, the small ones: photo,
    // website and exit. (The top right belongs to the timer cards' button.)
    struct Place {
        const char* name;
        const char* caption;
        Vec2 anchor, offset, size;
    };
    // Places count from the top left or bottom left corner. The card covers x 60 to 520, so
    // settings starts 40 further on at 560, and the event car at 840, 20 past its end. The three
    // small buttons, 145 wide, run from 60 to 520 and so match the card's width.
    const Place places[] = {
        {"SettingsButton", "MenuSettings", {0, 1}, {560, -50}, {260, 100}},
        {"EventCarButton", "MenuEventCar", {0, 1}, {840, -50}, {260, 100}},
        {"ScreenshotButton", "MenuPhoto", {0, 0}, {60, 50}, {145, 90}},
        {"LinkButton", "MenuWebsite", {0, 0}, {217, 50}, {145, 90}},
        {"ExitButton", "MenuExit", {0, 0}, {375, 50}, {145, 90}},
    };
    for (const Place& b : places) {
        Button& button = ui.MakeButton(b.name, main, {.caption = b.caption, .anchor = b.anchor, .offset = b.offset,
                                                      .size = b.size, .captionSize = kSmallCaption});
        GameObject& obj = button.GetGameObject();
        // The object name also selects what the button does. An entry whose name matches none of
        // the branches falls into the last one and opens the settings, so a new button needs its
        // own branch, and a renamed one needs its branch renamed.
        const std::string name = b.name;
        if (name == "ExitButton") {
            // Leaving by the exit button arms the exit ad for the next start.
            auto& exit = obj.AddComponent<OnClickAd>();
            button.onClick.AddListener("exit", Call(exit, &OnClickAd::exit));
        } else if (name == "LinkButton") {
            auto& link = obj.AddComponent<URLonClick>();
            link.myUrl = d.linkUrl;
            button.onClick.AddListener("OpenLink", Call(link, &URLonClick::OnClick));
        } else if (name == "ScreenshotButton") {
            // On the menu's object, which stays shown while the screens hide for the picture.
            auto& shot = menu.GetGameObject().AddComponent<SaveScreenShot>();
            shot.FileName = d.screenshotName;
            shot.Album = d.screenshotAlbum;
            // The main screen holds this row of buttons, so hiding it takes them out of the
            // picture too. MainScreen therefore has to be set on the menu before this runs.
            shot.HideWhileCapturing = {menu.MainScreen};
            button.onClick.AddListener("SaveScreenShot", Call(shot, &SaveScreenShot::OnClick));
        } else if (name == "EventCarButton") {
            button.onClick.AddListener("EventDisplay", Call(menu, &MenuManager::EventDisplay));
        } else {
            button.onClick.AddListener("ShowSettingsMenu", Call(menu, &MenuManager::ShowSettingsMenu));
        }
    }
    return details;
}

// ============================================================================================
// [Profile]
// ============================================================================================

void BuildProfile(const UiKit& ui, GameObject& menuScreen, GetPlayerDetails& details, const MenuData& d) {
    // Belongs to the whole menu screen and not to the main screen, and starts hidden until the
    // card is tapped.
    GameObject& panel = ui.Panel("ProfilePanel", menuScreen, {.size = {1200, 760}, .color = kOpaquePanel, .active = false});
    GameObject& card = details.GetGameObject();
    // The card becomes a button here and not in BuildTopRow, because the panel it opens did not
    // exist then. OnEnable is called by hand since the component sits on the card, which is
    // already active: showing the panel alone would not refresh the name and picture. Both handles
    // are checked at the tap.
    ui.AddButton(card).onClick.AddListener("ShowProfile", [ref = panel.Ref(), d = Ref<GetPlayerDetails>(&details)] {
        if (GameObject* p = ref.Get()) p->SetActive(true);
        // The field opens on the name kept.
        if (GetPlayerDetails* g = d.Get()) g->OnEnable();
    });
    ui.Label("Title", panel, {.term = "ProfileTitle", .anchor = {0.5f, 1}, .offset = {0, -30}, .size = {900, 90},
                              .fontSize = 60, .color = kHighlightColor});
    details.PlayerPic = &ui.Picture("PlayerPic", panel,
                                    {.sprite = d.profilePics.front(), .anchor = {0, 1}, .offset = {60, -150},
                                     .size = {220, 220}, .raycastTarget = false});
    details.PlayerLabel = &ui.Label("PlayerLabel", panel,
                                    {.anchor = {0, 1}, .offset = {320, -150}, .size = {820, 90}, .fontSize = 52,
                                     .align = TextAnchor::MiddleLeft, .plain = true});
    GameObject& fieldObj = ui.Picture("PlayerInput", panel,
                                      {.sprite = "InputField", .anchor = {0, 1}, .offset = {320, -270}, .size = {560, 100},
                                       .color = {1, 1, 1, 0.95f}})
                               .GetGameObject();
    auto& field = fieldObj.AddComponent<InputField>();
    // The field draws through two labels of its own, one for the typed text and one for the hint;
    // both are children, so they move with it.
    field.textComponent = &ui.Label("Text", fieldObj, {.size = {520, 90}, .fontSize = 44, .color = Color::Black()});
    field.placeholder = &ui.Label("Hint", fieldObj, {.term = "UsernameHint", .size = {520, 90},
                                                     .color = {0.45f, 0.45f, 0.45f, 1}});
    // Limits what can be typed to 16 characters, in keeping with the fixed widths of the name
    // labels on the card and the panel.
    field.SetCharacterLimit(16);
    details.PlayerInput = &field;
    ui.MakeButton("SetNameButton", panel,
                  {.caption = "SaveName", .anchor = {0, 1}, .offset = {900, -270}, .size = {240, 100},
                   .captionSize = kSmallCaption},
                  "SetName", Call(details, &GetPlayerDetails::SetName));

    ui.Label("PicturesTitle", panel, {.term = "ChoosePicture", .anchor = {0.5f, 0}, .offset = {0, 290},
                                      .size = {900, 70}, .fontSize = 36});
    // Kept as a float so that the half steps survive: with four pictures the middle of the row
    // lies between the second and the third.
    const auto count = static_cast<float>(d.profilePics.size());
    for (size_t i = 0; i < d.profilePics.size(); ++i) {
        // Centres the row with 170 from one picture to the next. Five pictures stand at -340,
        // -170, 0, 170 and 340, four at -255, -85, 85 and 255; at 140 wide there are 30 units
        // between them. The panel is 1200 wide, which is room for seven.
        const float x = (static_cast<float>(i) - (count - 1) * 0.5f) * 170.0f;
        Image& pic = ui.Picture("Pic" + std::to_string(i), panel,
                                {.sprite = d.profilePics[i], .anchor = {0.5f, 0}, .offset = {x, 150}, .size = {140, 140}});
        auto& set = pic.GetGameObject().AddComponent<SetPic>();
        // Indexes the list that details.PlayerPics was copied from, so the picture on the button
        // and the one chosen are the same.
        set.MyIndex = static_cast<int>(i);
        set.PlayerDetails = &details;
        ui.AddButton(pic.GetGameObject()).onClick.AddListener("UpdatePlayerData", Call(set, &SetPic::OnClick));
    }
    ui.MakeButton("CloseProfile", panel,
                  {.caption = "Close", .anchor = {0.5f, 0}, .offset = {0, 30}, .size = {320, 100},
                   .captionSize = kSmallCaption},
                  "CloseProfile", Hide(panel));
}

// ============================================================================================
// [Settings]
// ============================================================================================

void BuildAudioTab(const UiKit& ui, GameObject& tab, MenuManager& menu) {
    // The button has no caption of its own. Two labels lie on it in the same place, and the menu
    // shows one or the other; "MusicOn" is the one visible at first.
    Button& mute = ui.MakeButton("MusicMuteButton", tab, {.offset = {0, 60}, .size = {560, 110}});
    menu.MusicMuteOff = &ui.Label("MusicMuteOff", mute.GetGameObject(), {.term = "MusicOn", .size = {540, 100}}).GetGameObject();
    menu.MusicMuteOn = &ui.Label("MusicMuteOn", mute.GetGameObject(),
                                 {.term = "MusicOff", .size = {540, 100}, .color = kMutedColor, .active = false})
                            .GetGameObject();
    // The indicator first (it reads the state before the change), then the player's own switch.
    mute.onClick.AddListener("MuteUnMute", Call(menu, &MenuManager::MuteUnMute));
    // The player is looked up through the menu at each press, so one that is assigned after the
    // tab was built is still found. Without a player this listener does nothing.
    mute.onClick.AddListener("ToggleMusic", [ref = Ref<MenuManager>(&menu)] {
        MenuManager* m = ref.Get();
        MusicPlayer* music = m ? m->musicPlayer.Get() : nullptr;
        if (!music) return;
        // Asks the player for its state at the moment of the press and reverses it, so no second
        // copy of the state is kept here.
        if (music->isMuted)
            music->UnMutePlayer();
        else
            music->MutePlayer();
    });
    ui.MakeButton("CreditsButton", tab, {.caption = "MenuCredits", .offset = {0, -100}, .size = {560, 110}},
                  "ShowCreditsScreen", Call(menu, &MenuManager::ShowCreditsScreen));
}

void BuildGraphicsTab(const UiKit& ui, GameObject& tab, MenuManager& menu) {
    ui.Label("QualityTitle", tab, {.term = "GraphicsQuality", .offset = {-300, 170}, .size = {560, 80}});
    Button& current = ui.MakeButton("QualityButton", tab, {.offset = {300, 170}, .size = {480, 100}},
                                    "ShowQualityDropDown", Call(menu, &MenuManager::ShowQualityDropDown));
    // Starts with the first level's name as a placeholder. BuildMenuScreens must have filled
    // QualityString by now, since front() needs an entry.
    menu.QualityText = &ui.Label("QualityText", current.GetGameObject(), {.term = menu.QualityString.front(),
                                                                          .size = {460, 90}, .color = kHighlightColor});

    // The three presets are kept in the profile and come back on the next start.
    ui.Label("PresetTitle", tab, {.term = "QualityPresets", .offset = {0, 50}, .size = {1000, 70}, .fontSize = 34});
    GameObject& presets = ui.Element("QualityPresets", tab, {0.5f, 0.5f}, {0, -60}, {1400, 100});
    // Makes the presets exclusive: choosing one switches off the one chosen before, and that
    // change is reported too, which the listener below has to allow for.
    auto& group = presets.AddComponent<ToggleGroup>();
    struct Preset {
        const char* name;
        const char* term;
        // The name of an operation as text, which QualitySetting carries in MessageText; it has to
        // match the preset in the same row.
        const char* message;
        float x;
    };
    const Preset list[] = {{"Low", "QualityLow", "SetLowQuality", -470},
                           {"Medium", "QualityMedium", "SetMediumQuality", 0},
                           {"High", "QualityHigh", "SetHighQuality", 470}};
    for (const Preset& p : list) {
        Toggle& t = AddToggle(ui, presets, std::string("Quality") + p.name, p.term, {p.x, 0}, &group);
        auto& setting = t.GetGameObject().AddComponent<QualitySetting>();
        setting.toggle = &t;
        setting.MyToggleName = p.name;
        setting.MessageText = p.message;
        // Changing the preset reports twice, off for the old toggle and on for the new. The
        // quality is applied for the "on" report alone, or the old preset would be set again. The
        // level's name is refreshed in both cases, and after the setting, so that it shows the new
        // level.
        t.onValueChanged.AddListener("OnClick", [ref = Ref<QualitySetting>(&setting), m = Ref<MenuManager>(&menu)](bool on) {
            if (QualitySetting* s = ref.Get(); s && on) s->OnClick();
            if (MenuManager* menu = m.Get()) menu->ShowQualityName();
        });
    }

    // Every engine level, chosen for this run only.
    GameObject& list2 = ui.Panel("QualityDropDown", tab, {.offset = {300, -60}, .size = {520, 700},
                                                           .color = kOpaquePanel, .active = false});
    for (int q = 0; q < kQualityLevelCount; ++q) {
        // Level 0 stands at the top at 275 and each further level 110 lower, so level 5 is at -275
        // and six buttons are centred in the 700 high panel. More levels would need a taller list.
        const float y = 275.0f - 110.0f * static_cast<float>(q);
        // Safe to index up to the level count because BuildMenuScreens has padded the names to at
        // least that many. The level number is bound into the call, so one handler serves the
        // whole list.
        ui.MakeButton("Quality" + std::to_string(q), list2,
                      {.caption = menu.QualityString[static_cast<size_t>(q)], .offset = {0, y}, .size = {460, 95},
                       .captionSize = 36},
                      "SetQuality", Call(menu, &MenuManager::SetQuality, q));
    }
    menu.QualityDropDown = &list2;
}

// The keys panel does not exist yet when this runs. The shared holder stands for it: the button
// below keeps the holder, BuildSettings puts the panel into it afterwards, and the button reads it
// when pressed.
void BuildControlsTab(const UiKit& ui, GameObject& tab, MenuManager& menu, std::shared_ptr<ObjectRef> keys) {
    GameObject& methods = ui.Element("SteeringMethods", tab, {0.5f, 0.5f}, {0, 200}, {1400, 100});
    auto& group = methods.AddComponent<ToggleGroup>();
    const struct {
        const char* name;
        const char* term;
        bool tilt;
        float x;
    } list[] = {{"TiltToggle", "SteerTilt", true, -300}, {"ButtonsToggle", "SteerButtons", false, 300}};
    for (const auto& m : list) {
        Toggle& t = AddToggle(ui, methods, m.name, m.term, {m.x, 0}, &group);
        auto& b = t.GetGameObject().AddComponent<ControlsButton>();
        // The two flags are set as opposites from the one table value, so a toggle cannot stand
        // for both methods or for neither.
        b.isTilt = m.tilt;
        b.isButton = !m.tilt;
        b.myToggle = &t;
        // Reacts to being switched on and ignores the report from the toggle that the group
        // switches off; otherwise the method just left would be chosen again.
        t.onValueChanged.AddListener("OnClick", [ref = Ref<ControlsButton>(&b)](bool on) {
            if (ControlsButton* c = ref.Get(); c && on) c->OnClick();
        });
    }

    ui.Label("SensitivityTitle", tab, {.term = "Sensitivity", .offset = {-480, 80}, .size = {380, 80}});
    GameObject& sliderObj = ui.Picture("SensitivitySlider", tab,
                                       {.sprite = "Slider", .offset = {120, 80}, .size = {560, 60}, .color = kTrackColor})
                                .GetGameObject();
    auto& slider = sliderObj.AddComponent<Slider>();
    // The range is set before the listener is attached, so a value shifted by the new limits is
    // not passed to SetVal as if the player had moved the slider.
    slider.SetMinValue(0.0f);
    slider.SetMaxValue(1.0f);
    auto& sensitivity = sliderObj.AddComponent<SensitivitySlider>();
    sensitivity.slider = &slider;
    // The reported value is ignored: SetVal takes no argument and has the slider through its own
    // handle, which is why that handle is set first.
    slider.onValueChanged.AddListener("SetVal", [ref = Ref<SensitivitySlider>(&sensitivity)](float) {
        if (SensitivitySlider* s = ref.Get()) s->SetVal();
    });
    // The slider covers x -160 to 400. The step buttons, 100 wide and centred on -240 and 480,
    // stand 30 units from its two ends.
    const struct {
        const char* name;
        const char* text;
        float x;
        bool decrease;
    } steps[] = {{"SensitivityDown", "-", -240, true}, {"SensitivityUp", "+", 480, false}};
    for (const auto& s : steps) {
        Button& b = ui.MakeButton(s.name, tab, {.offset = {s.x, 80}, .size = {100, 90}});
        ui.Label("Label", b.GetGameObject(), {.text = s.text, .size = {90, 80}, .fontSize = 56, .plain = true});
        auto& step = b.GetGameObject().AddComponent<TiltSlider>();
        // The step button acts on the slider and not on the stored sensitivity, so a step can take
        // the same path through onValueChanged as a drag.
        step.mySlider = &slider;
        step.isDecrease = s.decrease;
        step.isIncrease = !s.decrease;
        b.onClick.AddListener("OnClick", Call(step, &TiltSlider::OnClick));
    }

    Toggle& autoAccel = AddToggle(ui, tab, "AutoAccelerate", "AutoAccelerate", {-300, -40});
    // Captures the world itself and not the kit. The kit is a small helper passed by reference
    // that may be gone once building is done, while the world holds the toggle and is there
    // whenever it can be pressed.
    autoAccel.onValueChanged.AddListener("SetAutoAccelerate", [&world = ui.w](bool on) {
        world.Prefs().SetInt(keys::AutoAccelerate, on ? 1 : 0);
    });
    // Added to the toggle's own box inside the tab, so it becomes active with the tab and shows
    // the stored choice each time.
    autoAccel.GetGameObject().AddComponent<AutoAccelerateToggle>().toggle = &autoAccel;

    ui.MakeButton("EditLayoutButton", tab, {.caption = "EditLayout", .offset = {300, -40}, .size = {480, 100},
                                            .captionSize = 36},
                  "ShowControlsMenu", Call(menu, &MenuManager::ShowControlsMenu));
    ui.MakeButton("KeysButton", tab, {.caption = "KeysAndPad", .offset = {300, -155}, .size = {480, 90},
                                      .captionSize = 36},
                  "ShowKeys", [keys] {
                      // The handle is read at the press, through the shared holder. While it is
                      // empty the press does nothing.
                      if (GameObject* k = keys->Get()) k->SetActive(true);
                  });
}

// Over the settings: the keys and pad buttons of each driving action.
GameObject& BuildKeys(const UiKit& ui, GameObject& settings) {
    // A child of the settings screen and not of the controls tab, so it can cover the tabs and the
    // Back button; at 1500 by 940 it is taller than the 900 high settings panel. BuildSettings
    // calls this last for the same reason.
    GameObject& panel = ui.Panel("KeysPanel", settings, {.size = {1500, 940}, .color = kOpaquePanel, .active = false});
    auto& keysPanel = panel.AddComponent<KeyBindingsPanel>();
    ui.Label("Title", panel, {.term = "KeysAndPad", .anchor = {0.5f, 1}, .offset = {0, -25}, .size = {900, 80},
                              .fontSize = 52, .color = kHighlightColor});
    // The order here is the order of the rows on screen and in keysPanel.rows. To offer another
    // action, add it here; the loop makes its label and its button.
    const struct {
        InputAction action;
        const char* term;
    } actions[] = {{InputAction::Throttle, "KeyThrottle"},   {InputAction::Brake, "KeyBrake"},
                   {InputAction::SteerLeft, "KeySteerLeft"}, {InputAction::SteerRight, "KeySteerRight"},
                   {InputAction::Handbrake, "KeyHandbrake"}, {InputAction::Nitro, "KeyNitro"},
                   {InputAction::CameraChange, "KeyCamera"}, {InputAction::Pause, "KeyPause"}};
    for (size_t i = 0; i < std::size(actions); ++i) {
        // Rows are 78 apart and 72 high, measured from the panel's top. The eighth starts at 676
        // and ends at 748, while the buttons at the foot begin at 820, so there is not quite room
        // for a ninth.
        const float y = -130.0f - 78.0f * static_cast<float>(i);
        GameObject& row = ui.Element("Key" + std::string(ActionName(actions[i].action)), panel, {0.5f, 1}, {0, y},
                                     {1400, 72});
        ui.Label("Action", row, {.term = actions[i].term, .anchor = {0, 0.5f}, .offset = {20, 0}, .size = {380, 70},
                                 .fontSize = 34, .align = TextAnchor::MiddleLeft});
        // Left without text: the panel component writes the current keys and pad buttons into it
        // through the handle stored in rows.
        Text& bound = ui.Label("Bound", row, {.anchor = {0, 0.5f}, .offset = {420, 0}, .size = {640, 70}, .fontSize = 34,
                                              .color = kHighlightColor, .align = TextAnchor::MiddleLeft, .plain = true});
        keysPanel.rows.push_back({actions[i].action, &bound});
        // Rebind gets the row's index and not the action. It fits keysPanel.rows because each pass
        // adds exactly one row, just above; skipping an action in this loop would put the two out
        // of step.
        ui.MakeButton("ChangeKey", row, {.caption = "ChangeKey", .anchor = {1, 0.5f}, .offset = {-20, 0},
                                         .size = {280, 66}, .captionSize = 30},
                      "Rebind", Call(keysPanel, &KeyBindingsPanel::Rebind, static_cast<int>(i)));
    }
    ui.MakeButton("ResetKeys", panel, {.caption = "ResetKeys", .anchor = {0.5f, 0}, .offset = {-220, 25},
                                       .size = {380, 95}, .captionSize = kSmallCaption},
                  "ResetBindings", Call(keysPanel, &KeyBindingsPanel::ResetBindings));
    ui.MakeButton("CloseKeys", panel, {.caption = "Close", .anchor = {0.5f, 0}, .offset = {220, 25}, .size = {380, 95},
                                       .captionSize = kSmallCaption},
                  "CloseKeys", Hide(panel));
    return panel;
}

void BuildSettings(const UiKit& ui, GameObject& menuScreen, MenuManager& menu, const MenuData&) {
    GameObject& screen = ui.Fill("SettingsScreen", menuScreen, false);
    menu.SettingsScreen = &screen;
    GameObject& panel = ui.Panel("SettingsPanel", screen, {.size = {1600, 900}, .color = kOpaquePanel});
    ui.Label("Title", panel, {.term = "MenuSettings", .anchor = {0.5f, 1}, .offset = {0, -30}, .size = {900, 90},
                              .fontSize = 60, .color = kHighlightColor});
    auto& options = panel.AddComponent<OptionsMenu>();
    // A tab's position in this table is its index everywhere: in the options' Buttons, Labels and
    // OptionBase lists and in the OptionBase[0] to OptionBase[3] calls below. Reordering the table
    // means changing those calls as well.
    const struct {
        const char* name;
        const char* term;
        void (OptionsMenu::*op)();
        const char* operation;
    } tabs[] = {{"AudioTab", "TabSound", &OptionsMenu::ShowAudio, "ShowAudio"},
                {"GraphicsTab", "TabGraphics", &OptionsMenu::ShowGraphics, "ShowGraphics"},
                {"LanguageTab", "TabLanguage", &OptionsMenu::ShowLanguage, "ShowLanguage"},
                {"ControlsTab", "TabControls", &OptionsMenu::ShowControls, "ShowControls"}};
    for (size_t i = 0; i < 4; ++i) {
        // Four tabs, 370 apart and centred: -555, -185, 185 and 555. At 350 wide they leave 20
        // between them and stay within the 1600 wide panel.
        const float x = (static_cast<float>(i) - 1.5f) * 370.0f;
        Button& b = ui.MakeButton(tabs[i].name, panel, {.anchor = {0.5f, 1}, .offset = {x, -140}, .size = {350, 95}},
                                  tabs[i].operation, Call(options, tabs[i].op));
        Text& label = ui.Label("Label", b.GetGameObject(), {.term = tabs[i].term, .size = {340, 90}, .fontSize = 38});
        // This list, the labels and the tab panels grow by one entry per pass, so the same index
        // leads to the button, caption and content of one tab.
        options.Buttons.push_back(b.GetComponent<Image>());
        options.Labels.push_back(&label);
        // The four tab panels lie on the same spot and all of them are created active; OptionsMenu
        // has them in OptionBase to show one at a time.
        GameObject& tab = ui.Element(std::string(tabs[i].name) + "Panel", panel, {0.5f, 0.5f}, {0, -80}, {1500, 560});
        options.OptionBase.push_back(&tab);
    }
    options.SelectedColor = kHighlightColor;
    options.UnSelectedColor = kButtonColor;
    // The contents are built after the loop, when each tab panel is in OptionBase. The handles
    // were filled a moment ago from live objects, so they are followed without a check.
    BuildAudioTab(ui, *options.OptionBase[0].Get(), menu);
    BuildGraphicsTab(ui, *options.OptionBase[1].Get(), menu);
    AddLanguagePicker(ui, *options.OptionBase[2].Get(), {.offset = {0, 100}, .menu = &menu});
    // The key list opens over the settings, so it is built after them and found through this.
    auto keys = std::make_shared<ObjectRef>();
    // The holder is passed while still empty; it is filled at the end of this function, once the
    // keys panel has been built over everything else.
    BuildControlsTab(ui, *options.OptionBase[3].Get(), menu, keys);

    ui.MakeButton("SettingsBack", panel,
                  {.caption = "Back", .anchor = {0.5f, 0}, .offset = {0, 30}, .size = {360, 100},
                   .captionSize = kSmallCaption},
                  "ShowMainScreen", Call(menu, &MenuManager::ShowMainScreen));
    *keys = &BuildKeys(ui, screen);
}

// ============================================================================================
// [Editor]
// ============================================================================================

void BuildEditor(const UiKit& ui, GameObject& menuScreen, MenuManager& menu, const MenuData& d) {
    GameObject& screen = ui.Fill("ControlsScreen", menuScreen, false);
    menu.ControlsScreen = &screen;
    // The area takes every press that misses a control (which deselects); the copies stand in
    // it exactly where the HUD has them.
    GameObject& area = ui.Fill("LayoutEditorArea", screen);
    ui.Picture(area, "", {0, 0, 0, 0.35f});
    auto& editor = area.AddComponent<CustomizableUI>();
    // In the order of kDrivingControls, so the constants kSteerLeft, kBrakeLeft and so on can pick
    // out a copy below. Each control must add one entry, without exceptions, or those constants
    // would lead to the wrong copy.
    std::vector<GameObject*> copies;
    for (const DrivingControl& c : kDrivingControls) {
        Image& copy = ui.Picture(c.name, area,
                                 {.sprite = c.sprite, .anchor = c.anchor, .offset = c.offset, .size = c.size,
                                  .color = kButtonColor, .raycastTarget = false});
        // This list and Selectors get one entry each per control in the same pass, so an index in
        // one belongs to the same control in the other.
        editor.uiElements.push_back(copy.GetGameObject().GetComponent<RectTransform>());
        copies.push_back(&copy.GetGameObject());
        // A child that fills the copy, so the highlight follows it when it is moved or resized. It
        // starts hidden, as no control is selected at first.
        GameObject& selector = ui.Fill("Selector", copy.GetGameObject(), false);
        ui.Picture(selector, "Selector", {kHighlightColor.r, kHighlightColor.g, kHighlightColor.b, 0.45f}).raycastTarget =
            false;
        editor.Selectors.push_back(&selector);
    }
    // The editor shows the controls the chosen steering method puts on the HUD.
    auto& method = area.AddComponent<GetControls>();
    // These copies are for arranging, not for driving: the component is used here for its choice
    // of visible controls and must not feed input to a car.
    method.driveInput = false;
    // The steering pair and the brakes are handed over by index. The brake has two copies, left
    // and right, since its side depends on the steering method.
    method.LRButtons = {copies[kSteerLeft], copies[kSteerRight]};
    method.BrakeOnLeft = copies[kBrakeLeft];
    method.BrakeOnRight = copies[kBrakeRight];
    method.AccelButton = copies[kThrottle];

    GameObject& bar = ui.Panel("EditorBar", screen, {.anchor = {0.5f, 1}, .offset = {0, -30}, .size = {1500, 330},
                                                     .color = kOpaquePanel});
    ui.Label("EditorHelp", bar, {.term = "LayoutHelp", .anchor = {0.5f, 1}, .offset = {0, -10}, .size = {1440, 70},
                                 .fontSize = 34});
    ui.Label("SizeLabel", bar, {.term = "LayoutSize", .anchor = {0, 1}, .offset = {40, -100}, .size = {240, 80},
                                .align = TextAnchor::MiddleLeft});
    GameObject& sliderObj = ui.Picture("ResizeSlider", bar,
                                       {.sprite = "Slider", .anchor = {0, 1}, .offset = {300, -110}, .size = {800, 60},
                                        .color = kTrackColor})
                                .GetGameObject();
    auto& slider = sliderObj.AddComponent<Slider>();
    // The limits are set before the value, and the value is set without notifying. As 1 lies
    // between the limits for whatever the file holds, the slider starts at normal size.
    slider.SetMinValue(d.sliderMin);
    slider.SetMaxValue(d.sliderMax);
    slider.SetValueWithoutNotify(1.0f);
    editor.resizeSlider = &slider;

    const struct {
        const char* name;
        const char* term;
        // A pointer to the editor's field for this button, so that one loop can fill four
        // differently named fields through editor.*b.field.
        Ref<Button> CustomizableUI::*field;
    } buttons[] = {{"ResetButton", "LayoutReset", &CustomizableUI::resetButton},
                   {"DefaultButton", "LayoutDefault", &CustomizableUI::defaultButton},
                   {"CancelButton", "LayoutCancel", &CustomizableUI::cancelButton},
                   {"ConfirmButton", "LayoutSave", &CustomizableUI::confirmButton}};
    // The buttons stand at -570, -190, 190 and 570, a centred row with 50 units between buttons
    // 330 wide.
    float x = -570;
    for (const auto& b : buttons) {
        Button& button = ui.MakeButton(b.name, bar, {.caption = b.term, .anchor = {0.5f, 0}, .offset = {x, 25},
                                                     .size = {330, 95}, .captionSize = kSmallCaption});
        // No listener is attached to these four here; the editor gets the handles and the presses
        // are its business.
        editor.*b.field = &button;
        x += 380;
    }
    // Returns to the settings through the menu and does not pass through the editor's Cancel or
    // Confirm button.
    ui.MakeButton("EditorBack", bar,
                  {.caption = "Back", .anchor = {1, 1}, .offset = {-30, -100}, .size = {300, 90},
                   .captionSize = kSmallCaption},
                  "ShowSettingsMenu", Call(menu, &MenuManager::ShowSettingsMenu));
}

// ============================================================================================
// [Credits]
// ============================================================================================

void BuildCredits(const UiKit& ui, GameObject& menuScreen, MenuManager& menu, const MenuData& d) {
    GameObject& screen = ui.Fill("CreditsScreen", menuScreen, false);
    menu.CreditsScreen = &screen;
    GameObject& panel = ui.Panel("CreditsPanel", screen, {.size = {1400, 860}, .color = kOpaquePanel});
    ui.Label("Title", panel, {.term = "MenuCredits", .anchor = {0.5f, 1}, .offset = {0, -30}, .size = {900, 90},
                              .fontSize = 60, .color = kHighlightColor});
    // Line i hangs 170 + 110 * i below the panel's top: 170, 280, 390 and 500 for the four
    // built-in lines. The Back button begins at 730, so a fifth line, ending at 700, still fits
    // and a sixth would run into it.
    for (size_t i = 0; i < d.credits.size(); ++i)
        ui.Label("Line" + std::to_string(i), panel,
                 {.term = d.credits[i], .anchor = {0.5f, 1}, .offset = {0, -170.0f - 110.0f * static_cast<float>(i)},
                  .size = {1300, 90}, .fontSize = 40});
    ui.MakeButton("CreditsBack", panel,
                  {.caption = "Back", .anchor = {0.5f, 0}, .offset = {0, 30}, .size = {360, 100},
                   .captionSize = kSmallCaption},
                  "ShowSettingsMenu", Call(menu, &MenuManager::ShowSettingsMenu));
}

// ============================================================================================
// [Event car]
// ============================================================================================

void BuildEventCar(const UiKit& ui, GameObject& menuScreen, MenuManager& menu, const MenuData& d) {
    // Hidden at first and placed at the bottom of the screen, so the car on the turntable stays in
    // view above it.
    GameObject& backdrop = ui.Panel("EventBackground", menuScreen, {.anchor = {0.5f, 0}, .offset = {0, 40},
                                                                    .size = {1100, 230}, .active = false});
    ui.Label("Title", backdrop, {.term = "EventCarTitle", .anchor = {0.5f, 1}, .offset = {0, -15}, .size = {1040, 80},
                                 .fontSize = 48, .color = kHighlightColor});
    ui.MakeButton("EventBack", backdrop,
                  {.caption = "Back", .anchor = {0.5f, 0}, .offset = {0, 20}, .size = {320, 95},
                   .captionSize = kSmallCaption},
                  "HideEventCar", Call(menu, &MenuManager::HideEventCar));
    menu.EventBackground = &backdrop;
    // The event car waits hidden beside the turntable until the menu shows it.
    Vec3 at{0, 0, 0};
    // The identity rotation, with w first. Together with the zero position it is what the car gets
    // if the menu has no GarageSpawn.
    Quat rot{1, 0, 0, 0};
    if (const GameObject* spawn = menu.GarageSpawn.Get()) {
        at = spawn->GetTransform().GetPosition();
        rot = spawn->GetTransform().GetRotation();
    }
    // If the car named in the data cannot be spawned, EventCar stays unset, but the backdrop and
    // its Back button are there all the same.
    if (GameObject* car = SpawnCar(ui.w, d.eventCar, at, rot, "EventCar")) {
        car->SetActive(false);
        // Only a car with a VehicleController is handed to the menu, because EventCar refers to
        // that component and not to the object. The engine is told not to start, since this car is
        // just for show.
        if (auto* vc = car->GetComponent<VehicleController>()) {
            vc->SetRunEngineAtStart(false);
            menu.EventCar = vc;
        }
    }
}

}  // namespace

// Creates the object under the name the class itself defines and keeps it across scene loads. Each
// call makes a new one without looking for an earlier one, so it belongs where it runs once.
void AddQualityManager(World& world) {
    GameObject& obj = world.CreateObject(QualityManager::kObjectName);
    obj.SetKeepAcrossLoads();
    obj.AddComponent<QualityManager>();
}

// Expects a menu whose MainScreen is already set. The order matters: the quality names must be on
// the menu before the settings read them, and the top row must come before the profile, which
// extends the card made there.
void BuildMenuScreens(const UiKit& ui, GameObject& menuScreen, MenuManager& menu) {
    const MenuData d = LoadMenuData(ui.w);
    menu.QualityString = d.qualityStrings;
    // Makes sure there is a name for each engine level by repeating the last one: with six levels,
    // the names A, B, C, D become A, B, C, D, D, D. A longer list is left as it is, and the extra
    // names get no button.
    if (menu.QualityString.size() < static_cast<size_t>(kQualityLevelCount))
        menu.QualityString.resize(static_cast<size_t>(kQualityLevelCount), d.qualityStrings.back());
    // Followed without a check, so this function must not be called before the main screen exists.
    GameObject& main = *menu.MainScreen.Get();
    GetPlayerDetails& details = BuildTopRow(ui, main, menu, d);
    BuildProfile(ui, menuScreen, details, d);
    BuildSettings(ui, menuScreen, menu, d);
    BuildEditor(ui, menuScreen, menu, d);
    BuildCredits(ui, menuScreen, menu, d);
    BuildEventCar(ui, menuScreen, menu, d);
}

}  // namespace sl::content
