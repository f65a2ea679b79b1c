// A cop car's own pieces: the shared bust meter as the cop cars step it (one cop, two), the EMP
// shocks and the take-out, the stuck recovery, the flashing lights and the chatter.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FrameStep.h"
#include "content/AudioObjects.h"
#include "content/PoliceObjects.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioSource.h"
#include "platform/media/AudioSystem.h"
#include "platform/media/Light.h"
#include "platform/physics/Collider.h"
#include "platform/vehicles/AIDriver.h"
#include "platform/vehicles/CarCatalog.h"
#include "platform/vehicles/NavAgent.h"
#include "platform/vehicles/VehicleController.h"
#include "police/BustManager.h"
#include "police/CopCarAIController.h"
#include "police/CopCarBust.h"
#include "police/NavMeshCopChase.h"
#include "police/PoliceChatter.h"
#include "police/PoliceHost.h"
#include "police/PoliceLightEffect.h"

namespace sl {

namespace cop_car_test {

// The hub's side of a bust: it resets the meter, as the hub does, and counts.
class Hub : public Component, public PoliceHost {
public:
    std::vector<double> busts;
    std::vector<float> meterAtBust;
    std::vector<int> eliminated;
    bool CopChaseOn() const override { return false; }
    void SetCopChaseEnded(int, bool) override {}
    void ChaseStarted() override {}
    void ChaseEnded() override {}
    void PlayerBusted() override {
        busts.push_back(GetTime().time);
        meterAtBust.push_back(BustManager::Instance(GetWorld())->GetCurrentBustTime());
        BustManager::Instance(GetWorld())->ResetBust();
    }
    void CopEliminated(int copIndex) override { eliminated.push_back(copIndex); }
};

struct Scene {
    World world{5};
    Hub* hub = nullptr;
    BustManager* meter = nullptr;
    GameObject* player = nullptr;
    std::vector<CopCarBust*> cops;

