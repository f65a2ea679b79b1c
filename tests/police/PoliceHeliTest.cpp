// The police helicopter on a bare ground with the player's car: its EMP's distance-mode timeline
// (warn, fire, rest, run out, leave), a blast that misses a car that got away, the speed mode's
// conditions, the flight (following, hurrying, climbing over what its probe meets, facing the
// car), its leaving, the settings' check of the EMP's reach, and the navigation-agent
// helicopters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameStep.h"
#include "content/PoliceHeliObjects.h"
#include "platform/DataFile.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/SceneOps.h"
#include "platform/World.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Text.h"
#include "platform/vehicles/CarCatalog.h"
#include "platform/vehicles/NavAgent.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSceneManager.h"
#include "police/DynamicHelicopterController.h"
#include "police/HeliEMPSystem.h"
#include "police/HeliTargetFollow.h"
#include "police/NavHelicopterController.h"

namespace sl {

namespace police_heli_test {

constexpr int kCityLayer = 8;

// The player's car held still on the ground, the point the helicopter follows riding with it,
// and the helicopter with its flight and EMP as the open world sets them up (radius 25 m,
// three charges), hidden until Up().
struct Scene {
    World world{11};
    VehicleController* car = nullptr;
    GameObject* heli = nullptr;
    DynamicHelicopterController* flight = nullptr;
    HeliEMPSystem* emp = nullptr;
    GameObject* warning = nullptr;
    GameObject* point = nullptr;
    GameObject* status = nullptr;
    GameObject* notice = nullptr;
    Text* stock = nullptr;
    Text* noticeText = nullptr;
    std::vector<std::string> hits;

