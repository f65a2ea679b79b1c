// The views on the real scene: city to garage and back, city to menu and back, menu to garage
// and back; the pause and what it holds; the chase-preset blend and the orbit switch.
#include <gtest/gtest.h>

#include "garage/GarageManager.h"
#include "menus/MenuManager.h"
#include "missions/OWMissionManager.h"
#include "platform/input/Input.h"
#include "platform/media/AudioSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text3D.h"
#include "platform/vehicles/CarCamera.h"
#include "world/CityFixture.h"

namespace sl::testing {
namespace {

class GameplayManagerViews : public CityFixture {
protected:
    GarageManager& Garage() { return *Hub().GarageMainUI->GetComponent<GarageManager>(); }
    CarCamera& Cam() { return *Hub().Cam; }
    // Parked in the garage set: shown there with its engine off and out of the player's hands.
    void ExpectParkedInGarage() {
        EXPECT_TRUE(Car().GetGameObject().IsLive());
        EXPECT_TRUE(AtGarageSpawn(Car()));
        EXPECT_FALSE(Car().IsEngineRunning());
        EXPECT_FALSE(Car().CanControl());
        EXPECT_FALSE(Live("MobileControlsUI"));
        EXPECT_FALSE(Live("TopArea"));
        EXPECT_TRUE(Live("Garage"));
    }
    // The way back into the city: 0.5 s, the car placed; 1 s, the controls; 2.5 s, the
    // overlay gone and the buttons free again.
    void ExpectSpawnBackIntoCity(int callsBefore) {
        EXPECT_TRUE(Live("TransitionOnly"));
        EXPECT_TRUE(HudButtonsLocked());
        Seconds(0.5f);
        EXPECT_FALSE(Live("Garage"));
        EXPECT_TRUE(AtStartPoint(Car()));
        EXPECT_TRUE(Cam().IsEnabled());
        EXPECT_FALSE(Car().CanControl());
        Seconds(1.0f);
        EXPECT_TRUE(Car().CanControl());
        EXPECT_TRUE(Car().IsEngineRunning());
        EXPECT_TRUE(Live("MobileControlsUI"));
        Seconds(2.5f - kFrame);
        EXPECT_TRUE(Live("TransitionOnly"));
        Frames(1);
        EXPECT_FALSE(Live("TransitionOnly"));
        EXPECT_FALSE(HudButtonsLocked());
        // The city resumes as it was: no call rings on the way back.
        EXPECT_EQ(Hub().MissionCallsRung(), callsBefore);
    }
};

// ---- Views ------------------------------------------------------------------------------------

TEST_F(GameplayManagerViews, CityToGarageAndBackToTheCity) {
    EnterCity([](Preferences& p) { p.SetInt(keys::GarageVisited, 1); });
    ASSERT_TRUE(Live("Garagepoint"));
    const int calls = Hub().MissionCallsRung();

    Hub().GoToGarage();
    EXPECT_TRUE(Live("TransitionOnly"));
    EXPECT_FALSE(Live("Garagepoint"));
    EXPECT_FALSE(MarkersVisible());
    EXPECT_EQ(Garage().backType, BackType::FromWorld);
    // 0.2 s behind the overlay, then the garage set, its camera and the garage screen.
    Frames(12);
    EXPECT_FALSE(Live("GarageMainUI"));
    Frames(1);
    ExpectParkedInGarage();
    EXPECT_TRUE(Live("GarageCamera"));
    EXPECT_TRUE(Live("GarageMainUI"));
    EXPECT_TRUE(Live("DetailsMain"));
    EXPECT_TRUE(Live("CreditsArea"));
    EXPECT_EQ(Hub().GarageText->GetVisibleText(), "GARAGE");

    ASSERT_TRUE(Click("BackToGame"));
    EXPECT_FALSE(Live("GarageMainUI"));
    EXPECT_FALSE(Live("GarageCamera"));
    EXPECT_FALSE(Cam().IsEnabled());  // parked until the car is placed again
    EXPECT_TRUE(Live("Garagepoint"));
    EXPECT_TRUE(MarkersVisible());
    ExpectSpawnBackIntoCity(calls);
    EXPECT_EQ(Cam().cameraMode, static_cast<int>(CarCameraMode::Chase));
}

// The first visit from the world is a campaign step: leaving stores the visit, moves the
// campaign on, and enters the city as a new session does.
TEST_F(GameplayManagerViews, TheFirstExitFromAWorldGarageVisitIsACampaignStep) {
    EnterCity([](Preferences& p) { p.SetInt(keys::OWMissioIndex, 1); });
    Hub().GoToGarage();
    Seconds(0.5f);
    ASSERT_TRUE(Click("BackToGame"));
    EXPECT_EQ(Prefs().GetInt(keys::GarageVisited), 1);
    EXPECT_EQ(Prefs().GetInt(keys::OWMissioIndex), 2);
    EXPECT_TRUE(Live("TransitionOnly"));
    Seconds(4.0f);
    EXPECT_FALSE(Live("TransitionOnly"));
    EXPECT_TRUE(AtStartPoint(Car()));
    EXPECT_TRUE(Car().CanControl());
    EXPECT_TRUE(Live("Garagepoint"));
}

TEST_F(GameplayManagerViews, CityToMenuThroughThePauseMenuAndBack) {
    EnterCity();
    const int calls = Hub().MissionCallsRung();
    ASSERT_TRUE(Click("PauseGame"));
    ASSERT_EQ(TimeScale(), 0.0f);

    ASSERT_TRUE(Click("GotoMainMenuFromWorld"));
    EXPECT_FALSE(Live("PauseMenu"));
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(GetAudio(W()).IsPaused());
    EXPECT_TRUE(Live("TransitionOnly"));
    EXPECT_FALSE(MarkersVisible());
    EXPECT_EQ(Hub().menuManager->playType, PlayType::FromWorld);
    Frames(12);
    EXPECT_FALSE(Live("MainMenuScreen"));
    Frames(1);
    ExpectParkedInGarage();
    EXPECT_TRUE(Live("MenuCamera"));
    EXPECT_TRUE(Live("MainMenuScreen"));
    EXPECT_EQ(Hub().GarageText->GetVisibleText(), "Max");

    // The menu's Play returns to the city it was opened from.
    ASSERT_TRUE(Click("SelectStory"));
    ASSERT_TRUE(Click("PlayButton"));
    EXPECT_TRUE(MarkersVisible());
    ExpectSpawnBackIntoCity(calls);
    EXPECT_FALSE(Live("MenuCamera"));
    EXPECT_FALSE(Live("MainMenuScreen"));
}

TEST_F(GameplayManagerViews, MenuToGarageAndBackToTheMenu) {
    Start([](Preferences& p) {
        p.SetInt(keys::FirstRun, 1);
        p.SetInt(keys::GarageVisited, 1);
    });
    Seconds(0.5f);
    ASSERT_TRUE(Click("SelectGarage"));
    ASSERT_TRUE(Click("PlayButton"));
    EXPECT_FALSE(Live("MainMenuScreen"));
    EXPECT_EQ(Garage().backType, BackType::FromMenu);
    Seconds(0.2f + kFrame);
    ExpectParkedInGarage();
    EXPECT_TRUE(Live("GarageMainUI"));
    EXPECT_TRUE(Live("MainGarageMenu"));

    ASSERT_TRUE(Click("BackToGame"));
    EXPECT_FALSE(Live("GarageMainUI"));
    EXPECT_FALSE(Live("GarageCamera"));
    EXPECT_TRUE(Live("MainMenuScreen"));
    EXPECT_TRUE(AtGarageSpawn(Car()));

    // A second visit shows the browse screen (and its back button) again.
    ASSERT_TRUE(Click("SelectGarage"));
    ASSERT_TRUE(Click("PlayButton"));
    Seconds(0.2f + kFrame);
    EXPECT_TRUE(Live("MainGarageMenu"));
    EXPECT_TRUE(Click("BackToGame"));
}

// ---- Pause ------------------------------------------------------------------------------------

// Game time, physics and every game-time wait stand still while paused, and go on from where
// they stood after the resume.
TEST_F(GameplayManagerViews, PauseFreezesGameTimeAndEveryWaitingSequence) {
    EnterCity();
    VehicleController& car = Car();
    car.SetCanControl(false);
    car.SetThrottleInput(1.0f);
    Seconds(0.5f);
    Hub().StartSequence(Hub().ShowNotification(1.0f));
    ASSERT_TRUE(Click("ToggleCamera"));
    const float distanceBefore = Cam().chaseDistance;
    Hub().GoToGarage();  // its view waits 0.2 s

    ASSERT_TRUE(Click("PauseGame"));
    EXPECT_TRUE(Live("PauseMenu"));
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_TRUE(GetAudio(W()).IsPaused());
    const double time = W().GetTime().time;
    const Vec3 at = car.GetGameObject().GetTransform().GetPosition();
    Seconds(5.0f);
    EXPECT_EQ(W().GetTime().time, time);
    EXPECT_EQ(car.GetGameObject().GetTransform().GetPosition(), at);
    EXPECT_FALSE(Live("GenericNotification"));
    EXPECT_FALSE(Live("GarageMainUI"));
    EXPECT_FLOAT_EQ(Cam().chaseDistance, distanceBefore);
    EXPECT_FALSE(Prefs().HasKey(keys::TPSCamera));

    ASSERT_TRUE(Click("ResumeGame"));
    EXPECT_FALSE(Live("PauseMenu"));
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(GetAudio(W()).IsPaused());
    Seconds(0.2f);
    EXPECT_TRUE(Live("GarageMainUI"));
    Seconds(0.5f);
    EXPECT_EQ(Prefs().GetInt(keys::TPSCamera), 1);
    Seconds(0.3f + kFrame);
    EXPECT_TRUE(Live("GenericNotification"));
}

// While the phone rings the way to the menu is closed; during a mission the main-menu button
// only offers to leave the mission, and the game stays paused in the city.
TEST_F(GameplayManagerViews, ThePauseMenusWayToTheMenuDependsOnCallAndMission) {
    struct Case {
        const char* name;
        bool ringing;
        bool mission;
        bool onCallTag;
        bool menuButtonWorks;
        bool leavePrompt;
    };
    const Case cases[] = {
        {"free", false, false, false, true, false},
        {"a call rings", true, false, true, false, false},
        {"a mission runs", false, true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnterCity();
        ASSERT_NE(Hub().missionManager.Get(), nullptr);
        Hub().missionManager->CallActivated = c.ringing;
        Hub().MissionActivated = c.mission;
        ASSERT_TRUE(Click("PauseGame"));
        EXPECT_EQ(Live("OnCallTag"), c.onCallTag);
        EXPECT_EQ(Click("GotoMainMenuFromWorld"), c.menuButtonWorks);
        EXPECT_EQ(Live("MissionLeavePopup"), c.leavePrompt);
        const bool leftForMenu = c.menuButtonWorks && !c.leavePrompt;
        EXPECT_EQ(Live("PauseMenu"), !leftForMenu);
        EXPECT_EQ(TimeScale(), leftForMenu ? 1.0f : 0.0f);
        Seconds(0.5f);
        EXPECT_EQ(Live("MainMenuScreen"), leftForMenu);
        EXPECT_EQ(Live("MobileControlsUI"), !leftForMenu);
        TearDown();
        SetUp();
    }
}

// The pause key opens the pause menu as its button does (not while the button is locked) and
// closes it again; the camera key blends to the other preset only while driving.
TEST_F(GameplayManagerViews, ThePauseAndCameraKeysActAsTheirButtons) {
    EnterCity();
    Input& input = GetInput(W());
    const auto press = [&](InputAction action) {
        input.Hold(action);
        Frames(1);
        input.Release(action);
        Frames(1);
    };
    press(InputAction::Pause);
    EXPECT_TRUE(Live("PauseMenu"));
    EXPECT_EQ(TimeScale(), 0.0f);
    press(InputAction::CameraChange);
    EXPECT_EQ(Hub().CameraModeIndex, 0);
    press(InputAction::Pause);
    EXPECT_FALSE(Live("PauseMenu"));
    EXPECT_EQ(TimeScale(), 1.0f);
    press(InputAction::CameraChange);
    EXPECT_EQ(Hub().CameraModeIndex, 1);

    Hub().GoToGarage();
    Seconds(0.5f);
    ASSERT_TRUE(Click("BackToGame"));  // the spawn back locks the HUD buttons
    press(InputAction::Pause);
    EXPECT_FALSE(Live("PauseMenu"));
    EXPECT_EQ(TimeScale(), 1.0f);
}

// ---- Camera -----------------------------------------------------------------------------------

// The blend runs 0.5 s; only a blend that completes stores its preset, so a second toggle in
// mid-blend goes back to preset 0 and stores that.
TEST_F(GameplayManagerViews, TheChasePresetBlendStoresThePresetOnlyWhenItCompletes) {
    EnterCity();
    GameplayManager& hub = Hub();
    ASSERT_FLOAT_EQ(Cam().chaseDistance, hub.TPSDistance[0]);
    ASSERT_NE(hub.TPSDistance[0], hub.TPSDistance[1]);

    ASSERT_TRUE(Click("ToggleCamera"));
    EXPECT_EQ(hub.CameraModeIndex, 1);
    Frames(16);
    EXPECT_NEAR(Cam().chaseDistance, (hub.TPSDistance[0] + hub.TPSDistance[1]) / 2, 1e-4f);
    EXPECT_NEAR(Cam().chaseHeight, (hub.TPSHeight[0] + hub.TPSHeight[1]) / 2, 1e-4f);
    Frames(15);
    EXPECT_FALSE(Prefs().HasKey(keys::TPSCamera));
    EXPECT_NE(Cam().chaseDistance, hub.TPSDistance[1]);
    Frames(1);
    EXPECT_EQ(Cam().chaseDistance, hub.TPSDistance[1]);
    EXPECT_EQ(Cam().chaseHeight, hub.TPSHeight[1]);
    EXPECT_EQ(Prefs().GetInt(keys::TPSCamera), 1);

    ASSERT_TRUE(Click("ToggleCamera"));
    Frames(10);
    ASSERT_TRUE(Click("ToggleCamera"));
    ASSERT_TRUE(Click("ToggleCamera"));
    EXPECT_EQ(hub.CameraModeIndex, 0);
    // The first of them would have completed by now.
    Frames(31);
    EXPECT_EQ(Prefs().GetInt(keys::TPSCamera), 1);
    EXPECT_NE(Cam().chaseDistance, hub.TPSDistance[0]);
    Frames(1);
    EXPECT_EQ(Cam().chaseDistance, hub.TPSDistance[0]);
    EXPECT_EQ(Prefs().GetInt(keys::TPSCamera), 0);
}

// The orbit icons show the stored state from the first frame, not only after a toggle.
TEST_F(GameplayManagerViews, TheOrbitSwitchShowsAndStoresItsState) {
    struct Case {
        const char* name;
        int stored;  // -1: absent, the camera's own setting (on)
        bool on;
    };
    for (const Case& c :
         {Case{"absent", -1, true}, Case{"stored on", 1, true}, Case{"stored off", 0, false}}) {
        SCOPED_TRACE(c.name);
        Start([&](Preferences& p) {
            p.SetInt(keys::FirstRun, 1);
            if (c.stored >= 0) p.SetInt(keys::OrbitCameraEnabled, c.stored);
        });
        EXPECT_EQ(Cam().orbitInChaseMode, c.on);
        EXPECT_EQ(Hub().orbitOn->IsEnabled(), c.on);
        EXPECT_EQ(Hub().orbitOff->IsEnabled(), !c.on);

        Hub().ToggleOrbitCamera();
        EXPECT_EQ(Cam().orbitInChaseMode, !c.on);
        EXPECT_EQ(Prefs().GetInt(keys::OrbitCameraEnabled, -1), c.on ? 0 : 1);
        EXPECT_EQ(Hub().orbitOn->IsEnabled(), !c.on);
        EXPECT_EQ(Hub().orbitOff->IsEnabled(), c.on);
        TearDown();
        SetUp();
    }

    // Without its icons the switch still switches and is stored.
    Start([](Preferences& p) { p.SetInt(keys::FirstRun, 1); });
    Hub().orbitOn.Reset();
    Hub().ToggleOrbitCamera();
    EXPECT_FALSE(Cam().orbitInChaseMode);
    EXPECT_EQ(Prefs().GetInt(keys::OrbitCameraEnabled, -1), 0);
    Restart();
    EXPECT_FALSE(Cam().orbitInChaseMode);
}

}  // namespace
}  // namespace sl::testing
