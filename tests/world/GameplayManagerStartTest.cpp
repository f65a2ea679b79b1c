// The world's start on the real scene: the first run from a fresh profile, the returning
// player's view, the spawn sequences' timing, and what a damaged or partial profile does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ads/AdManager.h"
#include "platform/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Text3D.h"
#include "platform/ui/UIQuery.h"
#include "platform/vehicles/CarCamera.h"
#include "platform/vehicles/VehicleController.h"
#include "progression/OWCreditManager.h"
#include "world/OpenWorldFixture.h"
#include "profile/ProfileKeys.h"

namespace sl::testing {
namespace {

class GameplayManagerStart : public OpenWorldFixture {
protected:
    VehicleController* Car() { return Hub().SelectedCar(); }

    bool AtStartPoint(const VehicleController& car) {
        const Vec3 p = car.GetGameObject().GetTransform().GetPosition();
        for (const ObjectRef& start : Hub().PlayerStartSpawns) {
            const Vec3 s = start->GetTransform().GetPosition();
            if (std::abs(p.x - s.x) < 0.5f && std::abs(p.z - s.z) < 0.5f) return true;
        }
        return false;
    }
    bool AtGarageSpawn(const VehicleController& car) {
        const Vec3 p = car.GetGameObject().GetTransform().GetPosition();
        const Vec3 s = Hub().GarageSpawn->GetTransform().GetPosition();
        return std::abs(p.x - s.x) < 0.5f && std::abs(p.z - s.z) < 0.5f;
    }
    bool HudButtonsLocked() {
        return !Hub().PauseButton->interactable &&
               !Hub().CornerMap->GetComponentInChildren<Button>(true)->interactable;
    }
    std::string SignText() { return Hub().GarageText->GetVisibleText(); }
    void TypeName(const std::string& name) { ASSERT_TRUE(Hub().UserNameField->EnterText(name)); }
};

// ---- The first run, step by step ------------------------------------------------------------

TEST_F(GameplayManagerStart, FirstRunFromAFreshProfileToTheCity) {
    Start();
    EXPECT_TRUE(Live("IntroStarter"));
    EXPECT_TRUE(Live("IntroUIMain"));
    EXPECT_FALSE(Live("MainMenuScreen"));
    EXPECT_TRUE(ShownSelf("DummyMap"));
    EXPECT_FALSE(ShownSelf("CornerMap"));
    EXPECT_FALSE(Live("MobileControlsUI"));
    EXPECT_FALSE(Live("RankDisplay")) << "the HUD's rank bars show over the introduction";
    EXPECT_FALSE(Live("HeatDisplay"));

    // The tap button comes 2 s into the fly-over.
    Frames(127);
    EXPECT_FALSE(Live("TapButton"));
    Frames(1);
    EXPECT_TRUE(Live("TapButton"));

    ASSERT_TRUE(Click("ShowUserMenu"));
    EXPECT_FALSE(Live("IntroUIMain"));
    EXPECT_TRUE(Live("UserDataMain"));

    // Confirmed empty: the name is "Rookie", and the garage reveal runs behind the overlay.
    ASSERT_TRUE(Click("SaveUserDetails"));
    EXPECT_EQ(Prefs().GetString(keys::PlayerName), "Rookie");
    EXPECT_FALSE(Live("UserDataMain"));
    EXPECT_TRUE(Live("Transition"));
    EXPECT_FALSE(Live("Garage"));
    Seconds(0.4f + kFrame);
    EXPECT_TRUE(Live("Garage"));
    EXPECT_TRUE(Live("GarageCamera"));
    EXPECT_FALSE(Live("IntroStarter"));
    EXPECT_FALSE(Live("SphereFollow"));
    EXPECT_FALSE(Hub().Cam->IsAttached());
    EXPECT_EQ(SignText(), "Rookie");
    ASSERT_NE(Car(), nullptr);
    EXPECT_TRUE(Car()->GetGameObject().IsLive());
    EXPECT_FALSE(Car()->IsEngineRunning());
    EXPECT_TRUE(AtGarageSpawn(*Car()));

    Seconds(2.5f - kFrame);
    EXPECT_FALSE(Live("Transition"));
    EXPECT_FALSE(Live("InitialPlayButton"));
    Seconds(1.0f);
    EXPECT_TRUE(Live("InitialPlayButton"));

    // The initial Play opens the main menu 0.4 s later; the garage is still locked.
    ASSERT_TRUE(Click("ShowInitialMenu"));
    EXPECT_FALSE(Live("InitialPlayButton"));
    EXPECT_TRUE(Live("TransitionOnly"));
    EXPECT_TRUE(Live("MenuCamera"));
    EXPECT_FALSE(Live("GarageCamera"));
    Seconds(0.4f + kFrame);
    EXPECT_TRUE(Live("MainMenuScreen"));
    EXPECT_TRUE(Live("GarageLocker"));

    ASSERT_TRUE(Click("SelectStory"));
    ASSERT_TRUE(Click("PlayButton"));
    EXPECT_EQ(Hub().PlayRibbonText->GetVisibleText(), "GO TO THE RACE POINT");
    // The ribbon keeps its new words in another language, also once it is shown again.
    GameObject& ribbonButton = *Hub().PlayRibbonText->GetGameObject().GetParent();
    ASSERT_TRUE(GetLocalization(W()).SetLanguage("es"));
    ribbonButton.SetActive(true);
    EXPECT_EQ(Hub().PlayRibbonText->GetVisibleText(), "VE AL PUNTO DE CARRERA");
    ribbonButton.SetActive(false);
    ASSERT_TRUE(GetLocalization(W()).SetLanguage("en"));
    EXPECT_TRUE(Live("TransitionOnly"));
    EXPECT_TRUE(HudButtonsLocked());

    // Spawn variant B: 0.5 s, then the car is placed; 1 s, then the controls; 2.5 s, then the
    // overlay goes and "FirstRun" is written.
    Frames(31);
    EXPECT_TRUE(Live("MainMenuScreen"));
    Frames(1);
    EXPECT_FALSE(Live("MainMenuScreen"));
    EXPECT_FALSE(Live("Garage"));
    EXPECT_TRUE(AtStartPoint(*Car()));
    EXPECT_FALSE(Live("MobileControlsUI"));
    EXPECT_FALSE(Car()->CanControl());

    Frames(63);
    EXPECT_FALSE(Live("TopArea"));
    Frames(1);
    EXPECT_TRUE(Live("MobileControlsUI"));
    EXPECT_TRUE(Live("TopArea"));
    EXPECT_TRUE(Car()->IsEngineRunning());
    EXPECT_TRUE(Car()->CanControl());
    EXPECT_TRUE(HudButtonsLocked());

    Frames(159);
    EXPECT_TRUE(Live("TransitionOnly"));
    EXPECT_FALSE(Prefs().HasKey(keys::FirstRun));
    Frames(1);
    EXPECT_FALSE(Live("TransitionOnly"));
    EXPECT_EQ(Prefs().GetInt(keys::FirstRun), 1);
    EXPECT_FALSE(HudButtonsLocked());
    EXPECT_EQ(Hub().MissionCallsRung(), 1);  // automatic calls are on in a fresh profile
    EXPECT_TRUE(Hub().AutomaticMissions);
}

TEST_F(GameplayManagerStart, QuittingBeforeTheFirstSpawnEndsReplaysTheIntroduction) {
    Start();
    RunIntroToInitialPlay();
    RunInitialPlayToSpawnStart();
    Seconds(3.5f);  // the car is in the city, the overlay not yet gone
    ASSERT_TRUE(Live("MobileControlsUI"));

    Restart();
    EXPECT_FALSE(Prefs().HasKey(keys::FirstRun));
    EXPECT_TRUE(Live("IntroStarter"));
    EXPECT_FALSE(Live("MainMenuScreen"));
    EXPECT_EQ(Prefs().GetString(keys::PlayerName), "Rookie");
}

// ---- The returning player --------------------------------------------------------------------

TEST_F(GameplayManagerStart, ASecondStartOpensTheGarageAndMenu) {
    Start();
    RunIntroToInitialPlay();
    RunInitialPlayToSpawnStart();
    Seconds(4.0f + kFrame);
    ASSERT_TRUE(Prefs().HasKey(keys::FirstRun));

    Restart();
    EXPECT_FALSE(Live("IntroStarter"));
    EXPECT_FALSE(Live("SphereFollow"));
    EXPECT_TRUE(Live("TransitionOnly"));
    EXPECT_TRUE(Live("MenuCamera"));
    EXPECT_FALSE(Live("MainMenuScreen"));
    Seconds(0.4f + kFrame);
    EXPECT_TRUE(Live("MainMenuScreen"));
    EXPECT_TRUE(Live("Garage"));
    EXPECT_EQ(SignText(), "Rookie");
    ASSERT_NE(Car(), nullptr);
    EXPECT_TRUE(AtGarageSpawn(*Car()));
    EXPECT_FALSE(Car()->IsEngineRunning());
    // The hub leaves the overlay showing; it fades out by itself and lets the menu be used.
    auto* overlay = Get("TransitionOnly")->GetComponent<CanvasGroup>();
    Seconds(2.0f);
    EXPECT_TRUE(Live("TransitionOnly"));
    EXPECT_FLOAT_EQ(overlay->GetAlpha(), 0.0f);
    EXPECT_FALSE(overlay->blocksRaycasts);
    // Play shows it again: it covers the spawn's change of view once more.
    ASSERT_TRUE(Click("SelectStory"));
    ASSERT_TRUE(Click("PlayButton"));
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(overlay->GetAlpha(), 1.0f);
    EXPECT_TRUE(overlay->blocksRaycasts);
}

// Variant A: the stored "AutoMission" decides between the mission points and a call.
TEST_F(GameplayManagerStart, ThePlayersFirstSpawnOfASessionShowsPointsOrRingsACall) {
    struct Case {
        const char* name;
        bool autoMissionStored;
        bool pointsShown;
        int calls;
    };
    const Case cases[] = {
        {"automatic calls on", false, false, 1},
        {"automatic calls off", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start([&](Preferences& p) {
            p.SetInt(keys::FirstRun, 1);
            p.SetString(keys::PlayerName, "Max");
            if (c.autoMissionStored) p.SetString(keys::AutoMission, "true");
        });
        Seconds(0.5f);
        ASSERT_TRUE(Click("SelectStory"));
        ASSERT_TRUE(Click("PlayButton"));
        Seconds(0.5f + 1.0f);
        EXPECT_TRUE(Car()->CanControl());
        EXPECT_TRUE(AtStartPoint(*Car()));
        Seconds(2.5f - kFrame);
        EXPECT_TRUE(Live("TransitionOnly"));
        EXPECT_FALSE(Hub().Garagepoint->IsLive());
        Frames(1);
        EXPECT_FALSE(Live("TransitionOnly"));
        EXPECT_EQ(Hub().MissionCallsRung(), c.calls);
        EXPECT_EQ(Hub().AutomaticMissions, !c.autoMissionStored);
        for (const ObjectRef& point : Hub().SideMissionPoints) EXPECT_EQ(point->IsLive(), c.pointsShown);
        EXPECT_EQ(Hub().Garagepoint->IsLive(), c.pointsShown);
        EXPECT_FALSE(HudButtonsLocked());
        TearDown();
        SetUp();
    }
}

// Every spawn draws its start point from the world's generator: over a few seeds more than one
// point comes up.
TEST_F(GameplayManagerStart, SpawnPointsAreDrawnAtRandom) {
    std::vector<int> picked;
    for (uint64_t seed = 1; seed <= 4; ++seed) {
        Start([](Preferences& p) { p.SetInt(keys::FirstRun, 1); }, seed);
        Seconds(0.5f);
        ASSERT_TRUE(Click("SelectStory"));
        ASSERT_TRUE(Click("PlayButton"));
        Seconds(0.5f);
        const Vec3 p = Car()->GetGameObject().GetTransform().GetPosition();
        const auto& starts = Hub().PlayerStartSpawns;
        for (size_t i = 0; i < starts.size(); ++i)
            if (Distance(starts[i]->GetTransform().GetPosition() * Vec3(1, 0, 1), p * Vec3(1, 0, 1)) < 0.5f)
                picked.push_back(static_cast<int>(i));
        TearDown();
        SetUp();
    }
    ASSERT_EQ(picked.size(), 4u);
    EXPECT_NE(std::count(picked.begin(), picked.end(), picked.front()), 4);
}

// ---- The name card ---------------------------------------------------------------------------

TEST_F(GameplayManagerStart, TheNameCardStoresWhatWasTypedAsPlainTextWithinTheLimit) {
    struct Case {
        const char* name;
        std::string typed;
        std::string stored;
    };
    const std::string longName = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const Case cases[] = {
        {"empty", "", "Rookie"},
        {"the hint left in", "Tap to enter Username...", "Rookie"},
        {"a name", "Max", "Max"},
        {"markup", "<b>Max</b>", "<b>Max</b>"},
        {"too long", longName, longName.substr(0, 16)},
        {"too long in two-byte letters", "ÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉ", "ÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        Seconds(2.0f);
        ASSERT_TRUE(Click("ShowUserMenu"));
        if (!c.typed.empty()) TypeName(c.typed);
        ASSERT_TRUE(Click("SaveUserDetails"));
        EXPECT_EQ(Prefs().GetString(keys::PlayerName), c.stored);
        Seconds(0.5f);
        EXPECT_EQ(SignText(), c.stored);  // markup shows as typed
        TearDown();
        SetUp();
    }
}

// A name that reached the profile another way (an edited file) is cut on the sign, not in the
// profile.
TEST_F(GameplayManagerStart, AStoredNameIsShownPlainAndCappedOnTheSign) {
    Start([](Preferences& p) {
        p.SetInt(keys::FirstRun, 1);
        p.SetString(keys::PlayerName, "<color=red>ABCDEFGHIJKLMNOPQRSTUVWXYZ</color>");
    });
    Seconds(0.5f);
    EXPECT_EQ(SignText(), "<color=red>ABCDE");  // 16 letters
    EXPECT_EQ(Prefs().GetString(keys::PlayerName), "<color=red>ABCDEFGHIJKLMNOPQRSTUVWXYZ</color>");
}

// ---- Damaged and partial profiles ------------------------------------------------------------

TEST_F(GameplayManagerStart, StoredIndicesOutOfRangeReadAsTheirDefaults) {
    struct Case {
        const char* name;
        const char* key;
        int stored;
    };
    const Case cases[] = {
        {"car index past the end", keys::SelectedIndex, 999},
        {"negative car index", keys::SelectedIndex, -1},
        {"camera preset past the end", keys::TPSCamera, 2},
        {"negative camera preset", keys::TPSCamera, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start([&](Preferences& p) {
            p.SetInt(keys::FirstRun, 1);
            p.SetInt(c.key, c.stored);
        });
        EXPECT_EQ(W().GetLog().Count(std::string("stored ") + c.key), 1u);
        EXPECT_EQ(Hub().SelectedIndex, 0);
        EXPECT_EQ(Hub().CameraModeIndex, 0);
        // The menu view and a spawn still work, and the stored value is left as it was.
        Seconds(0.5f);
        ASSERT_NE(Car(), nullptr);
        EXPECT_TRUE(AtGarageSpawn(*Car()));
        ASSERT_TRUE(Click("SelectStory"));
        ASSERT_TRUE(Click("PlayButton"));
        Seconds(1.5f);
        EXPECT_TRUE(Car()->CanControl());
        EXPECT_FLOAT_EQ(Hub().Cam->chaseDistance, Hub().TPSDistance[0]);
        EXPECT_EQ(Prefs().GetInt(c.key), c.stored);
        TearDown();
        SetUp();
    }
}

TEST_F(GameplayManagerStart, StoredSettingsInRangeAreApplied) {
    Start([](Preferences& p) {
        p.SetInt(keys::FirstRun, 1);
        p.SetInt(keys::TPSCamera, 1);
        p.SetInt(keys::OrbitCameraEnabled, 0);
        p.SetString(keys::MapEnabled, "Done");
    });
    EXPECT_EQ(Hub().CameraModeIndex, 1);
    EXPECT_FALSE(Hub().Cam->orbitInChaseMode);
    EXPECT_TRUE(ShownSelf("CornerMap"));
    EXPECT_FALSE(ShownSelf("DummyMap"));
    EXPECT_FALSE(ShownSelf("MapArrow"));
    Seconds(0.5f);
    ASSERT_TRUE(Click("SelectStory"));
    ASSERT_TRUE(Click("PlayButton"));
    Seconds(1.5f);
    EXPECT_FLOAT_EQ(Hub().Cam->chaseDistance, Hub().TPSDistance[1]);
    EXPECT_FLOAT_EQ(Hub().Cam->chaseHeight, Hub().TPSHeight[1]);
    EXPECT_EQ(Hub().Cam->cameraMode, static_cast<int>(CarCameraMode::Chase));
}

// The balance is there from the scene's start, in every view: found by its object name and
// its labels holding the stored balance before the HUD is ever shown.
TEST_F(GameplayManagerStart, TheBalanceIsFoundByNameAndCurrentFromTheStart) {
    for (const bool returning : {false, true}) {
        SCOPED_TRACE(returning ? "returning player" : "first run");
        Start([&](Preferences& p) {
            if (returning) p.SetInt(keys::FirstRun, 1);
            p.SetInt(keys::Money, 1500);
            p.SetInt(keys::Gold, 25);
        });
        Frames(1);
        ASSERT_FALSE(Live("TopArea"));
        OWCreditManager* found = OWCreditManager::Find(W());
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found, Hub().creditsManager.Get());
        EXPECT_EQ(found->MoneyLabel->GetText(), "1500");
        EXPECT_EQ(found->GoldLabel->GetText(), "25");
        TearDown();
        SetUp();
    }
}

// A world started on its own has no "Interstitial Ad" object: no ad, and nothing to report.
TEST_F(GameplayManagerStart, ADirectStartHasNoAdAndSaysNothingAboutIt) {
    Start();
    EXPECT_FALSE(Hub().FullScreenAd);
    EXPECT_EQ(W().GetLog().Count("Interstitial"), 0u);

    Restart([](Preferences&) {});
    GameObject& ad = W().CreateObject(AdManager::kObjectName);
    auto& ads = ad.AddComponent<AdManager>();
    ad.SetKeepAcrossLoads();
    ASSERT_TRUE(W().Scenes().Load("OpenWorld"));
    EXPECT_EQ(Hub().FullScreenAd.Get(), &ads);
}

}  // namespace
}  // namespace sl::testing
