// The map and the HUD on the real scene: the map's first opening and its refusals, the
// notices that hide themselves, the panel animator's close-down, the repair point, and the
// dashboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "missions/MissionType.h"
#include "missions/OWMissionManager.h"
#include "platform/Localization.h"
#include "platform/media/Animation.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehicles/VehicleSceneManager.h"
#include "progression/OWCreditManager.h"
#include "world/CityFixture.h"
#include "world/NewAnimSpeed.h"
#include "world/NitroGauge.h"
#include "world/NosBarCheck.h"

namespace sl::testing {
namespace {

class GameplayManagerHud : public CityFixture {
protected:
    std::string Term(const std::string& term) { return GetLocalization(W()).Translate(term); }
    // The hub in a running mission of this kind, as accepting it leaves it.
    void RunMission(MissionType kind) {
        Hub().MissionActivated = true;
        Hub().RunningMissionType = kind;
        if (OWMissionManager* calls = Hub().missionManager.Get()) calls->missionType = kind;
    }
    int Money() {
        OWCreditManager& credits = *Hub().creditsManager;
        credits.UpdateCredits();
        return credits.TotalMoney;
    }
    float Handbrake() { return Car().GetCodeInputs().handbrake; }
    // Drives the car's pose into (or away from) the repair point and lets the physics see it.
    void PlaceCar(const Vec3& at) {
        VehicleSceneManager::Transport(Car(), at,
                                       Car().GetGameObject().GetTransform().GetRotation());
        Frames(3);
    }
};

// ---- Map --------------------------------------------------------------------------------------

TEST_F(GameplayManagerHud, TheFirstMapOpeningUnlocksTheMapAndEndsAutomaticCalls) {
    EnterCity([](Preferences& p) { p.SetInt(keys::OWMissioIndex, 2); });
    GameplayManager& hub = Hub();
    // Automatic calls on, with no call ringing now.
    Prefs().DeleteKey(keys::AutoMission);
    hub.AutomaticMissions = true;
    hub.ShowMissionObjectives("Open the map");
    hub.ShowCornerMap();
    EXPECT_TRUE(Live("CornerMap"));
    EXPECT_FALSE(Live("DummyMap"));

    ASSERT_TRUE(Click("ShowMap"));
    EXPECT_EQ(Prefs().GetString(keys::MapEnabled), "Done");
    EXPECT_TRUE(Prefs().HasKey(keys::AutoMission));
    EXPECT_FALSE(hub.AutomaticMissions);
    EXPECT_EQ(Prefs().GetInt(keys::OWMissioIndex), 3);
    EXPECT_FALSE(hub.MissionObjectiveShown);
    EXPECT_FALSE(Live("ObjectivesTag"));
    EXPECT_TRUE(Live("MapMain"));
    EXPECT_FALSE(Live("MapArrow"));
    EXPECT_FALSE(MarkersVisible());

    // Closing brings the markers and the mission points back; with calls now off none rings.
    const int calls = hub.MissionCallsRung();
    ASSERT_TRUE(Click("ShowIndicators"));
    EXPECT_FALSE(Live("MapMain"));
    EXPECT_TRUE(MarkersVisible());
    for (const ObjectRef& point : hub.SideMissionPoints) EXPECT_TRUE(point->IsLive());
    EXPECT_EQ(hub.MissionCallsRung(), calls);

    // Later openings are plain: the campaign stays where it is.
    ASSERT_TRUE(Click("ShowMap"));
    EXPECT_TRUE(Live("MapMain"));
    EXPECT_EQ(Prefs().GetInt(keys::OWMissioIndex), 3);
}

// The map refuses during a mission and while the phone rings; the locked placeholder says it
// is locked. Each refusal is the warning notice, which then hides itself.
TEST_F(GameplayManagerHud, TheMapRefusesWithAWarningThatHidesItself) {
    struct Case {
        const char* name;
        bool mission;
        bool ringing;
        const char* click;
        const char* term;  // nullptr: the map opens
    };
    const Case cases[] = {
        {"locked placeholder", false, false, "ShowDummyMap", "MiniCopMapLocked"},
        {"mission running", true, false, "ShowMap", "MiniCopMapUnavailable"},
        {"call ringing", false, true, "ShowMap", "MiniCopOnCall"},
        {"free", false, false, "ShowMap", nullptr},
    };
    EnterCity();
    GameplayManager& hub = Hub();
    const int32_t campaign = Prefs().GetInt(keys::OWMissioIndex);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.click) == "ShowMap" && !Prefs().HasKey(keys::MapEnabled)) {
            Prefs().SetString(keys::MapEnabled, "Done");
            hub.ShowCornerMap();
        }
        hub.MissionActivated = c.mission;
        hub.missionManager->CallActivated = c.ringing;
        ASSERT_TRUE(Click(c.click));
        EXPECT_EQ(Live("MapMain"), c.term == nullptr);
        EXPECT_EQ(Live("CopNotification"), c.term != nullptr);
        if (c.term) {
            EXPECT_EQ(TextOf(hub.CopNotificationText), Term(c.term));
            Seconds(2.0f);
            EXPECT_FALSE(Live("CopNotification"));
        }
        EXPECT_EQ(Prefs().GetInt(keys::OWMissioIndex), campaign);
    }
}

