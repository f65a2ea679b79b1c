// The main menu's screens on the real world scene: the settings and what each choice changes,
// kept over a restart where the profile keeps it; the profile panel; the layout editor reaching
// the driving HUD; the photo, website, exit and event-car buttons.
#include <gtest/gtest.h>

#include <string>

#include "menus/GetControls.h"
#include "menus/MenuManager.h"
#include "platform/Localization.h"
#include "platform/SceneOps.h"
#include "platform/Services.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/vehicles/VehicleController.h"
#include "profile/ProfileKeys.h"
#include "world/OpenWorldFixture.h"

namespace sl::testing {
namespace {

// Fixture for the screens behind the main menu. OpenMenu starts a prepared profile, RestartToMenu
// starts again without preparing keys so that only stored choices come back, and Drive leads from
// the menu to the HUD. The tests work through button operations and then read the profile, the
// services, the input or the car.
class MenuScreensTest : public OpenWorldFixture {
protected:
    // A returning player at the first frame the menu is up.
    void OpenMenu(const std::function<void(Preferences&)>& keysToSet = {}) {
        // The caller's keys are written last, so they can add to these three or replace them.
        Start([&](Preferences& p) {
            p.SetInt(keys::FirstRun, 1);
            p.SetInt(keys::GarageVisited, 1);
            p.SetString(keys::PlayerName, "Rookie");
            if (keysToSet) keysToSet(p);
        });
        Seconds(0.5f);
        ASSERT_TRUE(Live("MainMenuScreen"));
    }
    void RestartToMenu() {
        Restart();
        Seconds(0.5f);
        ASSERT_TRUE(Live("MainMenuScreen"));
    }
    // Takes the operation name of the tab's button, not an object name; the settings menu must
    // open first for that button to be clicked.
    void OpenSettingsTab(const char* tabOperation) {
        ASSERT_TRUE(Click("ShowSettingsMenu"));
        ASSERT_TRUE(Click(tabOperation));
    }
    // Out of the menu into the city with the HUD up.
    void Drive() {
        // Drive may be called from a settings tab, where the story choice is not on screen, so it
        // first goes back to the main screen.
        if (!Live("MainScreen")) {
            ASSERT_TRUE(Click("ShowMainScreen"));
        }
        ASSERT_TRUE(Click("SelectStory"));
        ASSERT_TRUE(Click("PlayButton"));
        // Leaves time for the transition into the city before the HUD is expected.
        Seconds(4.0f);
        ASSERT_TRUE(Live("MobileControlsUI"));
    }
    // By name, or by "Parent/Child" for a child of that name under the first object so named.
    GameObject* At(const std::string& path) {
        // The path is needed because many rows share child names such as Box or Bound.
        // KeyBrake/Bound gives parent KeyBrake and child Bound. The cut is at the first slash and
        // only direct children are searched, so A/B/C would look for a child named B/C.
        const auto slash = path.find('/');
        if (slash == std::string::npos) return Get(path) ? Get(path) : Named(path);
        GameObject* parent = Named(path.substr(0, slash));
        if (!parent) return nullptr;
        for (GameObject* child : parent->Children())
            if (child->GetName() == path.substr(slash + 1)) return child;
        return nullptr;
    }
    // The path must name an object with a Toggle. EXPECT is used because ASSERT cannot stand in a
    // function that returns a value.
    Toggle& ToggleAt(const std::string& path) {
        GameObject* o = At(path);
        EXPECT_NE(o, nullptr) << path;
        return *o->GetComponent<Toggle>();
    }
    // A missing object or Text gives a marker string, so the comparison fails with a readable
    // value instead of a crash.
    std::string TextOf(const std::string& name) {
        GameObject* o = At(name);
        return o && o->GetComponent<Text>() ? o->GetComponent<Text>()->GetVisibleText() : "<none>";
    }
    // Both popups are optional, hence the checks. After the 0.5 s in OpenMenu, the daily rewards
    // are looked for at 2.0 s and the cards at about 4.0 s. The rewards are closed before the
    // second wait.
    void CloseMenuPopups() {
        Seconds(1.5f);
        if (Live("DailyRewards")) {
            ASSERT_TRUE(Click("CloseDailyRewards"));
        }
        Seconds(2.0f);
        if (Live("CardsScreen")) {
            ASSERT_TRUE(Click("HideTimerScreen"));
        }
        Seconds(0.5f);
    }
    // Slot 0, whatever index is stored. That suits the test with index 99, where the first car
    // stands in.
    VehicleController& PlayerCar() { return *Hub().PlayerCars[0].Get(); }
};

TEST_F(MenuScreensTest, QualityPresetsDriveTheEngineLevelAndComeBackAfterARestart) {
    OpenMenu();
    EXPECT_EQ(GetServices(W()).GetQualityLevel(), 1) << "no key: medium";
    OpenSettingsTab("ShowGraphics");
    for (const char* name : {"QualityLow", "QualityMedium", "QualityHigh"})
        EXPECT_FALSE(ToggleAt(std::string(name) + "/Box").IsOn()) << "no key: no preset on";
    // The label follows the level in use, which is why it says Medium while no preset is ticked.
    EXPECT_EQ(TextOf("QualityText"), "Medium");

    ASSERT_TRUE(Click("QualityHigh/Box"));
    EXPECT_EQ(GetServices(W()).GetQualityLevel(), 4);
    EXPECT_EQ(Prefs().GetString(keys::Quality), "High");
    // The label gets a frame to catch up with the preset.
    Frames(1);
    EXPECT_EQ(TextOf("QualityText"), "High");

    // The drop-down's six levels hold for this run only, as they always did.
    ASSERT_TRUE(Click("ShowQualityDropDown"));
    ASSERT_TRUE(Click("Quality5"));
    EXPECT_EQ(GetServices(W()).GetQualityLevel(), 5);
    EXPECT_EQ(TextOf("QualityText"), "Ultra");
    EXPECT_FALSE(Live("QualityDropDown"));
    EXPECT_EQ(Prefs().GetString(keys::Quality), "High");

    RestartToMenu();
    // Level 4 rather than 5 shows that the start read the stored High and not the drop-down's last
    // level.
    EXPECT_EQ(GetServices(W()).GetQualityLevel(), 4);
    OpenSettingsTab("ShowGraphics");
    EXPECT_TRUE(ToggleAt("QualityHigh/Box").IsOn());

    // Without the quality object the choice is still stored; the message is skipped, said once.
    W().Destroy(Named("QualityManager"));
    ASSERT_TRUE(Click("QualityLow/Box"));
    EXPECT_EQ(Prefs().GetString(keys::Quality), "Low");
    // Low is level 0 when it is applied, so an unchanged 4 shows that only the key was written.
    EXPECT_EQ(GetServices(W()).GetQualityLevel(), 4);
    EXPECT_TRUE(W().GetLog().Contains("no object named QualityManager"));
}

TEST_F(MenuScreensTest, TheLanguageIsStoredUnderTheProfilesKeysAndRelabelsTheMenu) {
    // An older profile kept its language under the localization's own key: moved over once.
    OpenMenu([](Preferences& p) { p.SetString("Language", "es"); });
    EXPECT_EQ(GetLocalization(W()).CurrentLanguage(), "es");
    EXPECT_EQ(Prefs().GetString(keys::SelectedLanguage), "es");
    // The id matches the number in the drop-down's operations: Language0 stores en with 0,
    // Language1 stores es with 1.
    EXPECT_EQ(Prefs().GetInt(keys::LangID), 1);
    EXPECT_FALSE(Prefs().HasKey("Language"));

    OpenSettingsTab("ShowLanguage");
    EXPECT_EQ(TextOf("CurrentLanguage/Label"), "Español");
    ASSERT_TRUE(Click("ShowDropDown"));
    ASSERT_TRUE(Click("Language0"));
    EXPECT_EQ(GetLocalization(W()).CurrentLanguage(), "en");
    EXPECT_EQ(Prefs().GetString(keys::SelectedLanguage), "en");
    EXPECT_EQ(Prefs().GetInt(keys::LangID), 0);
    // The old key must stay gone after a change too, or the profile would hold two languages that
    // can disagree.
    EXPECT_FALSE(Prefs().HasKey("Language"));
    EXPECT_EQ(TextOf("CurrentLanguage/Label"), "English");
    EXPECT_FALSE(Live("LanguageDropDown"));
    EXPECT_EQ(TextOf("QualityText"), "Medium") << "the menu's own label follows at once";

    ASSERT_TRUE(Click("ShowDropDown"));
    ASSERT_TRUE(Click("Language1"));
    EXPECT_EQ(TextOf("QualityText"), "Media");
    RestartToMenu();
    EXPECT_EQ(GetLocalization(W()).CurrentLanguage(), "es");
}

TEST_F(MenuScreensTest, TheSteeringMethodAndSensitivityReachTheCar) {
    OpenMenu();
    // Set before the tab opens, because opening it is what stores a default method, and that
    // default depends on the sensor.
    GetInput(W()).tiltSensor = true;  // as on a phone
    OpenSettingsTab("ShowControls");
    EXPECT_EQ(Prefs().GetString(keys::Controls), "Tilt") << "stored when absent on a phone";
    EXPECT_TRUE(ToggleAt("TiltToggle/Box").IsOn());
    ASSERT_TRUE(Click("SensitivityUp"));
    EXPECT_FLOAT_EQ(Prefs().GetFloat(keys::Sensitivity), 0.6f);
    Drive();
    // A desktop reports no tilt: there the HUD stores the buttons when nothing is stored.
    GetInput(W()).tiltSensor = false;
    // The controls tab stored Tilt earlier, and the default is chosen only when the key is absent.
    Prefs().DeleteKey(keys::Controls);
    // Switching the HUD off and on makes it take up the stored controls again. The same pair
    // follows each key change below.
    Show(Hub().MobileControlsUI, false);
    Show(Hub().MobileControlsUI, true);
    EXPECT_EQ(Prefs().GetString(keys::Controls), "Buttons");
    EXPECT_TRUE(Live("SteerLeftButton"));

    struct Case {
        const char* method;
        bool leftRight, brakeLeft, brakeRight, tilt;
    };
    // The brake changes sides with the method: on the left when tilting leaves that side free, on
    // the right when the steering buttons take it. Buttons was stored just before, so the two rows
    // switch to tilt and back.
    const Case cases[] = {{"Tilt", false, true, false, true}, {"Buttons", true, false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        Prefs().SetString(keys::Controls, c.method);
        Show(Hub().MobileControlsUI, false);
        Show(Hub().MobileControlsUI, true);
        const auto* method = Named("MobileControlsUI")->GetComponent<GetControls>();
        EXPECT_EQ(method->useTilt, c.tilt);
        EXPECT_EQ(method->useButton, !c.tilt) << "choosing one clears the other";
        EXPECT_EQ(Live("SteerLeftButton"), c.leftRight);
        EXPECT_EQ(Live("SteerRightButton"), c.leftRight);
        EXPECT_EQ(Live("BrakeLeftButton"), c.brakeLeft);
        EXPECT_EQ(Live("BrakeButton"), c.brakeRight);
        EXPECT_TRUE(Live("ThrottleButton"));
        EXPECT_EQ(GetInput(W()).steerWithTilt, c.tilt);
    }

    // Tilted the same way, the more sensitive setting steers harder.
    Prefs().SetString(keys::Controls, "Tilt");
    // One slot per sensitivity. The shared tilt has to stay modest: if both runs reached the same
    // steering limit, the strict comparison at the end would fail.
    float steer[2] = {};
    const float sensitivity[2] = {0.2f, 0.9f};
    for (int i = 0; i < 2; ++i) {
        Prefs().SetFloat(keys::Sensitivity, sensitivity[i]);
        Show(Hub().MobileControlsUI, false);
        Show(Hub().MobileControlsUI, true);
        GetInput(W()).SetTilt({0.15f, 0, -0.9f});
        Frames(4);
        // Read from the car, not from the input, so the whole way from sensor to steering is
        // covered. The frames before it let the tilt arrive.
        steer[i] = PlayerCar().GetAppliedInputs().steer;
    }
    // Without this, a tilt that does not reach the car at the low setting could still pass the
    // comparison below.
    EXPECT_GT(steer[0], 0.0f);
    EXPECT_GT(steer[1], steer[0]);
}

TEST_F(MenuScreensTest, AutoAccelerateHoldsTheThrottleUntilTheBrake) {
    OpenMenu();
    OpenSettingsTab("ShowControls");
    ASSERT_TRUE(Click("AutoAccelerate/Box"));
    EXPECT_EQ(Prefs().GetInt(keys::AutoAccelerate), 1);
    Drive();
    Frames(2);
    // No throttle action is held, so the value comes from the setting alone.
    EXPECT_GT(PlayerCar().GetAppliedInputs().throttle, 0.0f);
    GetInput(W()).Hold(InputAction::Brake);
    Frames(2);
    // Zero and negative both pass; the point is that the brake ends the forward throttle.
    EXPECT_LE(PlayerCar().GetAppliedInputs().throttle, 0.0f);
}

TEST_F(MenuScreensTest, TheKeyListShowsTheBindingsAndAsksForNewOnes) {
    // The front end writes the bindings; here they stand as it would have written them.
    OpenMenu([](Preferences& p) { p.SetString(keys::KeyBindings, "Throttle=W,Up;Brake=S|Nitro=a;Handbrake=x;Pause=start"); });
    OpenSettingsTab("ShowControls");
    ASSERT_TRUE(Click("ShowKeys"));
    Frames(1);
    // In the stored string a bar parts keyboard from pad, semicolons part actions and commas part
    // alternatives. Throttle=W,Up before the bar reads W, Up, while Nitro=a after it reads Pad A.
    // CameraChange is in neither half and shows a dash.
    EXPECT_EQ(TextOf("KeyThrottle/Bound"), "W, Up");
    EXPECT_EQ(TextOf("KeyNitro/Bound"), "Pad A");
    EXPECT_EQ(TextOf("KeyHandbrake/Bound"), "Pad X");
    EXPECT_EQ(TextOf("KeyBrake/Bound"), "S");
    EXPECT_EQ(TextOf("KeyPause/Bound"), "Pad Start");
    EXPECT_EQ(TextOf("KeyCameraChange/Bound"), "-");
    ASSERT_TRUE(Click("KeyBrake/ChangeKey"));
    // The request is posted at once and stays open for the front end to answer; the row's text
    // follows a frame later.
    EXPECT_EQ(GetInput(W()).rebindRequest, InputAction::Brake);
    Frames(1);
    EXPECT_EQ(TextOf("KeyBrake/Bound"), "Press a key or pad button...");
    ASSERT_TRUE(Click("ResetBindings"));
    EXPECT_FALSE(GetInput(W()).rebindRequest.has_value());
    EXPECT_FALSE(Prefs().HasKey(keys::KeyBindings)) << "the front end writes the defaults back";
    // Asked again because the reset has already cleared the first request, and closing the list
    // needs one to cancel.
    ASSERT_TRUE(Click("KeyBrake/ChangeKey"));
    ASSERT_TRUE(Click("CloseKeys"));
    EXPECT_FALSE(GetInput(W()).rebindRequest.has_value()) << "leaving the list cancels the wait";
}

TEST_F(MenuScreensTest, TheProfileKeepsANameAndAPicture) {
    OpenMenu([](Preferences& p) { p.SetInt(keys::ProfilePic, 99); });
    EXPECT_EQ(TextOf("MenuPlayerName"), "Rookie");
    EXPECT_EQ(Named("MenuPic")->GetComponent<Image>()->sprite, "PortraitRacer") << "out of range: the first";
    EXPECT_TRUE(W().GetLog().Contains("ProfilePic"));
    ASSERT_TRUE(Click("ShowProfile"));
    // The rows share one profile and their order matters: the empty and the blank name are refused
    // and leave Ann from the first row. Outer spaces are trimmed, and markup is kept as plain
    // characters.
    const struct {
        const char* typed;
        const char* kept;
    } names[] = {{"Ann", "Ann"}, {"", "Ann"}, {"   ", "Ann"}, {"  Bo  ", "Bo"}, {"<b>Cy</b>", "<b>Cy</b>"}};
    for (const auto& n : names) {
        SCOPED_TRACE(n.typed);
        Named("PlayerInput")->GetComponent<InputField>()->SetText(n.typed);
        ASSERT_TRUE(Click("SetName"));
        EXPECT_EQ(Prefs().GetString(keys::PlayerName), n.kept);
        EXPECT_EQ(TextOf("PlayerLabel"), n.kept) << "shown as typed";
        EXPECT_EQ(TextOf("MenuPlayerName"), n.kept);
    }
    ASSERT_TRUE(Click("Pic3"));
    // The operation's number is the stored index, here replacing the damaged 99. Both the panel's
    // picture and the menu's must change without a restart.
    EXPECT_EQ(Prefs().GetInt(keys::ProfilePic), 3);
    EXPECT_EQ(Named("PlayerPic")->GetComponent<Image>()->sprite, "PortraitBlaze");
    EXPECT_EQ(Named("MenuPic")->GetComponent<Image>()->sprite, "PortraitBlaze");
    RestartToMenu();
    EXPECT_EQ(Named("MenuPic")->GetComponent<Image>()->sprite, "PortraitBlaze");
    EXPECT_EQ(TextOf("MenuPlayerName"), "<b>Cy</b>");
}

TEST_F(MenuScreensTest, ALayoutSavedInTheEditorIsTheHudsAfterARestart) {
    OpenMenu();
    // The pointer works the screen as drawn: the daily claim and the timer cards go first.
    CloseMenuPopups();
    OpenSettingsTab("ShowControls");
    ASSERT_TRUE(Click("ShowControlsMenu"));
    ASSERT_TRUE(Live("ControlsScreen"));
    // Checked before a drag or a save, so the default position is already stored once the editor
    // is open.
    EXPECT_TRUE(Prefs().HasKey(keys::ControlLayoutKey(3, keys::layout::DefaultPosX)));

    // The throttle's copy: dragged 100 px left, scaled by 1.5, saved.
    GameObject* copy = At("LayoutEditorArea/ThrottleButton");
    ASSERT_NE(copy, nullptr);
    auto* rt = copy->GetComponent<RectTransform>();
    const Vec2 shipped = rt->anchoredPosition;
    // The centre of the rectangle is taken so that the press lands on the control wherever its
    // pivot lies.
    const Vec2 at = *rt->LocalToScreenPoint(rt->GetRect().Center());
    // Turns units of the 1920-wide layout into screen pixels. On a screen 1280 wide it is about
    // 0.667, so a drag of 100 units covers about 67 pixels.
    const float pixels = GetScreenSize(W()).width / 1920.0f;
    EventSystem& events = GetEventSystem(W());
    events.PointerDown(0, at);
    // Both moves are measured from the starting point, so the drag ends 100 units to the left, not
    // 150.
    events.PointerMove(0, at + Vec2(-50 * pixels, 0));
    events.PointerMove(0, at + Vec2(-100 * pixels, 0));
    events.PointerUp(0, at + Vec2(-100 * pixels, 0));
    // The slider names no control itself. It is set after the drag, so that it scales the throttle
    // just handled.
    Named("ResizeSlider")->GetComponent<Slider>()->SetValue(1.5f);
    ASSERT_TRUE(Click("SaveControlSettings"));
    const Vec2 moved = rt->anchoredPosition;
    EXPECT_NEAR(moved.x, shipped.x - 100, 0.5f);

    RestartToMenu();
    CloseMenuPopups();
    Drive();
    const auto* hud = At("MobileControlsUI/ThrottleButton")->GetComponent<RectTransform>();
    // Compared with the position the editor ended on, not with the shipped one less 100, so the
    // drag's own rounding does not count twice.
    EXPECT_NEAR(hud->anchoredPosition.x, moved.x, 0.5f);
    // The shipped 220 by 300 times 1.5.
    EXPECT_EQ(hud->sizeDelta, Vec2(330, 450));
    EXPECT_EQ(At("MobileControlsUI/NitroButton")->GetComponent<RectTransform>()->sizeDelta, Vec2(220, 150))
        << "never moved: as shipped";
}

TEST_F(MenuScreensTest, PhotoWebsiteExitAndTheEventCar) {
    // A damaged car index: the first car stands for it (and the key stays as it was).
    OpenMenu([](Preferences& p) { p.SetInt(keys::SelectedIndex, 99); });
    ASSERT_TRUE(Click("SaveScreenShot"));
    // ASSERT, because the next line indexes the first entry.
    ASSERT_EQ(GetServices(W()).Screenshots().size(), 1u);
    EXPECT_EQ(GetServices(W()).Screenshots()[0].fileName, "MyCar");
    EXPECT_FALSE(Live("MainScreen")) << "the picture shows the car, not the menu";
    // The menu is hidden as the picture is asked for and is back within two frames.
    Frames(2);
    EXPECT_TRUE(Live("MainScreen"));

    ASSERT_TRUE(Click("OpenLink"));
    ASSERT_EQ(GetServices(W()).OpenedURLs().size(), 1u);

    ASSERT_TRUE(Click("EventDisplay"));
    EXPECT_TRUE(Live("EventCar"));
    EXPECT_TRUE(Live("EventBackground"));
    // The player's car makes way for the event car and returns when that is hidden; the stored
    // index is not touched by the exchange.
    EXPECT_FALSE(PlayerCar().GetGameObject().IsLive());
    ASSERT_TRUE(Click("HideEventCar"));
    EXPECT_EQ(Prefs().GetInt(keys::SelectedIndex), 99);
    EXPECT_FALSE(Live("EventCar"));
    EXPECT_TRUE(PlayerCar().GetGameObject().IsLive());
    EXPECT_TRUE(Live("MainScreen"));

    // Starts from No, so that a Yes can only come from the click.
    Prefs().SetString(keys::ExitAd, "No");
    ASSERT_TRUE(Click("exit"));
    EXPECT_EQ(Prefs().GetString(keys::ExitAd), "Yes") << "the next start shows the exit ad";
    EXPECT_TRUE(W().QuitRequested());
    // The pause menu's exit button arms it the same way.
    Prefs().SetString(keys::ExitAd, "No");
    // Quitting is only requested above, so the world still stands and the hub can be called
    // directly.
    Hub().ExitGame();
    EXPECT_EQ(Prefs().GetString(keys::ExitAd), "Yes");
}

}  // namespace
}  // namespace sl::testing