    Scene() {
        world.BeginBuild();
        GameObject& ground = world.CreateObject("Ground");
        ground.GetTransform().SetPosition({0, -1, 0});
        ground.AddComponent<BoxCollider>(Vec3(800, 2, 800));
        car = world.Instantiate(CarTemplate(*CarCatalog::Default().Find("Rook"), "PlayerCar"), {0, 0.6f, 0},
                                Identity())
                  ->GetComponent<VehicleController>();
        world.CreateObject(DynamicHelicopterController::kTargetName).AddComponent<HeliTargetFollow>();
        GameObject& end = world.CreateObject("HeliEndTarget");
        end.GetTransform().SetPosition({0, 100, -1000});
        warning = &world.CreateObject("HeliEMPWarning");
        warning->SetActive(false);
        point = &world.CreateObject("HeliEMPPoint");
        point->SetActive(false);
        status = &world.CreateObject("HeliStatus");
        status->SetActive(false);
        stock = &world.CreateObject("StockLebel").AddComponent<Text>();
        notice = &world.CreateObject("CopNotification");
        notice->SetActive(false);
        noticeText = &world.CreateObject("CopNotificationText").AddComponent<Text>();

        heli = &world.CreateObject("HeliCop");
        heli->GetTransform().SetPosition({0, 20.6f, 0});
        flight = &heli->AddComponent<DynamicHelicopterController>();
        flight->obstacleMask = LayerBit(kCityLayer);
        flight->Endtarget = &end;
        flight->HeliStatus = status;
        flight->CopNotification = notice;
        flight->CopNotificationText = noticeText;
        emp = &heli->AddComponent<HeliEMPSystem>();
        emp->empRadius = 25.0f;
        emp->playerLayer = LayerBit(0);
        emp->empNotificationUI = warning;
        emp->empPoint = point;
        emp->HeliStatus = status;
        emp->StockLebel = stock;
        emp->PlayerHit = [this](GameObject& root) { hits.push_back(root.GetName()); };
        heli->SetActive(false);
        world.EndBuild();
        VehicleSceneManager::RegisterPlayerVehicle(world, *car);
        car->SetCanControl(false);
        car->SetHandbrakeInput(1.0f);
    }
    void Up() { heli->SetActive(true); }
    void Seconds(double s) {
        const double until = world.GetTime().time + s;
        while (world.GetTime().time + 1e-9 < until) world.Step(kFrame);
    }
    double Now() const { return world.GetTime().time; }
    // Steps until the condition holds; the time it did, or -1 within the limit.
    template <class F>
    double When(F condition, double limit) {
        const double until = Now() + limit;
        while (Now() < until) {
            if (condition()) return Now();
            world.Step(kFrame);
        }
        return condition() ? Now() : -1.0;
    }
    Vec3 HeliAt() const { return heli->GetTransform().GetPosition(); }
    Vec3 CarAt() const { return car->GetTransform().GetPosition(); }
    void MoveCar(const Vec3& at) { VehicleSceneManager::Transport(*car, at, Identity()); }
    size_t Logged(const char* line) { return world.GetLog().Count(line); }
};

}  // namespace police_heli_test

using police_heli_test::Scene;

// A car stopped under the helicopter: a warning 2 s after it came within reach, the blast 3 s
// later, the next warning no sooner than 5 s after a blast; after the third blast the helicopter
// refuels: it says so, leaves, its panel goes, and it is gone 2.5 s later.
TEST(PoliceHeli, DistanceModeWarnsFiresRunsOutAndLeaves) {
    Scene s;
    s.Up();
    const double inReach = s.Now();
    EXPECT_TRUE(s.status->IsLive());
    EXPECT_EQ(s.stock->GetText(), "3x");
    std::vector<double> warnings, blasts;
    double lastBlast = -1;
    for (int blast = 0; blast < 3; ++blast) {
        SCOPED_TRACE(blast);
        const double warned = s.When([&] { return s.warning->IsLive(); }, 15.0);
        ASSERT_GT(warned, 0.0);
        if (lastBlast >= 0) {
            EXPECT_GE(warned, lastBlast + 5.0);
        }
        warnings.push_back(warned);
        const double fired = s.When([&] { return !s.warning->IsLive(); }, 5.0);
        ASSERT_GT(fired, 0.0);
        EXPECT_NEAR(fired - warned, 3.0, 2 * kFrame);
        EXPECT_EQ(s.hits.size(), static_cast<size_t>(blast + 1)) << "the stopped car is caught every time";
        EXPECT_EQ(s.stock->GetText(), std::to_string(2 - blast) + "x");
        lastBlast = fired;
    }
    EXPECT_NEAR(warnings[0] - inReach, 2.0, 2 * kFrame);
    EXPECT_NEAR(warnings[1] - warnings[0], 10.0, 3 * kFrame) << "rest 5 s, then 2 s in reach again";
    EXPECT_EQ(s.hits.front(), "PlayerCar") << "the car's root is hit, not the collider's object";
    EXPECT_EQ(s.Logged("EMP Activated on Player!"), 3u);
    EXPECT_TRUE(s.emp->playerShocked);

    // The rest after the third blast, then the refuel.
    s.Seconds(5.0 - 2 * kFrame);
    EXPECT_EQ(s.Logged("Heli Refueling"), 0u);
    EXPECT_TRUE(s.status->IsLive());
    s.Seconds(4 * kFrame);
    EXPECT_EQ(s.Logged("Heli Refueling"), 1u);
    EXPECT_TRUE(s.flight->IsLeaving());
    EXPECT_FALSE(s.status->IsLive());
    EXPECT_TRUE(s.notice->IsLive());
    EXPECT_EQ(s.noticeText->GetText(), Translate(s.world, "HeliChaseEnded"));
    EXPECT_FALSE(s.emp->playerShocked) << "the shock lasts 3 s";
    s.Seconds(2.4);
    EXPECT_TRUE(s.heli->IsLive());
    EXPECT_FALSE(s.warning->IsLive()) << "no fourth warning while it leaves with no charge";
    s.Seconds(0.2);
    EXPECT_FALSE(s.heli->IsLive());
    EXPECT_EQ(s.hits.size(), 3u);
}

// The car leaves reach during the warning: the blast still goes off, at the ground point under
// the helicopter, and misses a car that is beyond the blast radius of it.
TEST(PoliceHeli, ABlastMissesACarThatGotAwayDuringTheWarning) {
    Scene s;
    s.Up();
    ASSERT_GT(s.When([&] { return s.warning->IsLive(); }, 5.0), 0.0);
    s.MoveCar({100, 0.6f, 0});
    s.Seconds(1.0);
    EXPECT_FALSE(s.emp->playerInRadius);
    EXPECT_TRUE(s.warning->IsLive()) << "the warning runs its time";
    ASSERT_GT(s.When([&] { return !s.warning->IsLive(); }, 3.0), 0.0);
    EXPECT_TRUE(s.hits.empty());
    EXPECT_EQ(s.Logged("No Player hit by EMP."), 1u);
    EXPECT_EQ(s.stock->GetText(), "2x") << "a miss spends its charge";
    EXPECT_LT(glm::length(Vec2(s.point->GetTransform().GetPosition().x - s.HeliAt().x,
                               s.point->GetTransform().GetPosition().z - s.HeliAt().z)),
              0.01f);
    EXPECT_EQ(s.point->GetTransform().GetPosition().y, 0.0f) << "the marker lies on the ground";
}

// Speed mode: a slow car draws a blast only with a charge in stock and while the helicopter is
// on the chase; a car not slower than the threshold draws none.
TEST(PoliceHeli, SpeedModeNeedsASlowCarAChargeAndAHelicopterOnTheChase) {
    const struct {
        const char* name;
        float threshold;
        int stock;
        bool leaving;
        bool warns;
    } cases[] = {
        {"slow car, charges left", 10.0f, 3, false, true},
        {"no charge left", 10.0f, 0, false, false},
        {"leaving", 10.0f, 3, true, false},
        {"car not slower than the threshold", 0.0f, 3, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        s.emp->CheckOnSpeed = true;
        s.emp->playerSpeedThreshold = c.threshold;
        s.emp->DefaultempStock = c.stock;
        s.MoveCar({200, 0.6f, 0});  // far out of any distance reach
        s.Up();
        if (c.leaving) s.flight->EndHeliChase();
        s.Seconds(0.5);
        EXPECT_EQ(s.warning->IsLive(), c.warns);
        EXPECT_EQ(s.emp->empActivated, c.warns);
    }
}

// Leaving with charges left, over a car that stays in reach: no new blast in its last 2.5 s.
TEST(PoliceHeli, DistanceModeStartsNothingWhileLeaving) {
    Scene s;
    s.Up();
    s.flight->EndHeliChase();
    s.Seconds(2.4);
    EXPECT_TRUE(s.emp->playerInRadius);
    EXPECT_GE(s.emp->playerStayTimer, s.emp->playerStayTime) << "it would have fired";
    EXPECT_FALSE(s.warning->IsLive());
    EXPECT_FALSE(s.emp->empActivated);
}

// Sent away with a warning up: the warning stays as it was while the helicopter flies off, and
// goes with the helicopter.
TEST(PoliceHeli, SentAwayDuringAWarningTakesTheWarningWithIt) {
    Scene s;
    s.Up();
    ASSERT_GT(s.When([&] { return s.warning->IsLive(); }, 5.0), 0.0);
    s.flight->EndHeliChase();
    EXPECT_TRUE(s.warning->IsLive());
    EXPECT_FALSE(s.status->IsLive());
    s.Seconds(2.5 + kFrame);
    EXPECT_FALSE(s.heli->IsLive());
    EXPECT_FALSE(s.warning->IsLive());
    EXPECT_FALSE(s.point->IsLive());
    // Brought in again it starts afresh: a full stock, following, facing the car.
    s.Up();
    EXPECT_EQ(s.stock->GetText(), "3x");
    EXPECT_FALSE(s.flight->IsLeaving());
    EXPECT_TRUE(s.flight->facePlayer);
    EXPECT_TRUE(s.status->IsLive());
}

// Far from where it wants to be it hurries (15 m/s at most) and slows to 5 m/s once near; it
// settles followHeight above the car within the wander square.
TEST(PoliceHeli, FollowsTheCarAndHurriesWhenFar) {
    Scene s;
    s.Up();
    s.MoveCar({0, 0.6f, 200});
    s.Seconds(kFrame * 2);
    EXPECT_TRUE(s.flight->isPlayerFar);
    EXPECT_FLOAT_EQ(s.flight->CurrentMaxSpeed(), 15.0f);
    EXPECT_FLOAT_EQ(s.flight->movementSmoothness, 0.5f);
    float fastest = 0;
    Vec3 before = s.HeliAt();
    for (int i = 0; i < 64 * 40; ++i) {
        s.world.Step(kFrame);
        fastest = std::max(fastest, Distance(s.HeliAt(), before) / kFrame);
        before = s.HeliAt();
    }
    EXPECT_LE(fastest, 15.0f * 1.01f);
    EXPECT_GT(fastest, 10.0f) << "it did hurry";
    EXPECT_FALSE(s.flight->isPlayerFar);
    EXPECT_FLOAT_EQ(s.flight->CurrentMaxSpeed(), 5.0f);
    EXPECT_FLOAT_EQ(s.flight->movementSmoothness, 0.9f);
    const Vec3 rel = s.HeliAt() - s.CarAt();
    EXPECT_NEAR(rel.y, 20.0f, 1.5f);
    EXPECT_LE(std::fabs(rel.x), 7.0f);
    EXPECT_LE(std::fabs(rel.z), 7.0f);
    EXPECT_LE(std::fabs(s.flight->targetOffset.x), 5.0f);
    EXPECT_EQ(s.flight->targetOffset.y, 0.0f);
}

// A building ahead on the obstacle layer makes it climb straight up; the same box on another
// layer is not an obstacle.
TEST(PoliceHeli, ClimbsOverWhatItsProbeMeetsOnTheObstacleLayer) {
    for (const int layer : {police_heli_test::kCityLayer, 3}) {
        SCOPED_TRACE(layer);
        Scene s;
        GameObject& tower = s.world.CreateObject("Tower");
        tower.SetLayer(layer);
        tower.GetTransform().SetPosition({0, 40, 30});
        tower.AddComponent<BoxCollider>(Vec3(40, 80, 10));
        // Straight above the car, holding its heading: only the probe moves it.
        s.flight->randomMovementRadius = 0.0f;
        s.flight->rotationSpeed = 0.0f;
        s.Up();
        s.Seconds(1.0);
        const bool obstacle = layer == police_heli_test::kCityLayer;
        EXPECT_EQ(s.flight->LastProbeHit().has_value(), obstacle);
        if (obstacle) {
            EXPECT_GT(s.HeliAt().y, 27.0f) << "climbing";
            EXPECT_LT(std::fabs(s.HeliAt().x), 0.5f);
            EXPECT_LT(std::fabs(s.HeliAt().z), 0.5f) << "straight up";
        } else {
            EXPECT_LT(s.HeliAt().y, 22.0f);
        }
    }
}

// With the car slow it turns about the vertical axis toward it, no pitch; once left it no longer
// faces the player.
TEST(PoliceHeli, FacesASlowCarAboutTheVerticalAxis) {
    Scene s;
    s.heli->GetTransform().SetPosition({0, 20.6f, 30});  // north of the car, facing north
    s.flight->randomMovementRadius = 0.0f;
    s.Up();
    s.Seconds(3.0);
    const Vec3 nose = s.heli->GetTransform().Forward();
    const Vec3 toCar = s.CarAt() - s.HeliAt();
    EXPECT_NEAR(nose.y, 0.0f, 1e-3f);
    EXPECT_LT(Angle(nose, Vec3(toCar.x, 0, toCar.z)), 5.0f);
    s.flight->EndHeliChase();
    const Quat held = s.heli->GetTransform().GetRotation();
    s.MoveCar({50, 0.6f, 0});
    s.Seconds(1.0);
    EXPECT_LT(Angle(s.heli->GetTransform().Forward(), held * kForward), 0.01f) << "no more turning to the player";
}

TEST(PoliceHeliSettings, TheEmpReachMustExceedTheFollowHeight) {
    const struct {
        const char* json;
        float radius;
        bool reported;
    } cases[] = {
        {R"({"emp": {"radius": 30}})", 30.0f, false},
        {R"({"emp": {"radius": 5}})", 25.0f, true},
        {R"({"emp": {"radius": 20}})", 40.0f, true},
        {R"({"followHeight": 40, "emp": {"radius": 30}})", 70.0f, true},
        {R"({})", 25.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        Log log;
        const DataFile file = DataFile::Parse(c.json, "police.json", log, "OpenWorld", "defaults");
        const content::PoliceHeliSettings s = content::ReadPoliceHeliSettings(file.Root());
        EXPECT_FLOAT_EQ(s.emp.radius, c.radius);
        EXPECT_GT(s.emp.radius, s.followHeight);
        EXPECT_EQ(log.Count("so no blast could ever be drawn"), c.reported ? 1u : 0u);
    }
}

// The agent helicopters: carried followHeight above the target and stopping within stopDistance,
// turning toward the player; AiChopper heads for the player keeping only its heading.
TEST(NavHelicopters, FollowOnTheirAgentsAndFaceThePlayer) {
    Scene s;
    GameObject& nav = s.world.CreateObject("NavHeli");
    nav.GetTransform().SetPosition({0, 0, -60});
    auto& agent = nav.AddComponent<NavAgent>();
    agent.speed = 10.0f;
    auto& follower = nav.AddComponent<NavHelicopterController>();
    GameObject& chopper = s.world.CreateObject("Chopper");
    chopper.GetTransform().SetPosition({40, 15, 0});
    chopper.AddComponent<NavAgent>().speed = 10.0f;
    chopper.AddComponent<AiChopper>();
    s.Seconds(12.0);
    const Vec3 wanted = s.CarAt() + Vec3(0, 20, 0);
    EXPECT_LE(Distance(nav.GetTransform().GetPosition(), wanted), follower.stopDistance + 0.5f);
    EXPECT_FALSE(agent.updateRotation) << "the agent never turns it";
    const Vec3 toCar = s.CarAt() - nav.GetTransform().GetPosition();
    EXPECT_LT(Angle(nav.GetTransform().Forward(), toCar), 10.0f) << "it looks down at the car";
    EXPECT_LT(Distance(Vec3(chopper.GetTransform().GetPosition().x, 0, chopper.GetTransform().GetPosition().z),
                       Vec3(s.CarAt().x, 0, s.CarAt().z)),
              2.0f);
    EXPECT_NEAR(chopper.GetTransform().Forward().y, 0.0f, 1e-3f) << "heading only";
}

}  // namespace sl