// ---- Notices ----------------------------------------------------------------------------------

TEST_F(GameplayManagerHud, NoticesHideThemselves) {
    EnterCity();
    GameplayManager& hub = Hub();

    // The general notice: after its delay, for 3.5 s.
    hub.NotificationText->SetText("Reward added: 500");
    hub.StartSequence(hub.ShowNotification(0.5f));
    Seconds(0.5f - kFrame);
    EXPECT_FALSE(Live("GenericNotification"));
    Frames(1);
    EXPECT_TRUE(Live("GenericNotification"));
    Seconds(3.5f - kFrame);
    EXPECT_TRUE(Live("GenericNotification"));
    Frames(1);
    EXPECT_FALSE(Live("GenericNotification"));

    // The mini notice closes itself; shown again while up, it stays its whole time again.
    hub.ShowMiniNotification("first");
    Seconds(1.5f);
    hub.ShowMiniNotification("second");
    EXPECT_EQ(TextOf(hub.MiniNotificationText), "second");
    Seconds(2.0f);
    EXPECT_TRUE(Live("MiniNotification"));
    Seconds(0.5f);
    EXPECT_FALSE(Live("MiniNotification"));

    // The race's checkpoint bonus notice is shown plainly and closes by itself too.
    hub.ScoreNotification->SetActive(true);
    Seconds(1.5f);
    EXPECT_FALSE(Live("ScoreNotification"));
}

// The close-down waits the clip's length over RevSpeed; with no clip, or no RevSpeed to play it
// back at, it has nothing to wait for and closes on the next frame instead of never.
TEST_F(GameplayManagerHud, ThePanelAnimatorClosesOnTheNextFrameWithoutAClipOrRevSpeed) {
    struct Case {
        const char* name;
        const char* clip;
        float revSpeed;
        bool closesOnNextFrame;
    };
    const Case cases[] = {
        {"clip and RevSpeed", "NoticeOpen", 1.0f, false},
        {"missing clip", "NoSuchClip", 1.0f, true},
        {"RevSpeed 0", "NoticeOpen", 0.0f, true},
        {"negative RevSpeed", "NoticeOpen", -2.0f, true},
    };
    EnterCity();
    GameObject& panel = *Hub().MiniNotification;
    auto& animator = *panel.GetComponent<NewAnimSpeed>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        animator.Anim = c.clip;
        animator.RevSpeed = c.revSpeed;
        animator.ShowAndOff = false;
        animator.StopBackButton = true;
        animator.BackButton = Hub().PauseButton;
        panel.SetActive(true);
        Frames(2);
        animator.ReverseAnim();
        EXPECT_FALSE(Hub().PauseButton->interactable);
        Frames(1);
        EXPECT_EQ(panel.IsActiveSelf(), !c.closesOnNextFrame);
        EXPECT_EQ(Hub().PauseButton->interactable, c.closesOnNextFrame);
        // A panel hidden by other code while it closes gives its back button back.
        panel.SetActive(false);
        EXPECT_TRUE(Hub().PauseButton->interactable);
    }
}