    explicit Scene(int copCount) {
        world.BeginBuild();
        meter = &world.CreateObject("BustManager").AddComponent<BustManager>();
        hub = &world.CreateObject("GameplayManager").AddComponent<Hub>();
        player = &world.CreateObject("PlayerCar");
        player->SetTag("Player");
        for (int i = 0; i < copCount; ++i) {
            GameObject& cop = world.CreateObject("CopCar" + std::to_string(i));
            cop.GetTransform().SetPosition({4.0f * static_cast<float>(i), 0, 5});
            cop.AddComponent<AIDriver>();
            auto& bust = cop.AddComponent<CopCarBust>();
            bust.gameplayManager = hub;
            bust.copIndex = i;
            cops.push_back(&bust);
        }
        world.EndBuild();
    }
    void Seconds(double s) {
        const double until = world.GetTime().time + s;
        while (world.GetTime().time + 1e-9 < until) world.Step(kFrame);
    }
    void PlayerAt(float z) { player->GetTransform().SetPosition({0, 0, z}); }
    double FirstBust() const { return hub->busts.empty() ? -1.0 : hub->busts.front(); }
};

// Every active cop car moves the meter once a frame: one cop in range busts in 5 s, two cops in
// play in 2.5 s whether one or both are close.
TEST(BustMeter, FillsOncePerActiveCopCarPerFrame) {
    const struct {
        const char* name;
        int cops;
        float secondCopZ;  // where the second cop stands (the player is at the origin)
        double bustAt;
    } cases[] = {
        {"one cop within 10 m", 1, 0, 5.0},
        {"two cops within 10 m", 2, 5, 2.5},
        {"two cops, one of them far", 2, 200, 2.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s(c.cops);
        s.PlayerAt(0);
        if (c.cops > 1) s.cops[1]->GetTransform().SetPosition({0, 0, c.secondCopZ});
        s.Seconds(c.bustAt - 0.1);
        EXPECT_TRUE(s.hub->busts.empty());
        EXPECT_GT(s.meter->Fill(), 0.9f);
        s.Seconds(0.2);
        ASSERT_EQ(s.hub->busts.size(), 1u);
        EXPECT_NEAR(s.FirstBust(), c.bustAt, 2 * kFrame);
        EXPECT_EQ(s.hub->meterAtBust.front(), 0.0f) << "the meter shows 0 again at the bust";
    }
}

TEST(BustMeter, DrainsOnceThePlayerIsOutOfReachAndNeverGoesBelowZero) {
    Scene s(1);
    s.PlayerAt(0);
    s.Seconds(4.0);
    EXPECT_NEAR(s.meter->GetCurrentBustTime(), 4.0f, 0.05f);
    s.PlayerAt(100);
    s.Seconds(2.0);
    EXPECT_NEAR(s.meter->GetCurrentBustTime(), 2.0f, 0.05f);
    EXPECT_EQ(s.meter->copCarsInRange, 0);
    s.Seconds(4.0);
    EXPECT_EQ(s.meter->GetCurrentBustTime(), 0.0f);
    EXPECT_TRUE(s.hub->busts.empty());
}

// A stunned car leaves the count once, and only if it was counted; the meter's reset forgets
// every car's counting, so each counts again once while still close.
TEST(BustMeter, ShocksAndResetsKeepTheCountTrue) {
    Scene s(2);
    s.PlayerAt(0);
    s.cops[1]->GetTransform().SetPosition({0, 0, 300});
    s.Seconds(0.5);
    ASSERT_EQ(s.meter->copCarsInRange, 1);
    s.cops[1]->ShockByEMP();  // the far, uncounted car
    s.Seconds(0.5);
    EXPECT_EQ(s.meter->copCarsInRange, 1) << "an uncounted stunned car takes nobody out of the count";
    EXPECT_TRUE(s.meter->isBustingPaused);
    s.cops[0]->ShockByEMP();
    s.Seconds(0.5);
    EXPECT_EQ(s.meter->copCarsInRange, 0);
    EXPECT_FALSE(s.cops[0]->isPlayerInRadius);
    s.Seconds(5.0);
    EXPECT_FALSE(s.cops[0]->isShocked);
    EXPECT_EQ(s.meter->copCarsInRange, 1) << "back from the stun, it counts itself in again";

    s.cops[1]->GetTransform().SetPosition({0, 0, 5});
    s.Seconds(0.25);
    ASSERT_EQ(s.meter->copCarsInRange, 2);
    s.meter->ResetBust();
    EXPECT_EQ(s.meter->copCarsInRange, 0);
    for (const CopCarBust* cop : s.cops) EXPECT_FALSE(cop->isPlayerInRadius);
    s.Seconds(0.25);
    EXPECT_EQ(s.meter->copCarsInRange, 2);
}

// The first two shocks stun for 5 s each; the third takes the car out for good and reports it;
// no later shock and no resume scheduled before brings it back.
TEST(BustMeter, TheThirdShockTakesTheCarOutForGood) {
    Scene s(1);
    s.PlayerAt(100);
    CopCarBust& cop = *s.cops[0];
    auto* driver = cop.GetComponent<AIDriver>();
    cop.ShockByEMP();
    EXPECT_TRUE(cop.isShocked);
    EXPECT_FALSE(driver->IsEnabled());
    s.Seconds(5.1);
    EXPECT_FALSE(cop.isShocked);
    EXPECT_TRUE(driver->IsEnabled());

    cop.ShockByEMP();  // its resume would come 5 s from now
    s.Seconds(1.0);
    cop.ShockByEMP();
    EXPECT_TRUE(cop.IsTakenOut());
    EXPECT_EQ(s.hub->eliminated, std::vector<int>{0});
    cop.ShockByEMP();
    EXPECT_EQ(cop.shockCount, 3);
    s.Seconds(6.0);
    EXPECT_FALSE(driver->IsEnabled()) << "the earlier shock's resume leaves it out";
    EXPECT_FALSE(cop.IsEnabled());
    EXPECT_FALSE(s.meter->isBustingPaused);

    // Shown again it starts afresh.
    cop.SetEnabled(true);
    EXPECT_FALSE(cop.IsTakenOut());
    EXPECT_EQ(cop.shockCount, 0);
}

// A crash with the player's car at ramSpeed or more is a hit toward maxShocks: too soft a
// contact, another body, or the same crash bouncing within a second count nothing; the third
// ram takes the car out. A ram's stun ends after ramStunSeconds, never before a longer EMP stun.
TEST(BustMeter, RamsByThePlayerTakeTheCarOutAndBouncesCountOnce) {
    Scene s(1);
    s.PlayerAt(100);
    CopCarBust& cop = *s.cops[0];
    auto* driver = cop.GetComponent<AIDriver>();
    GameObject& wall = s.world.CreateObject("Wall");
    const auto crash = [&](GameObject& other, float speed) {
        Collision c;
        c.other = &other;
        c.contactCount = 1;
        c.relativeSpeed = speed;
        cop.OnCollisionEnter(c);
    };
    crash(*s.player, cop.ramSpeed - 0.5f);
    crash(wall, 30.0f);
    EXPECT_EQ(cop.shockCount, 0) << "a soft contact and a wall are no rams";

    crash(*s.player, cop.ramSpeed);
    EXPECT_EQ(cop.shockCount, 1);
    EXPECT_TRUE(cop.isShocked);
    EXPECT_FALSE(driver->IsEnabled());
    s.Seconds(0.5);
    crash(*s.player, 20.0f);
    EXPECT_EQ(cop.shockCount, 1) << "the same crash bouncing";
    s.Seconds(cop.ramStunSeconds - 0.5 + 0.1);
    EXPECT_FALSE(cop.isShocked);
    EXPECT_TRUE(driver->IsEnabled());

    // An EMP shock, then a ram: the ram's shorter stun does not end the shock's early.
    cop.ShockByEMP();
    s.Seconds(1.0);
    crash(*s.player, 20.0f);
    ASSERT_EQ(cop.shockCount, 3);
    EXPECT_TRUE(cop.IsTakenOut());
    EXPECT_EQ(s.hub->eliminated, std::vector<int>{0});
    s.Seconds(1.2);
    crash(*s.player, 20.0f);
    EXPECT_EQ(s.hub->eliminated, std::vector<int>{0}) << "reported once";
}

TEST(BustMeter, ARamsStunGivesWayToALongerShock) {
    Scene s(1);
    s.PlayerAt(100);
    CopCarBust& cop = *s.cops[0];
    Collision ram;
    ram.other = s.player;
    ram.contactCount = 1;
    ram.relativeSpeed = 20.0f;
    cop.OnCollisionEnter(ram);
    s.Seconds(0.5);
    cop.ShockByEMP();  // 5 s from here
    s.Seconds(cop.ramStunSeconds);
    EXPECT_TRUE(cop.isShocked) << "the ram's resume waits for the shock";
    s.Seconds(5.0 - cop.ramStunSeconds + 0.1);
    EXPECT_FALSE(cop.isShocked);
    EXPECT_FALSE(cop.IsTakenOut());
}

TEST(BustMeter, ABustTimeThatIsNotPositiveLeavesTheMeterEmpty) {
    Scene s(1);
    s.meter->StartBusting(0.0f);
    EXPECT_TRUE(s.world.GetLog().Contains("bust time 0.000000 is not a positive number"));
    EXPECT_EQ(s.meter->bustTime, 5.0f);
    s.meter->bustTime = -1.0f;
    s.PlayerAt(0);
    s.Seconds(1.0);
    EXPECT_TRUE(s.hub->busts.empty());
    EXPECT_EQ(s.meter->Fill(), 0.0f);
}

// ---- Stuck recovery ------------------------------------------------------------------------

struct Parked {
    World world{9};
    VehicleController* car = nullptr;
    AIDriver* driver = nullptr;
    CopCarAIController* unstick = nullptr;
    GameObject* target = nullptr;

    Parked() {
        world.BeginBuild();
        GameObject& ground = world.CreateObject("Ground");
        ground.GetTransform().SetPosition({0, -1, 0});
        ground.AddComponent<BoxCollider>(Vec3(400, 2, 400));
        target = &world.CreateObject("PlayerCar");
        target->SetTag("Player");
        target->GetTransform().SetPosition({0, 0, 30});
        GameObject* cop = world.Instantiate(CarTemplate(*CarCatalog::Default().Find("Rook"), "CopCar"), {0, 0.6f, 0},
                                            Identity());
        car = cop->GetComponent<VehicleController>();
        car->SetAIDriven(true);
        driver = &cop->AddComponent<AIDriver>();
        driver->navigationMode = AINavigationMode::ChaseTarget;
        unstick = &cop->AddComponent<CopCarAIController>();
        world.EndBuild();
        // Held in place by a hand brake set by code: it wants to drive and cannot.
        car->SetHandbrakeInput(1.0f);
    }
    void Seconds(double s) {
        const double until = world.GetTime().time + s;
        while (world.GetTime().time + 1e-9 < until) world.Step(kFrame);
    }
};

TEST(CopStuck, BacksUpAfterThreeSlowSecondsAndAgainAtOnceWhileStillSlow) {
    Parked p;
    EXPECT_FALSE(p.driver->stuckRecovery) << "the cop's recovery replaces the driver's own";
    // From the driver's first look, which finds the player, it wants to chase.
    for (int i = 0; i < 128 && !p.driver->chaseTarget; ++i) p.Seconds(kFrame);
    ASSERT_EQ(p.driver->chaseTarget.Get(), p.target);
    p.Seconds(2.9);
    EXPECT_FALSE(p.unstick->isReversing);
    p.Seconds(0.2);
    EXPECT_TRUE(p.unstick->isReversing);
    EXPECT_EQ(p.driver->GetThrottleInput(), -1.0f);
    p.Seconds(2.0);
    EXPECT_TRUE(p.unstick->isReversing) << "still slow after backing up: the next reverse starts at once";
    EXPECT_GT(p.unstick->stuckTime, 5.0f);

    // Hidden while backing up: the driver is not left in reverse, its own recovery comes back.
    p.car->GetGameObject().SetActive(false);
    EXPECT_EQ(p.driver->GetThrottleInput(), 1.0f);
    EXPECT_TRUE(p.driver->stuckRecovery);
    EXPECT_FALSE(p.unstick->isReversing);
}

TEST(CopStuck, ACopWithNowhereToDriveWaitsInsteadOfBackingUp) {
    Parked p;
    p.target->SetTag("Untagged");
    p.Seconds(5.0);
    EXPECT_FALSE(p.unstick->isReversing);
    EXPECT_EQ(p.unstick->stuckTime, 0.0f);
}

// ---- Lights and chatter --------------------------------------------------------------------

TEST(PoliceLights, RedAndBlueTakeTurnsEveryHalfSecond) {
    World world;
    world.BeginBuild();
    GameObject& car = world.CreateObject("CopCar");
    auto& red = world.CreateObject("RedLight", &car).AddComponent<Light>();
    auto& blue = world.CreateObject("BlueLight", &car).AddComponent<Light>();
    auto& lights = car.AddComponent<PoliceLightEffect>();
    lights.redLight = &red;
    lights.blueLight = &blue;
    world.EndBuild();
    std::vector<bool> redAt;
    for (int frame = 0; frame < 64 * 2; ++frame) {
        if (frame % 16 == 8) redAt.push_back(red.IsOn() && !blue.IsOn());
        EXPECT_NE(red.IsOn(), blue.IsOn());
        world.Step(kFrame);
    }
    EXPECT_EQ(redAt, (std::vector<bool>{true, true, false, false, true, true, false, false}));
}

TEST(PoliceChatter, AnEmptyListIsSilentAndAHitSilencesTheSightingsUntilThePlayerIsLost) {
    World world;
    world.BeginBuild();
    GameObject& car = world.CreateObject("CopCar");
    auto& voice = car.AddComponent<AudioSource>();
    auto& chatter = car.AddComponent<PoliceChatter>();
    world.EndBuild();

    chatter.OnPlayerHit();
    EXPECT_FALSE(chatter.HitByEMP) << "an empty hit list does not mark the hit";
    chatter.OnPlayerSeen();
    EXPECT_FALSE(voice.IsPlaying());

    chatter.playerSeenClips = {MakeAudioClip("Seen", 2.0f)};
    chatter.playerHitClips = {MakeAudioClip("Hit", 0.5f)};
    chatter.OnPlayerHit();
    EXPECT_TRUE(chatter.HitByEMP);
    for (int i = 0; i < 64; ++i) world.Step(kFrame);
    chatter.OnPlayerSeen();
    EXPECT_FALSE(voice.IsPlaying()) << "no sighting line after a hit";
    chatter.OnPlayerLost();
    EXPECT_FALSE(chatter.HitByEMP);
    chatter.OnPlayerSeen();
    EXPECT_TRUE(voice.IsPlaying());
    EXPECT_EQ(voice.GetClip()->name, "Seen");
}

// The shipped cop car with the shipped sounds: each event has its own spoken lines from the
// sound table, every name data/police.json gives is one of them, and the event says one of its
// own lines (each of them, over enough tries).
TEST(PoliceChatter, TheShippedCopCarSaysEachEventsOwnShippedLines) {
    World world;
    content::LoadSoundClips(world);
    const content::PoliceSettings settings = content::LoadPoliceSettings(world);
    world.BeginBuild();
    GameObject* car = content::BuildCopCar(world, settings, 0, nullptr, {}, {});
    ASSERT_TRUE(car);
    car->SetActive(true);
    world.EndBuild();
    auto* chatter = car->GetComponent<PoliceChatter>();
    ASSERT_TRUE(chatter);
    AudioSource* voice = chatter->audioSource.Get();
    ASSERT_TRUE(voice);

    struct Event {
        const char* name;
        const std::vector<AudioClipRef>& clips;
        const std::vector<std::string>& names;
        std::function<void()> say;
    };
    // In this order: a hit silences the sightings until the lost line.
    const std::vector<Event> events{
        {"seen", chatter->playerSeenClips, settings.chatter.seen, [&] { chatter->OnPlayerSeen(); }},
        {"busting", chatter->playerBustingClips, settings.chatter.busting, [&] { chatter->OnPlayerBusting(); }},
        {"hit", chatter->playerHitClips, settings.chatter.hit, [&] { chatter->OnPlayerHit(); }},
        {"lost", chatter->playerLostClips, settings.chatter.lost, [&] { chatter->OnPlayerLost(); }},
    };
    std::set<const AudioClip*> everyLine;
    for (const Event& e : events) {
        SCOPED_TRACE(e.name);
        ASSERT_GE(e.clips.size(), 2u);
        ASSERT_EQ(e.clips.size(), e.names.size()) << "every line the settings name is in the sound table";
        std::set<std::string> own;
        for (size_t i = 0; i < e.clips.size(); ++i) {
            ASSERT_TRUE(e.clips[i]);
            EXPECT_EQ(e.clips[i], GetAudio(world).Clips().Find(e.names[i]));
            EXPECT_GT(e.clips[i]->length, 1.0f) << e.names[i] << ": a spoken line, not a blip";
            own.insert(e.clips[i]->name);
            EXPECT_TRUE(everyLine.insert(e.clips[i].get()).second) << e.names[i] << " is in two lists";
        }
        std::set<std::string> heard;
        for (int round = 0; round < 40; ++round) {
            e.say();
            ASSERT_TRUE(voice->IsPlaying());
            ASSERT_TRUE(voice->GetClip());
            EXPECT_TRUE(own.count(voice->GetClip()->name)) << voice->GetClip()->name;
            heard.insert(voice->GetClip()->name);
            voice->Stop();
        }
        EXPECT_EQ(heard, own);
    }
    EXPECT_TRUE(world.GetLog().Lines().empty()) << world.GetLog().Lines().front();
}

}  // namespace cop_car_test

}  // namespace sl

namespace sl {

namespace cop_car_test {

// The navigation-agent chaser starts within its radius, runs faster while far, and gives up
// (its route cleared) once the player is beyond the radius.
TEST(NavMeshCopChase, ChasesWithinItsRadiusFasterWhileFarAndGivesUpBeyondIt) {
    World world;
    world.BeginBuild();
    GameObject& player = world.CreateObject("PlayerCar");
    player.SetTag("Player");
    player.GetTransform().SetPosition({0, 0, 200});
    GameObject& cop = world.CreateObject("NavCop");
    auto& agent = cop.AddComponent<NavAgent>();
    auto& chase = cop.AddComponent<NavMeshCopChaseController>();
    world.EndBuild();
    EXPECT_EQ(agent.speed, 3.5f);
    EXPECT_EQ(agent.stoppingDistance, 10.0f);
    world.Step(kFrame);
    EXPECT_FALSE(chase.isChasing);
    EXPECT_FALSE(agent.HasPath());

    player.GetTransform().SetPosition({0, 0, 45});
    world.Step(kFrame);
    EXPECT_TRUE(chase.isChasing);
    EXPECT_TRUE(agent.HasPath());
    EXPECT_EQ(agent.speed, 6.0f) << "farther than 30 m: the boosted speed";
    player.GetTransform().SetPosition(cop.GetTransform().GetPosition() + Vec3(0, 0, 20));
    world.Step(kFrame);
    EXPECT_EQ(agent.speed, 3.5f);

    player.GetTransform().SetPosition({0, 0, 400});
    world.Step(kFrame);
    EXPECT_FALSE(chase.isChasing);
    EXPECT_FALSE(agent.HasPath());
}

}  // namespace cop_car_test

}  // namespace sl
