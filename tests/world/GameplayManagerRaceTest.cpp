// The race flow on a short course: the moments of the banner and the countdown, the chain
// driven by the autopilot, the loss to the AI, the finish decided once, the retry offer, the
// retry and the leave, and the set-ups of a cop smash and a delivery.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Preferences.h"
#include "platform/media/AudioSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIQuery.h"
#include "platform/vehicles/AIDriver.h"
#include "platform/vehicles/Autopilot.h"
#include "profile/ProfileKeys.h"
#include "world/RaceFlowFixture.h"
#include "world/RaceStartWatch.h"

namespace sl::testing {
namespace {

class GameplayManagerRace : public RaceFlowFixture {
protected:
    bool Live(const ObjectRef& o) { return o && o->IsLive(); }
    std::string Visible(const Ref<Text>& t) { return t ? t->GetVisibleText() : std::string("<none>"); }
    bool Click(const std::string& operation) {
        const auto found = UIQuery::FindClickables(W(), operation);
        EXPECT_EQ(found.size(), 1u) << operation;
        return found.size() == 1 && UIQuery::Click(*found.front());
    }
    // Runs until the race is decided (or the time is up).
    void RunRace(double limit = 60.0) {
        while (Hub().RaceRunning && Now() < limit) Frames(1);
    }
};

// ---- The start, moment by moment ------------------------------------------------------------

TEST_F(GameplayManagerRace, TheBannerAndTheCountdownComeAtTheirMomentsAndControlAtTheStartSignal) {
    Build();
    GameplayManager& hub = Hub();
    hub.MissionRace(0, MissionType::Race, 0);
    EXPECT_TRUE(Live(hub.TransitionOnly));
    EXPECT_FALSE(Live(hub.MobileControlsUI));
    EXPECT_FALSE(Live(hub.TopArea));

    RaceStartWatch watch(hub, Cam(), Player());
    while (Now() < RaceStartWatch::kStartLength) {
        Frames(1);
        watch.Poll(Now());
        if (Now() == 0.5) {
            // The set-up, behind the overlay: both cars on the grid, held.
            EXPECT_LT(Distance(Player().GetTransform().GetPosition(), Race().PlayerSpawn->GetTransform().GetPosition()), 0.5f);
            ASSERT_NE(AI(), nullptr);
            EXPECT_LT(Distance(AI()->GetTransform().GetPosition(), Race().AISpawn->GetTransform().GetPosition()), 0.5f);
            EXPECT_EQ(Visible(hub.RaceInfoScribbleText), "STREET RACE");
            EXPECT_EQ(Visible(hub.RaceInfoText), "STREET RACE");  // the English of "STEER RACE"
            EXPECT_EQ(hub.RaceInfoKey, "STREET RACE");
            EXPECT_TRUE(Live(Race().WaypointContainer));
            EXPECT_TRUE(Live(Race().RaceIndicators));
            EXPECT_TRUE(Gate(0).IsLive());
            EXPECT_FALSE(Gate(1).IsLive());
        }
    }
    EXPECT_EQ(watch.events, RaceStartWatch::Expected(0.0));
    EXPECT_EQ(Cam().cameraMode, static_cast<int>(CarCameraMode::Chase));
    EXPECT_EQ(Prefs().GetInt(keys::DriftMode), 5);
    EXPECT_EQ(Player().GetDrivingPreset(), 5);
    EXPECT_TRUE(Live(hub.ObjectivesTag));
    EXPECT_EQ(Visible(hub.ObjectiveLabel), hub.ObjectiveRaceKey);
    EXPECT_FALSE(hub.ObjectiveRaceKey.empty());
}

// ---- Racing to the end ----------------------------------------------------------------------

TEST_F(GameplayManagerRace, TheAutopilotDrivesTheChainInOrderForABonusEachAndWins) {
    Build(4, 35.0f);
    GameplayManager& hub = Hub();
    StartRaceSetUp();
    AI()->GetComponent<AIDriver>()->maximumSpeed = 25.0f;  // a rival the player can beat
    std::string error;
    ASSERT_NE(Autopilot::Engage(W(), &error), nullptr) << error;
    EXPECT_EQ(Autopilot::CurrentObjective(W()).checkpoints.size(), 4u);
    const ObjectRef ai = &AI()->GetGameObject();

    std::vector<int> passed;  // CurrentCheckpoint after every change
    std::vector<int> bonuses;
    int last = 0;
    bool voiceAtStart = false;
    while (hub.RaceRunning && Now() < 60.0) {
        Frames(1);
        if (hub.CurrentCheckpoint != last && hub.RaceRunning) {
            passed.push_back(hub.CurrentCheckpoint);
            bonuses.push_back(hub.ExtraMissionReward);
            EXPECT_EQ(Visible(hub.ScoreLabel), "Checkpoint +" + std::to_string(hub.ExtraMissionReward));
            EXPECT_TRUE(Live(hub.ScoreNotification));
            // Only the checkpoint to pass next is up.
            for (int k = 0; k < 4; ++k) EXPECT_EQ(Gate(k).IsLive(), k == hub.CurrentCheckpoint);
            if (passed.size() == 1) voiceAtStart = CuePlaying("VoiceNiceStart");
            last = hub.CurrentCheckpoint;
        }
    }
    ASSERT_FALSE(hub.RaceRunning);
    EXPECT_TRUE(hub.isWin);
    EXPECT_EQ(passed, (std::vector<int>{1, 2, 3}));
    int sum = 0;
    for (int b : bonuses) {
        EXPECT_GE(b, 10);
        EXPECT_LE(b, 24);
        sum += b;
    }
    // The finish draws a bonus of its own, which is not added.
    EXPECT_EQ(hub.ExtraReward, sum);
    EXPECT_GE(Trigger(Gate(3)).CheckpointScore, 10);
    EXPECT_TRUE(voiceAtStart);
    EXPECT_TRUE(CuePlaying("Notification"));
    EXPECT_EQ(Prefs().GetInt(keys::AudioPlayed), 1);

    // The finish: the titles, the car parked, the course away, the AI's copy gone.
    EXPECT_EQ(Visible(hub.FinishScribbleText), "RACE FINISED");
    EXPECT_EQ(Visible(hub.FinishMainText), "You won the race");
    EXPECT_FALSE(Live(hub.ObjectivesTag));
    EXPECT_FALSE(Player().CanControl());
    EXPECT_FLOAT_EQ(Player().GetCodeInputs().handbrake, 1.0f);
    EXPECT_EQ(Cam().cameraMode, static_cast<int>(CarCameraMode::Fixed));
    EXPECT_FALSE(Live(Race().WaypointContainer));
    EXPECT_FALSE(Live(Race().RaceIndicators));
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(Gate(k).IsLive());
    EXPECT_EQ(hub.CurrentCheckpoint, 0);
    EXPECT_FALSE(hub.AICar);
    EXPECT_FALSE(ai);
    EXPECT_TRUE(Autopilot::CurrentObjective(W()).checkpoints.empty());

    // The finish screen 0.7 s later, over the overlay that covered the end.
    EXPECT_TRUE(Live(hub.TransitionOnly));
    const double end = Now();
    Until(end + 0.625);
    EXPECT_FALSE(Live(hub.FinishScreen));
    Until(end + 0.7 + kFrame);
    EXPECT_TRUE(Live(hub.FinishScreen));
    EXPECT_FALSE(Live(hub.TransitionOnly));
    EXPECT_FALSE(hub.RetryButton->GetGameObject().IsLive());
}

TEST_F(GameplayManagerRace, AnIdlePlayerLosesToTheAIWhoseCopyIsDestroyed) {
    Build(3, 40.0f);
    GameplayManager& hub = Hub();
    Prefs().SetInt(keys::OWMissioIndex, 0);
    StartRaceSetUp();
    const ObjectRef ai = &AI()->GetGameObject();
    RunRace();
    ASSERT_FALSE(hub.RaceRunning);
    EXPECT_FALSE(hub.isWin);
    EXPECT_EQ(hub.CurrentCheckpoint, 0);
    EXPECT_EQ(hub.ExtraReward, 0);
    EXPECT_EQ(Visible(hub.FinishScribbleText), "RACE FAILED");
    EXPECT_EQ(Visible(hub.FinishMainText), "Your rival got there first");
    EXPECT_EQ(Prefs().GetInt(keys::AudioPlayed), 1);
    EXPECT_FALSE(ai);
    EXPECT_FALSE(hub.AICar);
    EXPECT_FALSE(Live(Race().RaceIndicators));  // and the AI's finish with it

    // A lost first race offers no retry: continuing starts it again at once, with a new AI.
    Frames(64);
    ASSERT_TRUE(Live(hub.FinishScreen));
    EXPECT_FALSE(hub.RetryButton->GetGameObject().IsLive());
    ASSERT_TRUE(Click("FinishScreenContinue"));
    EXPECT_FALSE(Live(hub.FinishScreen));
    EXPECT_TRUE(hub.MissionActivated);
    Frames(32);
    EXPECT_TRUE(hub.RaceRunning);
    ASSERT_NE(AI(), nullptr);
    EXPECT_NE(ObjectRef(&AI()->GetGameObject()), ai);
    EXPECT_TRUE(Gate(0).IsLive());
}

// ---- The finish is decided once --------------------------------------------------------------

TEST_F(GameplayManagerRace, TheFinishIsDecidedOnceAndLaterContactsChangeNothing) {
    struct Case {
        const char* name;
        bool player;    // the player's car reaches the chain's finish
        bool aiChain;   // the AI reaches the chain's finish
        bool aiFinish;  // the AI reaches its own finish
        bool win;
    };
    const Case cases[] = {
        {"player and AI at the finish in one step", true, true, true, true},
        {"the AI at its finish and the chain's finish in one step", false, true, true, false},
        {"the AI at its own finish only", false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(1);  // the first checkpoint is the finish
        GameplayManager& hub = Hub();
        Prefs().SetInt(keys::OWMissioIndex, 2);
        StartRaceSetUp();
        Frames(1);
        VehicleController& ai = *AI();
        GameObject* aiFinish = AIFinish();
        ASSERT_NE(aiFinish, nullptr);
        ASSERT_TRUE(aiFinish->IsLive());
        const Vec3 gate = Gate(0).GetTransform().GetPosition();
        if (c.player && c.aiChain) {
            // Side by side in the gate.
            VehicleSceneManager::Transport(Player(), gate + Vec3(5, 0.6f, 0), Identity());
            VehicleSceneManager::Transport(ai, gate + Vec3(-5, 0.6f, 0), Identity());
        } else if (c.aiChain) {
            // The AI's finish lies over the chain's: both hear the AI in the same step.
            Park(ai, Gate(0));
        } else {
            // Ahead of the player: the chain's finish is not even up yet.
            Gate(0).SetActive(false);
            VehicleSceneManager::Transport(ai, aiFinish->GetTransform().GetPosition() + Vec3(0, 0.6f, 2.5f), Identity());
        }
        const size_t sequences = hub.SequenceCount();
        Frames(2);
        EXPECT_FALSE(hub.RaceRunning);
        EXPECT_EQ(hub.isWin, c.win);
        EXPECT_EQ(Visible(hub.FinishScribbleText), c.win ? "RACE FINISED" : "RACE FAILED");
        // One finish screen on its way, and the retry offer of a lost campaign race.
        EXPECT_EQ(hub.SequenceCount(), sequences + 1);
        EXPECT_EQ(hub.RetryButton->GetGameObject().IsActiveSelf(), !c.win);
        // Whatever else reports the finish in this race is too late.
        hub.FinishRace(!c.win);
        hub.CheckpointTriggererd(true);
        EXPECT_EQ(hub.isWin, c.win);
        EXPECT_EQ(Visible(hub.FinishScribbleText), c.win ? "RACE FINISED" : "RACE FAILED");
        EXPECT_EQ(hub.SequenceCount(), sequences + 1);

        // The AI's copy is gone; a checkpoint that shows up after the finish (a stray one)
        // counts nothing.
        EXPECT_FALSE(hub.AICar);
        StopCues();
        Gate(0).SetActive(true);
        ParkAway(Player(), 30);
        Frames(2);
        Park(Player(), Gate(0));
        Frames(2);
        EXPECT_EQ(hub.isWin, c.win);
        EXPECT_EQ(hub.CurrentCheckpoint, 0);
        EXPECT_FALSE(Live(hub.ScoreNotification));
        EXPECT_FALSE(CuePlaying("Notification"));
        EXPECT_EQ(hub.SequenceCount(), sequences + 1);
    }
}

// A car holds two colliders (chassis and cabin); passing a checkpoint still counts once.
TEST_F(GameplayManagerRace, ACheckpointPassedWithTwoCollidersCountsOnce) {
    Build(3);
    GameplayManager& hub = Hub();
    StartRaceSetUp();
    ASSERT_GE(Player().GetGameObject().GetComponentsInChildren<Collider>().size(), 2u);
    Park(Player(), Gate(0));
    Frames(2);
    EXPECT_EQ(hub.CurrentCheckpoint, 1);
    EXPECT_EQ(hub.ExtraReward, hub.ExtraMissionReward);
    EXPECT_TRUE(Gate(1).IsLive());
    EXPECT_TRUE(hub.RaceRunning);
}

// A course of one checkpoint finishes on it with no bonus notice.
TEST_F(GameplayManagerRace, ASingleCheckpointCourseFinishesOnItWithoutABonus) {
    Build(1);
    GameplayManager& hub = Hub();
    StartRaceSetUp();
    Park(Player(), Gate(0));
    Frames(2);
    EXPECT_FALSE(hub.RaceRunning);
    EXPECT_TRUE(hub.isWin);
    EXPECT_EQ(hub.ExtraReward, 0);
    EXPECT_FALSE(Live(hub.ScoreNotification));
}

// ---- The retry offer ------------------------------------------------------------------------

TEST_F(GameplayManagerRace, TheRetryIsOfferedExactlyOnALostCampaignRacePastTheFirst) {
    struct Case {
        const char* name;
        MissionType kind;
        int missionIndex;
        bool win;
        bool shownBefore;  // left showing by an earlier finish
        bool offered;
    };
    const Case cases[] = {
        {"lost campaign race past the first", MissionType::Race, 3, false, false, true},
        {"won campaign race", MissionType::Race, 3, true, true, false},
        {"lost first campaign race", MissionType::Race, 0, false, true, false},
        {"lost side race", MissionType::SideRace, 3, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(1);
        GameplayManager& hub = Hub();
        Prefs().SetInt(keys::OWMissioIndex, c.missionIndex);
        hub.RetryButton->GetGameObject().SetActive(c.shownBefore);
        StartRaceSetUp(c.kind);
        if (c.win)
            Park(Player(), Gate(0));
        else
            Park(*AI(), Gate(0));
        Frames(2);
        ASSERT_FALSE(hub.RaceRunning);
        Frames(64);
        ASSERT_TRUE(Live(hub.FinishScreen));
        EXPECT_EQ(hub.RetryButton->GetGameObject().IsLive(), c.offered);
    }
}

TEST_F(GameplayManagerRace, RetryStartsTheSameRaceAgainAndLeavingReloadsTheWorld) {
    Build(2);
    GameplayManager& hub = Hub();
    Prefs().SetInt(keys::OWMissioIndex, 3);
    StartRaceSetUp();
    const ObjectRef firstAI = &AI()->GetGameObject();
    Park(Player(), Gate(0));
    Frames(2);
    ASSERT_EQ(hub.CurrentCheckpoint, 1);
    Park(*AI(), Gate(1));
    Frames(2);
    ASSERT_FALSE(hub.isWin);
    Frames(64);
    ASSERT_TRUE(hub.RetryButton->GetGameObject().IsLive());

    ASSERT_TRUE(Click("RetryMission"));
    EXPECT_FALSE(Live(hub.FinishScreen));
    EXPECT_FALSE(hub.RetryButton->GetGameObject().IsActiveSelf());
    Frames(32);
    EXPECT_TRUE(hub.RaceRunning);
    EXPECT_EQ(hub.CurrentCheckpoint, 0);
    EXPECT_EQ(hub.ExtraReward, 0);
    EXPECT_TRUE(Gate(0).IsLive());
    EXPECT_FALSE(Gate(1).IsLive());
    ASSERT_NE(AI(), nullptr);
    EXPECT_FALSE(firstAI);
    EXPECT_FLOAT_EQ(Player().GetCodeInputs().handbrake, 0.0f);

    // Leaving from a paused game: time and sound run again, and the world is rebuilt.
    bool reloaded = false;
    W().Scenes().Register("OWLoading", [&reloaded](World&) { reloaded = true; });
    W().SetTimeScale(0.0f);
    GetAudio(W()).SetPaused(true);
    hub.MissionLeavePopup->SetActive(true);
    ASSERT_TRUE(Click("LeaveMissionAndRestart"));
    EXPECT_FLOAT_EQ(W().GetTime().timeScale, 1.0f);
    EXPECT_FALSE(GetAudio(W()).IsPaused());
    EXPECT_TRUE(reloaded);
}

TEST_F(GameplayManagerRace, ContinuingAfterAWonRaceHandsTheCarBackInTheCity) {
    Build(1);
    GameplayManager& hub = Hub();
    StartRaceSetUp();
    Park(Player(), Gate(0));
    Frames(2 + 64);
    ASSERT_TRUE(Live(hub.FinishScreen));
    ASSERT_TRUE(Click("FinishScreenContinue"));
    EXPECT_FALSE(Live(hub.FinishScreen));
    EXPECT_FALSE(hub.MissionActivated);
    EXPECT_FALSE(hub.isWin);
    // The spawn: the overlay, then control and a released hand brake 4 s later.
    EXPECT_TRUE(Live(hub.TransitionOnly));
    Frames(64 * 4 + 1);
    EXPECT_TRUE(Player().CanControl());
    EXPECT_FLOAT_EQ(Player().GetCodeInputs().handbrake, 0.0f);
    EXPECT_FALSE(Live(hub.TransitionOnly));
}

// ---- A cop smash's set-up -------------------------------------------------------------------

// Each cop on a point drawn from all but the last, never the previous cop's, held until the
// release. Too few points never hold the set-up up: with two, the cops share the first (said
// once in the log); with fewer, they stay where they stand.
TEST_F(GameplayManagerRace, CopsAreSpreadOverTheSpawnPointsAndTooFewNeverHang) {
    struct Case {
        const char* name;
        int points;
        int cops;
        bool logged;
    };
    const Case cases[] = {
        {"four points, three cops", 4, 3, false},
        {"two points, one cop", 2, 1, false},
        {"two points, two cops", 2, 2, true},
        {"one point", 1, 2, true},
        {"no points", 0, 2, true},
    };
    constexpr int kRounds = 16;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        GameplayManager& hub = Hub();
        std::vector<Vec3> points;
        for (int i = 0; i < c.points; ++i) {
            GameObject& point = W().CreateObject("CopSmashSpawn" + std::to_string(i));
            points.push_back({-120.0f + 30.0f * static_cast<float>(i), 0.6f, 120});
            point.GetTransform().SetPosition(points.back());
            hub.CopSmashSpawnPoints.push_back(&point);
        }
        std::vector<Vec3> stands;
        const CarDefinition* rook = CarCatalog::Default().Find("Rook");
        ASSERT_NE(rook, nullptr);
        for (int i = 0; i < c.cops; ++i) {
            stands.push_back({120.0f + 15.0f * static_cast<float>(i), 0.6f, -120});
            GameObject* cop =
                W().Instantiate(CarTemplate(*rook, "CopCar"), stands.back(), Identity());
            auto* car = cop->GetComponent<VehicleController>();
            car->SetCanControl(true);
            hub.CopCars.push_back(car);
        }

        std::vector<int> drawn(static_cast<size_t>(c.points), 0);
        for (int round = 0; round < kRounds; ++round) {
            hub.MissionRace(0, MissionType::CopSmash, 0);
            Frames(32);  // the set-up, 0.5 s in
            ASSERT_EQ(Visible(hub.RaceInfoScribbleText), "GETAWAY");
            int previous = -1;
            for (int i = 0; i < c.cops; ++i) {
                VehicleController& cop = *hub.CopCars[static_cast<size_t>(i)];
                EXPECT_FALSE(cop.CanControl());
                const Vec3 at = cop.GetTransform().GetPosition();
                if (c.points < 2) {
                    // Settled on its wheels where it stood, far from any point.
                    const Vec3 stand = stands[static_cast<size_t>(i)];
                    EXPECT_LT(Distance(Vec3(at.x, 0, at.z), Vec3(stand.x, 0, stand.z)), 1.0f);
                    continue;
                }
                int on = -1;
                for (int k = 0; k < c.points; ++k)
                    if (Distance(at, points[static_cast<size_t>(k)]) < 0.5f) on = k;
                ASSERT_GE(on, 0) << "cop " << i << " is on no spawn point";
                EXPECT_LT(on, c.points - 1) << "the last point is never drawn";
                if (c.points > 2) {
                    EXPECT_NE(on, previous) << "cop " << i;
                }
                ++drawn[static_cast<size_t>(on)];
                previous = on;
            }
            hub.StopAllSequences();  // no banner goes on to release them
        }
        EXPECT_EQ(W().GetLog().Count("needs three spawn points"), c.logged ? 1u : 0u);
        if (c.points == 4) {
            for (int k = 0; k < 3; ++k)
                EXPECT_GT(drawn[static_cast<size_t>(k)], 0) << "point " << k;
        }
    }
}

// ---- A delivery's set-up --------------------------------------------------------------------

// A busted delivery is not paid, so nothing resets the health after it: every delivery starts
// on a whole car.
TEST_F(GameplayManagerRace, EveryDeliveryStartsOnAWholeCar) {
    for (MissionType kind : {MissionType::Delivery, MissionType::SideDelivery}) {
        SCOPED_TRACE(std::string(MissionTypeName(kind)));
        Build();
        GameplayManager& hub = Hub();
        hub.Damage = 37;
        hub.percent = 0.37f;
        hub.percentDeliveryReward = 37.0f;
        hub.DeliveryCarIndex = 0;
        hub.DeliveryIndex = 1;
        GameObject& label = W().CreateObject("DeliveryHealthLabel");
        hub.DeliveryHealthLabel = &label.AddComponent<Text>("37 %");
        GameObject& bar = W().CreateObject("DeliveryHealthbar");
        hub.DeliveryHealthbar = &bar.AddComponent<Image>();
        hub.DeliveryHealthbar->SetFillAmount(0.37f);

        hub.MissionRace(0, kind, 0);
        Frames(32);
        EXPECT_EQ(hub.Damage, 100);
        EXPECT_FLOAT_EQ(hub.percent, 1.0f);
        EXPECT_FLOAT_EQ(hub.percentDeliveryReward, 100.0f);
        EXPECT_EQ(hub.DeliveryHealthLabel->GetVisibleText(), "100 %");
        EXPECT_FLOAT_EQ(hub.DeliveryHealthbar->GetFillAmount(), 1.0f);
        // The delivery car at the pick-up, held, under the TRANSPORTER banner.
        const Vec3 pickup{50, 0.6f, -40};
        EXPECT_LT(Distance(Player().GetTransform().GetPosition(), pickup), 0.5f);
        EXPECT_FALSE(Player().CanControl());
        EXPECT_EQ(Visible(hub.RaceInfoScribbleText), "TRANSPORTER");
        EXPECT_EQ(Visible(hub.RaceBottomText), kind == MissionType::SideDelivery ? "Side Mission" : "");
        EXPECT_FALSE(hub.RaceRunning);

        // Control at the start signal; the first campaign delivery shows its tutorial first.
        Until(11.0);
        EXPECT_TRUE(Player().CanControl());
        EXPECT_EQ(Live(hub.DeliveryTutorial), kind == MissionType::Delivery);
        EXPECT_EQ(Live(hub.DeliveryStausBase), kind == MissionType::SideDelivery);
        if (kind == MissionType::Delivery) {
            ASSERT_TRUE(Click("HideTutorialPopup"));
            EXPECT_EQ(Prefs().GetString(keys::Delivery_Tutorial), "Done");
            EXPECT_FALSE(Live(hub.DeliveryTutorial));
            EXPECT_TRUE(Live(hub.DeliveryStausBase));
        }
        EXPECT_TRUE(Live(hub.ObjectivesTag));
        EXPECT_EQ(Visible(hub.ObjectiveLabel), "Deliver the car to the drop-off");
    }
}

}  // namespace
}  // namespace sl::testing