// ---- Layout -----------------------------------------------------------------------------------

// What comes up over the driving HUD (the call card, its subtitles, the connectivity dot) stays
// clear of the controls, the bars and the buttons it would otherwise cover.
TEST_F(GameplayManagerHud, PanelsThatComeUpOverTheHudLeaveItsControlsClear) {
    EnterCity();
    auto rect = [this](const std::string& name) {
        const GameObject* o = Named(name);
        const auto* t = o ? o->GetComponent<RectTransform>() : nullptr;
        EXPECT_NE(t, nullptr) << name << " is no UI element";
        return t ? t->GetCanvasRect() : Rect{};
    };
    auto overlap = [](const Rect& a, const Rect& b) {
        return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
    };
    std::vector<std::string> hud = {"RankDisplay", "HeatDisplay", "CornerMap", "PauseButton",
                                    "DriftOffDashboard"};
    for (GameObject* control : Hub().MobileControlsUI->Children())
        // The stun's cover lies over the controls on purpose.
        if (control->GetName() != "UIDisabler") hud.push_back(control->GetName());
    for (const char* over :
         {"CallTagBase", "SubtitleBase", "connectedSprite", "DriftOffDashboard", "MapArrow"}) {
        for (const std::string& under : hud) {
            if (under == over) continue;
            EXPECT_FALSE(overlap(rect(over), rect(under))) << over << " covers " << under;
        }
    }
    EXPECT_FALSE(overlap(rect("CallTagBase"), rect("SubtitleBase")));
}

// ---- Race point -------------------------------------------------------------------------------

// The race point offers the mission on call to the player's car alone: another car driving
// through neither opens the box nor, leaving, takes it away from under the player.
TEST_F(GameplayManagerHud, TheRacePointOffersTheMissionToThePlayersCarOnly) {
    EnterCity();
    GameplayManager& hub = Hub();
    OWMissionManager& calls = *hub.missionManager;
    GameObject& point = *calls.MissionRacePonts.at(0);
    point.SetActive(true);
    const Vec3 at = point.GetTransform().GetPosition();
    const Vec3 away = Car().GetGameObject().GetTransform().GetPosition();
    const Quat facing = point.GetTransform().GetRotation();
    auto* audio = W().FindComponent<AudioManager>();
    ASSERT_NE(audio, nullptr);
    auto bouncing = [audio] {
        const Sound* s = audio->Find("Bounce");
        return s && s->source && s->source->IsPlaying();
    };

    GameObject* other = W().Instantiate(hub.AICars.at(1), at + Vec3(3, 0, 0), facing);
    ASSERT_NE(other, nullptr);
    VehicleController& rival = *other->GetComponent<VehicleController>();
    VehicleSceneManager::Transport(rival, at + Vec3(3, 0, 0), facing);
    Frames(3);
    EXPECT_FALSE(Live("AcceptButton")) << "another car opened the offer";
    EXPECT_FALSE(bouncing());

    PlaceCar(at - Vec3(3, 0, 0));
    EXPECT_TRUE(Live("AcceptButton"));
    EXPECT_TRUE(bouncing());

    VehicleSceneManager::Transport(rival, away + Vec3(0, 0, 30), facing);
    Frames(3);
    EXPECT_TRUE(Live("AcceptButton")) << "another car leaving took the offer away";

    PlaceCar(away);
    EXPECT_FALSE(Live("AcceptButton"));
}

// ---- Repair -----------------------------------------------------------------------------------

// Driving in holds the delivery car and offers the repair; driving out lets it go. A paid
// repair is only offered when the last one was not paid.
TEST_F(GameplayManagerHud, TheRepairPointHoldsTheCarAndOffersTheRepair) {
    EnterCity([](Preferences& p) { p.SetInt(keys::Money, 5000); });
    GameplayManager& hub = Hub();
    RunMission(MissionType::Delivery);
    hub.DeliveryCarIndex = hub.SelectedIndex;
    hub.Damage = 30;
    hub.RepairPoint->SetActive(true);
    hub.RepairNotification->SetActive(true);
    const Vec3 away = Car().GetGameObject().GetTransform().GetPosition();

    PlaceCar(hub.RepairPoint->GetTransform().GetPosition());
    EXPECT_TRUE(Live("RepairPopup"));
    EXPECT_EQ(Handbrake(), 1.0f);
    ASSERT_TRUE(Click("PaidRepair"));
    EXPECT_EQ(Money(), 5000 - GameplayManager::kRepairPrice);
    EXPECT_EQ(hub.Damage, 100);
    EXPECT_EQ(TextOf(hub.DeliveryHealthLabel), "100 %");
    EXPECT_EQ(hub.DeliveryHealthbar->GetFillAmount(), 1.0f);
    EXPECT_EQ(TextOf(hub.MiniNotificationText), Term("MiniCarRepaired"));
    EXPECT_EQ(hub.RepairCount, 1);
    EXPECT_EQ(Handbrake(), 0.0f);
    EXPECT_FALSE(Live("RepairPopup"));
    EXPECT_FALSE(Live("RepairPoint"));
    EXPECT_FALSE(Live("RepairNotification"));

    // Back again after the paid repair: the paid button stays off; leaving closes the offer.
    hub.Damage = 50;
    PlaceCar(away);
    hub.RepairPoint->SetActive(true);
    PlaceCar(hub.RepairPoint->GetTransform().GetPosition());
    EXPECT_TRUE(Live("RepairPopup"));
    EXPECT_FALSE(Click("PaidRepair"));
    EXPECT_EQ(hub.Damage, 50);
    PlaceCar(away);
    EXPECT_FALSE(Live("RepairPopup"));
    EXPECT_EQ(Handbrake(), 0.0f);
}

// Only a delivery is repaired, and only a repair is paid for: in any other mission the money
// stays where it is.
TEST_F(GameplayManagerHud, ThePaidRepairChargesOnlyInADelivery) {
    struct Case {
        const char* name;
        bool mission;
        MissionType kind;
        bool repaired;
    };
    const Case cases[] = {
        {"delivery", true, MissionType::Delivery, true},
        {"side delivery", true, MissionType::SideDelivery, true},
        {"race", true, MissionType::Race, false},
        {"cop smash", true, MissionType::CopSmash, false},
        {"side race", true, MissionType::SideRace, false},
        {"side cop smash", true, MissionType::SideCopSmash, false},
        {"no mission after a delivery", false, MissionType::Delivery, false},
    };
    EnterCity([](Preferences& p) { p.SetInt(keys::Money, 5000); });
    GameplayManager& hub = Hub();
    hub.DeliveryCarIndex = hub.SelectedIndex;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunMission(c.kind);
        hub.MissionActivated = c.mission;
        hub.Damage = 40;
        hub.RepairCount = 0;
        const int before = Money();
        hub.PaidRepair();
        EXPECT_EQ(Money(), c.repaired ? before - GameplayManager::kRepairPrice : before);
        EXPECT_EQ(hub.Damage, c.repaired ? 100 : 40);
        EXPECT_EQ(hub.RepairCount, c.repaired ? 1 : 0);
    }
}

TEST_F(GameplayManagerHud, APaidRepairWithoutTheMoneyOnlySaysSo) {
    EnterCity([](Preferences& p) { p.SetInt(keys::Money, GameplayManager::kRepairPrice - 1); });
    GameplayManager& hub = Hub();
    RunMission(MissionType::Delivery);
    hub.DeliveryCarIndex = hub.SelectedIndex;
    hub.Damage = 40;
    hub.RepairPopup->SetActive(true);
    hub.StopCarAtRepair();
    ASSERT_TRUE(Click("PaidRepair"));
    EXPECT_EQ(TextOf(hub.MiniNotificationText), Term("MiniLowMoney"));
    EXPECT_TRUE(Live("MiniNotification"));
    EXPECT_EQ(Handbrake(), 0.0f);
    EXPECT_TRUE(Live("RepairPopup"));
    EXPECT_EQ(Money(), GameplayManager::kRepairPrice - 1);
    EXPECT_EQ(hub.Damage, 40);
    EXPECT_EQ(hub.RepairCount, 0);
}

// ---- Dashboard --------------------------------------------------------------------------------

TEST_F(GameplayManagerHud, TheNitroIconsLightUpAtTheirMarks) {
    EnterCity();
    NosBarCheck& dash = *Hub().DriftOffDashboard;
    // The bar follows the car's nitro.
    Car().SetNitroAmount(40.0f);
    Frames(1);
    EXPECT_NEAR(dash.NosFillbar->GetFillAmount(), 0.4f, 0.02f);

    dash.NosFillbar->GetComponent<NitroGauge>()->SetEnabled(false);
    struct Case {
        float fill;
        bool icons[3];
    };
    const Case cases[] = {
        {0.0f, {false, false, false}}, {0.249f, {false, false, false}},
        {0.25f, {true, false, false}}, {0.5f, {true, true, false}},
        {0.979f, {true, true, false}}, {0.98f, {true, true, true}},
        {1.0f, {true, true, true}},    {0.3f, {true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        dash.NosFillbar->SetFillAmount(c.fill);
        Frames(1);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(dash.NOSIcons[static_cast<size_t>(i)]->IsActiveSelf(), c.icons[i]) << i;
    }
}

// The switch's face, the car's preset and "DriftMode" always agree: chosen on the HUD, set by
// a race start through the key, and read back at the next start.
TEST_F(GameplayManagerHud, TheDriftSwitchKeepsFaceCarAndStoredChoiceTogether) {
    EnterCity();
    ASSERT_TRUE(Click("SetSetDriftOn"));
    EXPECT_TRUE(Live("DriftOn"));
    EXPECT_FALSE(Live("DriftOff"));
    EXPECT_EQ(Car().GetDrivingPreset(), NosBarCheck::kDriftPreset);
    EXPECT_EQ(Prefs().GetInt(keys::DriftMode), NosBarCheck::kDriftPreset);

    ASSERT_TRUE(Click("SetSetDriftOff"));
    EXPECT_FALSE(Live("DriftOn"));
    EXPECT_TRUE(Live("DriftOff"));
    EXPECT_EQ(Car().GetDrivingPreset(), 5);
    EXPECT_EQ(Prefs().GetInt(keys::DriftMode), 5);

    ASSERT_TRUE(Click("SetSetDriftOn"));
    Prefs().SetInt(keys::DriftMode, 5);  // as every race's countdown does
    Frames(1);
    EXPECT_TRUE(Live("DriftOff"));
    EXPECT_FALSE(Live("DriftOn"));

    // A new session shows the stored drift face and hands the car the drift preset.
    Prefs().SetInt(keys::DriftMode, NosBarCheck::kDriftPreset);
    Restart();
    Seconds(0.5f);
    ASSERT_TRUE(Click("SelectStory"));
    ASSERT_TRUE(Click("PlayButton"));
    Seconds(4.0f);
    EXPECT_TRUE(Live("DriftOn"));
    EXPECT_FALSE(Live("DriftOff"));
    EXPECT_EQ(Car().GetDrivingPreset(), NosBarCheck::kDriftPreset);
}

}  // namespace
}  // namespace sl::testing
